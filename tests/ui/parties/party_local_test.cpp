// The party callables over the real local adapters and a test database: the settlement route
// of a movement and the write check. Skipped when no test server is given.
#include "core/exceptions.h"
#include "presentation/qt/adapters/job_local.h"
#include "presentation/qt/adapters/party_local.h"
#include "presentation/qt/parties/party_contact_dialog.h"
#include "presentation/qt/parties/party_detail_dialog.h"
#include "presentation/qt/parties/party_dialog.h"
#include "presentation/qt/parties/party_jobs_tab.h"
#include "presentation/qt/parties/party_page.h"
#include "presentation/qt/parties/party_transaction_dialog.h"
#include "presentation/qt/widgets/widget_builders.h"
#include "support/area_fixtures.h"
#include "support/form_field.h"
#include "support/local_round_trip.h"
#include "support/refusals.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace erp::presentation;
using erp::testing::dec;
using erp::testing::form_field;
using erp::testing::press;

// Adds two balance lookups to the round-trip fixture. Both read through the callables under test,
// so a balance assertion checks what a page would be given by the same listing, not what a direct
// query finds.
class PartyLocalTest : public erp::testing::LocalRoundTrip {
protected:
    // Picks the box by id out of the full listing. An id that is not listed records a non-fatal
    // failure and yields a default Decimal, since a fatal ASSERT cannot be used in a function that
    // returns a value; the caller's comparison still runs after it.
    static erp::core::Decimal cash_balance(const PartyPageCallables& parties, const QUuid& id)
    {
        for (const auto& box : parties.list_cash_accounts()) {
            if (box.id == id) {
                return box.balance;
            }
        }
        ADD_FAILURE() << "no such box";
        return {};
    }
    // Works as cash_balance does, over the bank account listing.
    static erp::core::Decimal bank_balance(const PartyPageCallables& parties, const QUuid& id)
    {
        for (const auto& account : parties.list_bank_accounts()) {
            if (account.id == id) {
                return account.balance;
            }
        }
        ADD_FAILURE() << "no such account";
        return {};
    }
};

// Fills a movement form in liras. The type is passed on exactly as written, with its spaces and
// capitals, which the " Payment " case below depends on. Leaving out both ids gives a movement
// with no settlement account.
PartyTransactionFormData movement(const char* type, const char* amount,
    std::optional<QUuid> cash = {}, std::optional<QUuid> bank = {})
{
    // The fixed offset makes the moment independent of the machine's time zone: 14:35 at three
    // hours ahead is 11:35 UTC.
    return { .transaction_type = QString::fromLatin1(type),
        .transaction_date
        = QDateTime(QDate(2026, 3, 2), QTime(14, 35), Qt::OffsetFromUTC, 3 * 3600),
        .amount = dec(amount),
        .currency = QStringLiteral("TRY"),
        .cash_account_id = cash,
        .bank_account_id = bank };
}

// Each case: the movement, then the party balance and the box and account balances after it
// (a refused one leaves them as they were).
TEST_F(PartyLocalTest, AMovementTakesItsSettlementRoute)
{
    const PartyPageCallables parties = adapters::party_local_callables(local());
    // Box and account both open with 1000, so the figures in the table below read as offsets from
    // that amount.
    const auto box
        = erp::testing::new_cash_box(*fixture_->database, fixture_->company, user_, "1000");
    const auto account
        = erp::testing::new_bank_account(*fixture_->database, fixture_->company, user_, "1000");
    const QUuid party
        = erp::testing::new_party_card(*fixture_->database, fixture_->company, user_).id;

    // An empty refusal means the movement must succeed. The optional is compared as a whole, so an
    // unexpected refusal and a missing one both fail the case.
    struct Case {
        const char* name;
        PartyTransactionFormData form;
        std::optional<QString> refusal;
        const char* party_balance;
        const char* box_balance;
        const char* bank_balance;
    };
    // The cases share one party, box and account and build on each other, so their order matters.
    // The party goes 300, 300 - 100 = 200, 200 - 50 = 150, stays at 150 through both refusals,
    // then 150 + 40 = 190 and 190 - 190 = 0. A case added in the middle shifts the expected
    // figures of those after it.
    const Case cases[] = {
        { "debit ignores the box", movement("debit", "300", box.id), {}, "300.00", "1000.00",
            "1000.00" },
        { "collection with both goes through the box",
            movement("collection", "100", box.id, account.id), {}, "200.00", "1100.00", "1000.00" },
        { "collection through the bank", movement("collection", "50", {}, account.id), {}, "150.00",
            "1100.00", "1050.00" },
        { "payment with neither is refused", movement("payment", "10"),
            QStringLiteral(
                "Tahsilat veya ödeme işlemi için kasa veya banka hesabı seçimi zorunludur."),
            "150.00", "1100.00", "1050.00" },
        { "a settlement in other case is routed too", movement(" Payment ", "10"),
            QStringLiteral(
                "Tahsilat veya ödeme işlemi için kasa veya banka hesabı seçimi zorunludur."),
            "150.00", "1100.00", "1050.00" },
        { "payment out of the box", movement("payment", "40", box.id), {}, "190.00", "1060.00",
            "1050.00" },
        { "credit", movement("credit", "190"), {}, "0.00", "1060.00", "1050.00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QString> refused;
        std::optional<erp::core::Decimal> answered;
        // Business rule refusals are caught and compared by their text. Another kind of exception
        // escapes and fails the test.
        try {
            answered = parties.add_party_transaction(party, c.form).balance;
        } catch (const erp::core::BusinessRuleError& error) {
            refused = error.message();
        }
        EXPECT_EQ(refused, c.refusal);
        // The answer exists when the call did not throw; the balance it reports must agree with
        // the one read back just below.
        if (answered) {
            EXPECT_EQ(*answered, dec(c.party_balance));
        }
        // Read back after refused movements too, which shows that a refusal left neither the party
        // nor an account half changed.
        EXPECT_EQ(parties.get_party_details(party).balance, dec(c.party_balance));
        EXPECT_EQ(cash_balance(parties, box.id), dec(c.box_balance));
        EXPECT_EQ(bank_balance(parties, account.id), dec(c.bank_balance));
    }
}

TEST_F(PartyLocalTest, AReadOnlyUserWritesNothing)
{
    const PartyPageCallables parties = adapters::party_local_callables(local());
    const auto box
        = erp::testing::new_cash_box(*fixture_->database, fixture_->company, user_, "500");
    const QUuid party
        = erp::testing::new_party_card(*fixture_->database, fixture_->company, user_).id;
    // Switched on after the callables were built and the box and party created. The refusals
    // expected below therefore need the role to be looked at when a write is called, not when the
    // callables are made.
    read_only_ = true;

    // The forms are filled in with plausible values and the box holds 500, so the role is the
    // reason left for a refusal. The lambdas capture by reference and run while the party and box
    // are in scope.
    const std::function<void()> writes[] = {
        [&] { parties.add_party_transaction(party, movement("collection", "10", box.id)); },
        [&] { parties.set_party_active(party, false); },
        [&] { parties.add_party_contact(party, { .name = "Ayşe", .phone = "0555" }); },
        [&] { parties.delete_party(party); },
        [&] {
            parties.create_party({ .code = "RO-1",
                .party_type = "customer",
                .name = "Yeni",
                .risk_limit = dec("0"),
                .default_currency = "TRY" });
        },
    };
    for (const auto& write : writes) {
        // The exception type is part of the check: a write stopped by a business rule instead of
        // the role fails here.
        EXPECT_THROW(write(), erp::core::AuthorizationError);
    }
    // Reading still works for this user. The values mirror the attempted writes: the card was not
    // deactivated, no movement or contact was stored, and the box kept its 500.
    const auto details = parties.get_party_details(party);
    EXPECT_TRUE(details.is_active);
    EXPECT_TRUE(details.transactions.empty());
    EXPECT_TRUE(details.contacts.empty());
    EXPECT_EQ(cash_balance(parties, box.id), dec("500.00"));
}

// What a user does on the page, end to end: a new card, an edit, a contact on the account
// card, a debit and a collection through a box, a refused removal, and a read-only user.
TEST_F(PartyLocalTest, ThePageRoundTrip)
{
    const auto box = erp::testing::new_cash_box(
        fixture().database.operator*(), fixture().company, user_, "1000");
    PartyPage page(adapters::party_local_callables(local()));
    erp::testing::settle();
    auto& table = *page.findChild<QTableView*>(QStringLiteral("dataTable"));
    // Finds the row by the code in the first column and reports whether it was there, so callers
    // can stop with ASSERT_TRUE before they use the current row. The steps below choose the row
    // again before acting instead of relying on the selection outliving a reload.
    const auto select = [&](const QString& code) {
        for (int row = 0; row < erp::testing::row_count(table); ++row) {
            if (erp::testing::cell(table, row, 0) == code) {
                erp::testing::select_row(table, row);
                return true;
            }
        }
        return false;
    };

    // The answer is queued before the press, because the press opens the dialog and the lines
    // after it already expect the saved result. The e-mail and the IBAN are typed in mixed or
    // lower case on purpose; later steps look at how they come back.
    answers.answer_as<PartyDialog>([](PartyDialog& dialog) {
        EXPECT_EQ(form_field<QLineEdit>(dialog, "Cari Kodu *")->text(), "CR-000001");
        form_field<QLineEdit>(dialog, "Ünvan / Ad Soyad *")->setText("Deniz Yapı");
        form_field<QLineEdit>(dialog, "E-posta")->setText("Muhasebe@Deniz.com.tr");
        form_field<QLineEdit>(dialog, "IBAN")->setText("tr33 0006 1005 1978 6457 8413 26");
        press(dialog, "Kaydet");
    });
    press(page, "+ Yeni Cari");
    // Lists just the messages since the previous look, here and in the later steps.
    EXPECT_EQ(
        shown(), QStringList { "information|Cari Kartı|Cari kartı kalıcı olarak kaydedildi." });
    ASSERT_TRUE(select("CR-000001"));
    EXPECT_EQ(erp::testing::cell(table, table.currentIndex().row(), 5), "muhasebe@deniz.com.tr");

    answers.answer_as<PartyDialog>([](PartyDialog& dialog) {
        // The IBAN was typed with a lower case "tr" and comes back in capitals, in groups of four.
        EXPECT_EQ(
            form_field<QLineEdit>(dialog, "IBAN")->text(), "TR33 0006 1005 1978 6457 8413 26");
        form_field<QLineEdit>(dialog, "Telefon")->setText("0232 444 55 66");
        press(dialog, "Kaydet");
    });
    press(page, "Düzenle");
    EXPECT_EQ(shown(), QStringList { "information|Cari Kartı|Cari kartı başarıyla güncellendi." });

    ASSERT_TRUE(select("CR-000001"));
    answers.answer_as<PartyTransactionDialog>([](PartyTransactionDialog& dialog) {
        form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(500);
        press(dialog, "Kaydet");
    });
    press(page, "Borçlandır");
    EXPECT_EQ(shown(),
        QStringList { "information|Cari Hareketi|Cari hareketi başarıyla kaydedildi.\nGüncel "
                      "bakiye: ₺500,00" });

    ASSERT_TRUE(select("CR-000001"));
    answers.answer_as<PartyTransactionDialog>([&](PartyTransactionDialog& dialog) {
        // The entry is found by the code together with the separator after it, so a longer code
        // with the same beginning does not match. The first entry is printed on failure to show
        // what the list held.
        auto* boxes_list = form_field<QComboBox>(dialog, "Kasa *");
        const int entry = boxes_list->findText(box.code + " — ", Qt::MatchStartsWith);
        EXPECT_GE(entry, 0) << boxes_list->itemText(0).toStdString() << " / "
                            << box.code.toStdString();
        boxes_list->setCurrentIndex(entry);
        form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(120.5);
        press(dialog, "Kaydet");
    });
    press(page, "Tahsilat");
    // 500 - 120.50 leaves 379.50. The extra line about the box or bank account appears here and
    // not after the debit, which had no settlement account.
    EXPECT_EQ(shown(),
        QStringList { "information|Cari Hareketi|Cari hareketi başarıyla kaydedildi.\nGüncel "
                      "bakiye: ₺379,50\nSeçilen kasa veya banka hesabı da güncellendi." });
    // Read through newly built callables, so the 1000 + 120.50 comes from the store and not from
    // something the page holds.
    EXPECT_EQ(cash_balance(adapters::party_local_callables(local()), box.id), dec("1120.50"));

    // The account card: local mode has the jobs tab.
    ASSERT_TRUE(select("CR-000001"));
    const QUuid party = *erp::testing::selected_id(table);
    answers.answer_as<PartyDetailDialog>([&](PartyDetailDialog& dialog) {
        EXPECT_EQ(dialog.tabs()->tabText(0), "İşler ve Ödemeler");
        press(dialog, "Kapat");
    });
    press(page, "Müşteri Hesabı");
    // Zero pending answers proves that the account card did open; otherwise the tab check inside
    // the handler would simply not have run.
    EXPECT_EQ(answers.pending(), 0U);

    // A contact added on the card, as the page hands it the callables.
    const PartyPageCallables callables = adapters::party_local_callables(local());
    // Built directly with the two contact callables and nothing else, so the contact list can be
    // inspected while the card is still open.
    PartyDetailDialog card(callables.get_party_details(party),
        { .add_contact = callables.add_party_contact,
            .delete_contact = callables.delete_party_contact });
    answers.answer_as<PartyContactDialog>([](PartyContactDialog& contact) {
        form_field<QLineEdit>(contact, "Ad Soyad:")->setText("Ayşe Kaya");
        form_field<QLineEdit>(contact, "E-posta:")->setText("Ayse@Deniz.com.tr");
        press(contact, "Kaydet");
    });
    press(card, "+ İlgili Kişi Ekle");
    // The contacts are on the last tab, found by counting from the end so that the presence of the
    // jobs tab does not matter.
    const QTableView& contacts
        = erp::testing::data_table(*card.tabs()->widget(card.tabs()->count() - 1));
    ASSERT_EQ(erp::testing::row_count(contacts), 1);
    EXPECT_EQ(erp::testing::cell(contacts, 0, 3), "ayse@deniz.com.tr");
    EXPECT_EQ(callables.get_party_details(party).contacts.size(), 1U);

    ASSERT_TRUE(select("CR-000001"));
    // Agrees to the confirmation, so the refusal has to come from the delete itself: the card
    // still has a balance of 379.50. That gives two messages, the question and then the warning.
    boxes.answers = { true };
    press(page, "Sil");
    const QStringList removal = shown();
    ASSERT_EQ(removal.size(), 2);
    EXPECT_TRUE(removal[1].startsWith(
        "warning|Cari Kartını Sil|Bakiyesi sıfır olmayan cari kartı silinemez."))
        << removal[1].toStdString();

    // The open page is not told about the change and still offers the button. The refusal comes
    // from the callable, after the confirmation, and is therefore the last message.
    read_only_ = true;
    ASSERT_TRUE(select("CR-000001"));
    boxes.answers = { true };
    press(page, "Pasife Al");
    EXPECT_EQ(shown().back(), "warning|Cari Durumu|Görüntüleyici rolünde bu işlem kullanılamaz.");
    ASSERT_TRUE(select("CR-000001"));
    EXPECT_EQ(erp::testing::cell(table, table.currentIndex().row(), 8), "Aktif");
}

// The account card's jobs tab reads the customer's live jobs alone, once, and shows what it
// showed when it picked them out of every job of the company (which it still does without
// the read).
TEST_F(PartyLocalTest, TheJobsTabReadsTheCustomersJobsAlone)
{
    const JobPageCallables jobs = adapters::job_local_callables(local());
    const QUuid party
        = erp::testing::new_party_card(*fixture_->database, fixture_->company, user_).id;
    const QUuid other
        = erp::testing::new_party_card(*fixture_->database, fixture_->company, user_).id;
    int serial = 0;
    // Creates a job and returns its id. Braced initializers are evaluated in order, so the title
    // uses the serial already raised for the job number, and both carry the same one.
    const auto create = [&](const QUuid& customer, const char* sale, const char* status) {
        return jobs
            .create_job({ .party_id = customer,
                .job_no = QStringLiteral("PJ-%1").arg(++serial),
                .title = QStringLiteral("Afiş %1").arg(serial),
                .service_name = QStringLiteral("Baskı"),
                .priority = QStringLiteral("normal"),
                .status = QString::fromLatin1(status),
                .start_date = QDate(2026, 3, 2),
                .currency = QStringLiteral("TRY"),
                .sale_amount = dec(sale),
                .collected_amount = dec("0"),
                .expense_amount = dec("0") })
            .job.id;
    };
    // Gives PJ-1 and PJ-4 as the party's live jobs. PJ-2 belongs to the other customer and PJ-3 is
    // deleted, so a read that misses either condition shows an extra row.
    create(party, "1000", "approved");
    create(other, "300", "approved");
    const QUuid removed = create(party, "200", "new_request");
    create(party, "500", "in_progress");
    jobs.delete_job(removed, QStringLiteral("mükerrer"));

    const PartyPageCallables parties = adapters::party_local_callables(local());
    ASSERT_TRUE(parties.list_party_jobs);
    QStringList calls;
    // Passes the real reads through, with the two job lists wrapped to log their calls. The
    // wrappers capture by reference, so the log and the callables must outlive the card.
    PartyDetailCallables card { .get_party_details = parties.get_party_details,
        .list_jobs =
            [&] {
                calls.append("list_jobs");
                return parties.list_jobs();
            },
        .list_party_jobs =
            [&](const QUuid& id) {
                // A call for another customer is logged under a different name, which makes the
                // comparison of the log fail.
                calls.append(id == party ? "list_party_jobs" : "list_party_jobs(other)");
                return parties.list_party_jobs(id);
            },
        .get_job = parties.get_job,
        .record_settlement = parties.record_job_settlement,
        .list_cash_accounts = parties.list_cash_accounts,
        .list_bank_accounts = parties.list_bank_accounts };
    // Opens a new dialog on each call and uses the callables as they are at that moment, so the
    // change made to them further down takes effect. The null check is needed because EXPECT_NE
    // does not stop the lambda.
    const auto rows = [&] {
        PartyDetailDialog dialog(parties.get_party_details(party), card);
        auto* tab = dialog.findChild<PartyJobsTab*>();
        EXPECT_NE(tab, nullptr);
        return tab ? erp::testing::visible_rows(erp::testing::data_table(*tab))
                   : std::vector<QStringList> {};
    };

    const std::vector<QStringList> read_alone = rows();
    // One entry means one read: neither the full list nor a second customer read took place.
    EXPECT_EQ(calls, QStringList { "list_party_jobs" });
    EXPECT_EQ(read_alone,
        (std::vector<QStringList> {
            { "PJ-4", "Afiş 4", "Devam Ediyor", "₺500,00", "₺0,00", "₺500,00", "Ödeme bekliyor" },
            { "PJ-1", "Afiş 1", "Onaylandı", "₺1.000,00", "₺0,00", "₺1.000,00",
                "Ödeme bekliyor" } }));

    calls.clear();
    // An empty callable sends the tab back to the full job list, which it must filter itself to
    // reach the same rows in the same order.
    card.list_party_jobs = {};
    EXPECT_EQ(rows(), read_alone);
    EXPECT_EQ(calls, QStringList { "list_jobs" });
}

} // namespace
