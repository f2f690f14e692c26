// The account card and its jobs tab over fake callables: the header's words, the statement in
// each row's own currency, the contacts and their refusals, and the jobs with their totals
// and a collection.
#include "core/exceptions.h"
#include "presentation/qt/jobs/job_settlement_dialog.h"
#include "presentation/qt/parties/party_contact_dialog.h"
#include "presentation/qt/parties/party_detail_dialog.h"
#include "presentation/qt/parties/party_jobs_tab.h"
#include "support/form_field.h"
#include "support/local_zone.h"
#include "support/refusals.h"
#include "support/screen_harness.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using erp::application::jobs::JobSummary;
using erp::application::parties::PartyDetails;
using erp::testing::dec;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::visible_rows;

// Balance and currency are what the tests vary; fields not named here keep their defaults, so the
// card starts without contacts or movements. The id is new on each call, so a test that compares
// it must keep the card.
PartyDetails card(const char* balance, const char* currency = "TRY")
{
    return { .id = QUuid::createUuid(),
        .code = "CR-000042",
        .party_type = "customer",
        .name = "Deniz",
        .risk_limit = dec("5000"),
        .default_currency = currency,
        .is_active = true,
        .balance = dec(balance) };
}

// Searches the whole widget tree, hidden labels included, for an exact text. It proves that the
// words are somewhere under root, not where they stand or that they can be seen.
bool has_label(QWidget& root, const QString& text)
{
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (label->text() == text) {
            return true;
        }
    }
    return false;
}

// Looks a tab up by title because positions shift: the jobs tab takes index 0 when the job
// callables are given. The returned table belongs to the dialog and must not be used after it.
QTableView* tab_table(PartyDetailDialog& dialog, const QString& title)
{
    for (int i = 0; i < dialog.tabs()->count(); ++i) {
        if (dialog.tabs()->tabText(i) == title) {
            return &erp::testing::data_table(*dialog.tabs()->widget(i));
        }
    }
    ADD_FAILURE() << "no tab " << title.toStdString();
    return nullptr;
}

// The test framework builds a new fixture for each test, so recorded messages and queued answers
// never pass from one test to the next.
class PartyDetailDialogTest : public ::testing::Test {
protected:
    void SetUp() override { erp::testing::ui_app(); }

    // Hands back the messages as "kind|title|text" and clears them, so a second call sees only
    // what was shown since the first.
    QStringList shown() { return boxes.take_summaries(); }

    ScriptedDialogService boxes;
    DialogAnswers answers;
};

TEST_F(PartyDetailDialogTest, TheHeaderSaysWhoOwesWhom)
{
    // The sign of the balance picks the wording and is then dropped from the amount: 1250.5 is
    // owed to us, -250 is owed by us and reads $250,00, and 0 is a closed account. Lira and dollar
    // have a symbol and gold is counted in "gr", while the pound falls back to its code, "GBP
    // 12,50".
    const struct {
        const char* balance;
        const char* currency;
        const char* caption;
        const char* amount;
        const char* footer;
    } cases[] = {
        { "1250.5", "TRY", "Bizim Alacağımız", "₺1.250,50",
            "0 hareket • Bizim alacağımız: ₺1.250,50" },
        { "-250", "USD", "Bizim Borcumuz", "$250,00", "0 hareket • Bizim borcumuz: $250,00" },
        { "0", "XAU", "Hesap Kapalı", "gr 0,00", "0 hareket • Bakiye: gr 0,00" },
        { "12.5", "GBP", "Bizim Alacağımız", "GBP 12,50",
            "0 hareket • Bizim alacağımız: GBP 12,50" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        PartyDetailDialog dialog(card(c.balance, c.currency), {});
        EXPECT_EQ(dialog.windowTitle(), "Cari Detayı — CR-000042");
        EXPECT_TRUE(has_label(dialog, c.caption));
        EXPECT_TRUE(has_label(dialog, c.amount));
        EXPECT_TRUE(has_label(dialog, c.footer));
        EXPECT_TRUE(has_label(dialog, "CR-000042 • Müşteri"));
    }
}

TEST_F(PartyDetailDialogTest, TheStatementShowsEachRowInItsOwnCurrency)
{
    // Must exist before the dialog turns the times into text. The movements are given in UTC, so
    // 11:35 has to appear as 14:35.
    const erp::testing::LocalZone istanbul("Europe/Istanbul"); // UTC+3 all year
    PartyDetails details = card("-100");
    const auto at = QDateTime(QDate(2026, 3, 2), QTime(11, 35), Qt::UTC);
    // The third movement falls at 22:35 UTC on 4 March, which is 01:35 on 5 March in Istanbul, so
    // a date taken before the conversion would be a day early. Its type has no Turkish wording and
    // appears as it is. Its running balance keeps the minus sign, unlike the footer, which says
    // the direction in words.
    details.transactions = {
        { at, "manual_debit", QStringLiteral("B-1"), std::nullopt, dec("100"), dec("0"), dec("100"),
            "TRY" },
        { at.addDays(1), "collection", std::nullopt, QStringLiteral("Nakit"), dec("0"), dec("50"),
            dec("50"), "USD" },
        { at.addDays(2).addSecs(11 * 3600), "received_cheque", std::nullopt, std::nullopt, dec("0"), dec("150"),
            dec("-100"), "TRY" },
    };
    PartyDetailDialog dialog(details, {});
    // Without the job callables there is no jobs tab: the statement comes first.
    EXPECT_EQ(dialog.tabs()->tabText(0), "Hesap Ekstresi");
    EXPECT_EQ(dialog.tabs()->count(), 3);
    EXPECT_EQ(visible_rows(*tab_table(dialog, "Hesap Ekstresi")),
        (std::vector<QStringList> {
            { "02.03.2026 14:35", "Borçlandırma", "B-1", "", "₺100,00", "₺0,00", "₺100,00" },
            { "03.03.2026 14:35", "Tahsilat", "", "Nakit", "$0,00", "$50,00", "$50,00" },
            { "05.03.2026 01:35", "received_cheque", "", "", "₺0,00", "₺150,00", "₺-100,00" } }));
    EXPECT_TRUE(has_label(dialog, "3 hareket • Bizim borcumuz: ₺100,00"));
}

TEST_F(PartyDetailDialogTest, ContactsAreAddedAndRemovedAndRefusalsShown)
{
    PartyDetails details = card("0");
    details.contacts
        = { { QUuid::createUuid(), "Ayşe Kaya", std::nullopt, "0555", std::nullopt, true } };
    PartyDetails after = details;
    // The fake's answer after an addition: the new contact stands first and the old one is no
    // longer primary. Its title "Müdür" is never typed in the dialog below, so seeing it in the
    // table shows that the rows come from the returned card and not from the form.
    after.contacts.insert(after.contacts.begin(),
        { QUuid::createUuid(), "Mehmet Şahin", "Müdür", std::nullopt, "m@firma.com", true });
    after.contacts[1].is_primary = false;
    std::vector<PartyContactFormData> added;
    QStringList tried; // every name handed on, refused ones too
    std::vector<QUuid> removed;
    std::function<void()> refuse;
    PartyDetailCallables callables;
    // The lambdas hold references to the locals above, which are declared before the dialog and so
    // outlive it.
    callables.add_contact = [&](const QUuid& id, const PartyContactFormData& form) {
        EXPECT_EQ(id, details.id);
        tried.append(form.name);
        // An empty function means accept. A set one throws before the form reaches the added list,
        // so that list holds accepted contacts while the tried list holds refused ones too.
        if (refuse) {
            refuse();
        }
        added.push_back(form);
        return after;
    };
    callables.delete_contact = [&](const QUuid&, const QUuid& contact) {
        removed.push_back(contact);
        return details;
    };
    PartyDetailDialog dialog(details, callables);
    QTableView* contacts = tab_table(dialog, "İlgili Kişiler");
    EXPECT_EQ(visible_rows(*contacts),
        (std::vector<QStringList> { { "Ayşe Kaya", "", "0555", "", "Evet" } }));

    // The answer is queued before the press because the contact dialog opens and closes within
    // that press; the next line already expects the result.
    answers.answer_as<PartyContactDialog>([](PartyContactDialog& contact) {
        form_field<QLineEdit>(contact, "Ad Soyad:")->setText("Mehmet Şahin");
        form_field<QLineEdit>(contact, "E-posta:")->setText("m@firma.com");
        press(contact, "Kaydet");
    });
    press(dialog, "+ İlgili Kişi Ekle");
    ASSERT_EQ(added.size(), 1U);
    EXPECT_EQ(visible_rows(*contacts),
        (std::vector<QStringList> { { "Mehmet Şahin", "Müdür", "", "m@firma.com", "Evet" },
            { "Ayşe Kaya", "", "0555", "", "" } }));

    // A name over 160 characters reaches the area whole; its refusal keeps the table, and the
    // dialog comes back as typed.
    refuse = [] {
        throw erp::core::ValidationError("İlgili kişinin adı en fazla 160 karakter olabilir.");
    };
    // Two answers are queued because the refusal opens the dialog a second time. The second answer
    // checks what was kept and cancels, which ends the retry without another call.
    answers.answer_as<PartyContactDialog>([](PartyContactDialog& contact) {
        form_field<QLineEdit>(contact, "Ad Soyad:")->setText(QString(170, u'a'));
        form_field<QLineEdit>(contact, "Telefon:")->setText("1");
        press(contact, "Kaydet");
    });
    answers.answer_as<PartyContactDialog>([](PartyContactDialog& contact) {
        EXPECT_EQ(form_field<QLineEdit>(contact, "Ad Soyad:")->text(), QString(170, u'a'));
        press(contact, "Vazgeç");
    });
    press(dialog, "+ İlgili Kişi Ekle");
    EXPECT_EQ(shown(),
        QStringList { "warning|İlgili Kişi|İlgili kişinin adı en fazla 160 karakter olabilir." });
    EXPECT_EQ(tried.back(), QString(170, u'a'));
    EXPECT_EQ(erp::testing::row_count(*contacts), 2);

    // Clearing the selection leaves the view's current index in place, so both are reset;
    // otherwise a row could still count as chosen and the hint would not appear.
    contacts->clearSelection();
    contacts->setCurrentIndex(QModelIndex());
    press(dialog, "Seçileni Sil");
    EXPECT_EQ(shown(),
        QStringList { "information|İlgili Kişi|Silmek için listeden bir ilgili kişi seçin." });
    erp::testing::select_row(*contacts, 1);
    // Enter on the removal button neither asks nor removes.
    QTest::keyClick(erp::testing::find_button(dialog, "Seçileni Sil"), Qt::Key_Return);
    EXPECT_EQ(shown(), QStringList {});
    EXPECT_TRUE(removed.empty());
    // One yes is queued for the confirmation. The fake then returns the first card, so the table
    // goes from two rows to one, and the removed id is that of the older contact in row 1.
    boxes.answers = { true };
    press(dialog, "Seçileni Sil");
    EXPECT_EQ(removed, std::vector<QUuid> { after.contacts[1].id });
    EXPECT_EQ(erp::testing::row_count(*contacts), 1);
}

TEST_F(PartyDetailDialogTest, ADeletedCardOffersNoContactActions)
{
    // Both callables are supplied, so the disabled buttons can come only from the deleted mark and
    // not from a lack of functions to call.
    PartyDetails details = card("0");
    details.is_deleted = true;
    PartyDetailCallables callables;
    callables.add_contact = [&](const QUuid&, const PartyContactFormData&) { return details; };
    callables.delete_contact = [&](const QUuid&, const QUuid&) { return details; };
    PartyDetailDialog dialog(details, callables);
    EXPECT_FALSE(erp::testing::find_button(dialog, "+ İlgili Kişi Ekle")->isEnabled());
    EXPECT_FALSE(erp::testing::find_button(dialog, "Seçileni Sil")->isEnabled());
    EXPECT_TRUE(has_label(dialog, "Silinmiş"));
}

// ---- The jobs tab ----

JobSummary job(const QUuid& party, const char* no, const char* status, const char* sale,
    const char* collected, int day, const char* currency = "TRY")
{
    JobSummary summary;
    summary.id = QUuid::createUuid();
    summary.job_no = no;
    summary.party_id = party;
    summary.title = "Katalog tasarımı";
    summary.status = status;
    summary.currency = currency;
    summary.sale_amount = dec(sale);
    summary.collected_amount = dec(collected);
    // The day is the sole part of the time that differs between jobs, so it alone decides which is
    // newer.
    summary.created_at = QDateTime(QDate(2026, 3, day), QTime(10, 0), Qt::UTC);
    return summary;
}

TEST(PartyJobPaymentStatusTest, TheFirstRuleThatMatches)
{
    const QUuid party = QUuid::createUuid();
    // The order of the rules matters where two could apply. Job 1 is fully collected but
    // cancelled, and cancelled wins. Job 2 is paid while still in progress, and paid wins. Job 3
    // has 20 of 100 collected, but delivery comes before part payment; job 5 has the same amounts
    // without delivery and reads as part payment.
    const struct {
        JobSummary job;
        const char* text;
    } cases[] = {
        { job(party, "1", "cancelled", "100", "100", 1), "İptal" },
        { job(party, "2", "in_progress", "100", "100", 1), "Ödendi" },
        { job(party, "3", "delivered", "100", "20", 1), "Teslim edildi · Ödeme bekliyor" },
        { job(party, "4", "completed", "100", "0", 1), "Teslim edildi · Ödeme bekliyor" },
        { job(party, "5", "production", "100", "20", 1), "Kısmi ödeme" },
        { job(party, "6", "new_request", "100", "0", 1), "Ödeme bekliyor" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(job_payment_status(c.job), c.text) << c.job.job_no.toStdString();
    }
}

TEST_F(PartyDetailDialogTest, TheJobsTabListsTheCustomersJobsWithTheirTotals)
{
    const PartyDetails details = card("0");
    const QUuid other = QUuid::createUuid();
    // Carries the latest day, so it would be the first row if deleted jobs were not left out.
    JobSummary hidden = job(details.id, "IS-9", "approved", "10", "0", 9);
    hidden.is_deleted = true;
    // The list is deliberately out of order and includes another party's job. The tab has to
    // filter by party, drop the deleted job and sort newest first: day 3, day 2, day 1.
    std::vector<JobSummary> jobs { job(details.id, "IS-1", "cancelled", "1000", "200", 1),
        job(details.id, "IS-3", "production", "500", "100", 3),
        job(other, "IS-2", "approved", "9", "0", 2),
        job(details.id, "IS-2B", "delivered", "300", "300", 2), hidden };
    std::vector<erp::application::jobs::RecordJobSettlementCommand> recorded;
    int rereads = 0;
    PartyDetailCallables callables;
    callables.list_jobs = [&] { return jobs; };
    callables.get_job = [](const QUuid&) { return erp::application::jobs::JobDetails {}; };
    callables.record_settlement
        = [&](const erp::application::jobs::RecordJobSettlementCommand& command) {
              recorded.push_back(command);
              return erp::application::jobs::JobDetails {};
          };
    callables.list_cash_accounts
        = [] { return std::vector<erp::application::cash::CashAccountSummary> {}; };
    callables.list_bank_accounts
        = [] { return std::vector<erp::application::bank::BankAccountSummary> {}; };
    // Answers with -75 where the card was opened with 0, so ₺75,00 can reach the header only
    // through this second read.
    callables.get_party_details = [&](const QUuid&) {
        ++rereads;
        PartyDetails again = details;
        again.balance = dec("-75");
        return again;
    };
    PartyDetailDialog dialog(details, callables);
    EXPECT_EQ(dialog.tabs()->tabText(0), "İşler ve Ödemeler");
    auto* tab = dialog.findChild<PartyJobsTab*>();
    ASSERT_NE(tab, nullptr);
    QTableView* table = &erp::testing::data_table(*tab);
    EXPECT_EQ(visible_rows(*table),
        (std::vector<QStringList> { { "IS-3", "Katalog tasarımı", "Üretim / Baskı", "₺500,00",
                                        "₺100,00", "₺400,00", "Kısmi ödeme" },
            { "IS-2B", "Katalog tasarımı", "Teslim Edildi", "₺300,00", "₺300,00", "₺0,00",
                "Ödendi" },
            { "IS-1", "Katalog tasarımı", "İptal Edildi", "₺1.000,00", "₺200,00", "₺800,00",
                "İptal" } }));
    // The first row is current without a click, so the buttons have a job to act on as soon as the
    // tab opens.
    EXPECT_EQ(table->currentIndex().row(), 0);
    // Three jobs are counted, with sales of 500 + 300 + 1000 = 1800 and collections of 100 + 300 +
    // 200 = 600. The cancelled job counts in both sums.
    EXPECT_TRUE(has_label(*tab, "3"));
    EXPECT_TRUE(has_label(*tab, "₺1.800,00"));
    EXPECT_TRUE(has_label(*tab, "₺600,00"));
    EXPECT_TRUE(has_label(*tab, "₺400,00")); // the cancelled job's remainder left out
    EXPECT_TRUE(erp::testing::find_button(*tab, "Tahsilat / Mahsup Gir")->isEnabled());
    // Row 2 is the cancelled job: nothing more can be collected on it, but its details can still
    // be opened.
    erp::testing::select_row(*table, 2);
    EXPECT_FALSE(erp::testing::find_button(*tab, "Tahsilat / Mahsup Gir")->isEnabled());
    EXPECT_TRUE(erp::testing::find_button(*tab, "İş Detayı")->isEnabled());

    // A collection: recorded, the tab read again, the card's balance re-read.
    erp::testing::select_row(*table, 0);
    // Accepts the dialog directly instead of filling it in, because the test counts the commands
    // and does not look at their contents.
    answers.answer_as<JobSettlementDialog>(
        [](JobSettlementDialog& settlement) { settlement.accept(); });
    press(*tab, "Tahsilat / Mahsup Gir");
    EXPECT_EQ(recorded.size(), 1U);
    EXPECT_EQ(rereads, 1);
    EXPECT_TRUE(has_label(dialog, "₺75,00"));
    EXPECT_EQ(shown(),
        QStringList { "information|Tahsilat / Mahsup|İş kartı, cari hesap, gelir kaydı ve seçilen "
                      "kasa/banka birlikte güncellendi." });
}

TEST_F(PartyDetailDialogTest, JobsInSeveralCurrenciesAreTotalledPerCurrency)
{
    const PartyDetails details = card("0");
    // The tab is built on its own, without the card. The functions left empty are not needed for
    // listing; only reading the jobs matters here.
    PartyJobsTab tab({ .party_id = details.id,
        .list_jobs =
            [&] {
                return std::vector<JobSummary> { job(details.id, "IS-2", "approved", "100", "0", 2,
                                                     "USD"),
                    job(details.id, "IS-1", "approved", "1000", "0", 1, "TRY") };
            },
        .get_job = {},
        .record_settlement = {},
        .list_cash_accounts = {},
        .list_bank_accounts = {},
        .on_finance_changed = [] {} });
    erp::testing::settle();
    // Amounts in different currencies are never added together; each gets its own sum, joined by a
    // dot. The dollar job is the newer one and its sum comes first.
    EXPECT_TRUE(has_label(tab, "$100,00 · ₺1.000,00"));
}

TEST_F(PartyDetailDialogTest, AFailedFirstReadLeavesTheJobButtonsOff)
{
    const PartyDetails details = card("0");
    PartyJobsTab tab({ .party_id = details.id,
        .list_jobs = []() -> std::vector<JobSummary> {
            // The lambda states its return type because a body that only throws would otherwise be
            // deduced as returning void.
            throw erp::core::BusinessRuleError("İşler okunamadı.");
        },
        .get_job = {},
        .record_settlement = {},
        .list_cash_accounts = {},
        .list_bank_accounts = {},
        .on_finance_changed = [] {} });
    // The message is expected straight after construction, with no settling in between, so the
    // first read has to run inside the constructor and the exception must be caught there.
    EXPECT_EQ(shown(), QStringList { "warning|Müşteri İşleri|İşler okunamadı." });
    EXPECT_FALSE(erp::testing::find_button(tab, "İş Detayı")->isEnabled());
    EXPECT_FALSE(erp::testing::find_button(tab, "Tahsilat / Mahsup Gir")->isEnabled());
}

} // namespace
