// Pictures of the party screens as a user sees them, in each design and at two window sizes,
// for looking at (written to the screenshot folder; nothing is asserted on them but that they
// were taken).
#include "presentation/qt/main_window.h"
#include "presentation/qt/parties/party_contact_dialog.h"
#include "presentation/qt/parties/party_detail_dialog.h"
#include "presentation/qt/parties/party_dialog.h"
#include "presentation/qt/parties/party_page.h"
#include "presentation/qt/parties/party_texts.h"
#include "presentation/qt/parties/party_transaction_dialog.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/page_factories.h"
#include "support/refusals.h"
#include "support/form_field.h"
#include "support/screen_harness.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::application::jobs::JobSummary;
using erp::application::parties::PartyDetails;
using erp::application::parties::PartySummary;
using erp::testing::dec;

// Names of very different lengths, with Turkish letters, to show how the columns cope.
// many_parties() picks them with i % 10, so the divisor must follow the number of entries.
const char* const kNames[] = { "Anadolu Reklam ve Tanıtım Hizmetleri Ltd. Şti.",
    "Boğaziçi Matbaacılık Sanayi ve Ticaret A.Ş.", "Çağlayan Etkinlik Organizasyon",
    "Doğu Karadeniz Ambalaj Kağıt Ürünleri Pazarlama A.Ş.", "Ege Dijital Medya",
    "Fırat Tabela ve Işıklı Reklam", "Gökçe Fotoğrafçılık", "Hilal Tekstil Baskı Atölyesi",
    "Işık Yazılım ve Bilişim Teknolojileri Ltd. Şti.", "Şükrü Öztürk (Serbest Tasarımcı)" };

// Rows for the table in which each property varies with its own divisor, so that the states mix.
// Apart from the random ids, the rows are the same on every call.
std::vector<PartySummary> many_parties()
{
    const char* const types[] = { "customer", "supplier", "both" };
    std::vector<PartySummary> parties;
    for (int i = 0; i < 240; ++i) {
        // The % 5 test on the balance comes first: i = 15 is negative although it also divides by
        // 3, i = 3 gives 0 and i = 4 gives 48250.5. Inactive rows are i = 3, 10, 17 and so on; the
        // deleted ones start at i = 30, then 61. The LL keeps the ten-digit tax number in 64-bit
        // arithmetic.
        PartySummary p { .id = QUuid::createUuid(),
            .code = QStringLiteral("CR-%1").arg(i + 1, 6, 10, QChar(u'0')),
            .party_type = types[i % 3],
            .name = QStringLiteral("Cari %1").arg(i + 1),
            .authorized_person = i % 4 ? std::optional<QString>("Ayşegül Çelikkaya") : std::nullopt,
            .phone = "0212 555 " + QString::number(1000 + i),
            .email = QStringLiteral("muhasebe%1@ornekfirma.com.tr").arg(i + 1),
            .tax_number = QString::number(1000000000LL + i * 7919),
            .balance = dec(i % 5 == 0 ? "-1234567.89" : (i % 3 ? "48250.5" : "0")),
            .is_active = i % 7 != 3,
            .is_deleted = i % 31 == 30 };
        p.legal_name = QString::fromUtf8(kNames[i % 10]);
        parties.push_back(p);
    }
    return parties;
}

// One card with long texts and a full ledger, for the dialogs. Its balance is built up together
// with the transactions, so the two agree in the picture.
PartyDetails gold_card()
{
    // Index 4 is code CR-000005. Only the id and the code are taken from it; the other fields are
    // written out below.
    PartySummary summary = many_parties()[4];
    PartyDetails d { .id = summary.id,
        .code = summary.code,
        .party_type = "both",
        .name = "Ege Dijital",
        .legal_name = "Ege Dijital Medya Reklamcılık ve Yayıncılık Sanayi Ticaret Limited Şirketi",
        .authorized_person = "Ayşegül Çelikkaya",
        .phone = "0232 444 55 66",
        .email = "finans@egedijital.com.tr",
        .tax_office = "Karşıyaka",
        .tax_number = "4560012345",
        .iban = "TR330006100519786457841326",
        .address = "Atatürk Mah. 1203/4 Sok. No: 7 Kat: 3\nKarşıyaka / İzmir",
        .notes = "Aylık sosyal medya paketi; fatura ayın son iş günü kesilir.",
        .risk_limit = dec("250000"),
        .default_currency = "TRY",
        .is_active = true,
        .balance = dec("-12500.75") };
    // Document types for both sides of the ledger, taken in turn with i % 8.
    const char* const docs[] = { "job_sale", "job_collection", "manual_debit", "collection",
        "sales_invoice", "payment", "received_cheque", "manual_credit" };
    // The sum after each movement. It must be updated before the row is added, because a row shows
    // the balance that includes itself.
    erp::core::Decimal running(0);
    for (int i = 0; i < 60; ++i) {
        const QString doc = QString::fromLatin1(docs[i % 8]);
        // The side is asked of the application's own ledger_side() and not listed here, so the
        // pictures follow its rule for each document type.
        const bool debit = erp::application::parties::ledger_side(doc)
            == erp::application::parties::LedgerSide::Debit;
        // Every third row, starting with the first, is 2750.25 and the others are 18450.00. If the
        // first is a debit the running balance starts at 2750.25, if a credit at -2750.25.
        const auto amount = dec(i % 3 ? "18450.00" : "2750.25");
        running = debit ? running + amount : running - amount;
        // One movement every three days: i = 0 falls on 2 January 2026 and i = 59, 177 days later,
        // on 28 June. The amount stands on one side and zero on the other. Only i = 5 is in USD,
        // so one foreign row appears among the TRY ones.
        d.transactions.push_back({ .transaction_date
            = QDateTime(QDate(2026, 1, 2).addDays(i * 3), QTime(9 + i % 8, 15), Qt::UTC),
            .document_type = doc,
            .document_no = QStringLiteral("BLG-2026-%1").arg(i + 1, 4, 10, QChar(u'0')),
            .description = i % 2 ? std::optional<QString>("Ocak ayı sosyal medya yönetimi ve "
                                                          "kampanya görselleri")
                                 : std::nullopt,
            .debit = debit ? amount : dec("0"),
            .credit = debit ? dec("0") : amount,
            .running_balance = running,
            .currency = i == 5 ? "USD" : "TRY" });
    }
    d.balance = running; // the card's balance is its last running balance
    // The second contact has no phone and is not the primary one, so both kinds of row are in the
    // picture.
    d.contacts = { { QUuid::createUuid(), "Ayşegül Çelikkaya", "Finans Müdürü", "0532 111 22 33",
                       "aysegul@egedijital.com.tr", true },
        { QUuid::createUuid(), "Mehmet Şahin", "Satın Alma Uzmanı", std::nullopt,
            "mehmet.sahin@egedijital.com.tr", false } };
    return d;
}

// The jobs for the detail dialog, all tied to the party whose id is passed in.
std::vector<JobSummary> jobs_of(const QUuid& party)
{
    const char* const statuses[]
        = { "in_progress", "delivered", "completed", "cancelled", "production", "new_request" };
    std::vector<JobSummary> jobs;
    // Six passes for six statuses. The status is read with i itself and no remainder, so the loop
    // must not run past that array.
    for (int i = 0; i < 6; ++i) {
        JobSummary job;
        job.id = QUuid::createUuid();
        job.job_no = QStringLiteral("IS-2026-%1").arg(i + 11, 4, 10, QChar(u'0'));
        job.party_id = party;
        job.title = i % 2 ? "Kurumsal kimlik yenileme ve katalog tasarımı"
                          : "Bahar kampanyası açık hava reklamları";
        job.status = statuses[i];
        job.currency = "TRY";
        job.sale_amount = dec("48000");
        // Covers three states of payment: i = 2 is fully collected, 48000 of 48000, the odd ones
        // have 12000 paid, and i = 0 and 4 have nothing.
        job.collected_amount = dec(i == 2 ? "48000" : (i % 2 ? "12000" : "0"));
        job.created_at = QDateTime(QDate(2026, 2, 1).addDays(i), QTime(10, 0), Qt::UTC);
        jobs.push_back(job);
    }
    return jobs;
}

// Starts from the empty factories and replaces only the party page, the one module these pictures
// open.
PageFactories factories()
{
    PageFactories f = erp::testing::empty_page_factories();
    f.party_page_factory = [] {
        PartyPageCallables callables;
        // Only the list is supplied; the page's other callables stay unset. Each load builds the
        // rows anew, with new ids.
        callables.list_parties = [] { return many_parties(); };
        return new PartyPage(callables);
    };
    return f;
}

TEST(PartyScreenshotsTest, ThePageInEachDesignAtTwoSizes)
{
    erp::testing::ui_app();
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        // Set before the window is built, so the window is created under the design it is pictured
        // in. A fresh window in each pass keeps nothing of the design before.
        themes.set_theme(design);
        MainWindow window(QStringLiteral("Ayşe Yılmaz"), factories(), false, { "ADMIN" });
        window.open_module(QStringLiteral("Cari Hesaplar"));
        // The callback selects the second row, so the picture also shows the design's selection
        // colours. The table is looked up by object name and skipped if it is not found.
        erp::testing::shoot_at_sizes(window, QStringLiteral("parties-") + design, [&window] {
            if (auto* table = window.findChild<QTableView*>(QStringLiteral("dataTable"))) {
                table->selectRow(1);
            }
        });
    }
}

TEST(PartyScreenshotsTest, TheDialogsInEachDesign)
{
    erp::testing::ui_app();
    ThemeManager themes;
    // Made once, outside the loops, because the callables below hold it by reference and it has to
    // outlive the dialogs that use them.
    const PartyDetails card = gold_card();
    // The figures add up as on a real account: 15000 opening plus 248750.4 in, minus 197320.15
    // out, leaves 66430.25. The last is the balance shown at the end of the box's entry.
    const auto boxes = std::vector<erp::application::cash::CashAccountSummary> {
        { QUuid::createUuid(), "KASA-TL-01", "Merkez TL Kasası", "TRY", dec("15000"),
            dec("248750.4"), dec("197320.15"), dec("66430.25"), true }
    };
    for (const auto& [design, record] : THEMES) {
        themes.set_theme(design);
        // Only the detail dialog is pictured at each size; the three dialogs after this loop are
        // taken once per design.
        for (const QSize size : erp::testing::kScreenSizes) {
            const QString suffix = erp::testing::sized_name(design, size);
            PartyDetailCallables callables;
            // The jobs get the card's own id. The other callables return empty values or the
            // unchanged card, enough for a dialog that is only looked at.
            callables.list_jobs = [&] { return jobs_of(card.id); };
            callables.get_job = [](const QUuid&) { return erp::application::jobs::JobDetails {}; };
            callables.record_settlement
                = [](const auto&) { return erp::application::jobs::JobDetails {}; };
            callables.list_cash_accounts
                = [] { return std::vector<erp::application::cash::CashAccountSummary> {}; };
            callables.list_bank_accounts
                = [] { return std::vector<erp::application::bank::BankAccountSummary> {}; };
            callables.add_contact = [&](const QUuid&, const PartyContactFormData&) { return card; };
            callables.delete_contact = [&](const QUuid&, const QUuid&) { return card; };
            PartyDetailDialog detail(card, callables);
            detail.resize(size.width() - 84, size.height() - 20);
            detail.show();
            // The count is read from the dialog, so a new tab is pictured without a change here.
            // settle() stands between the switch and the shot so that the new tab is laid out
            // first.
            for (int tab = 0; tab < detail.tabs()->count(); ++tab) {
                detail.tabs()->setCurrentIndex(tab);
                erp::testing::settle();
                erp::testing::save_screenshot(
                    detail, QStringLiteral("party-detail-tab%1-%2").arg(tab).arg(suffix));
            }
        }
        PartyDialog edit(nullptr, { .initial_data = party_form(card) });
        edit.show();
        erp::testing::settle();
        erp::testing::save_screenshot(edit, QStringLiteral("party-card-%1").arg(design));

        // Opened as a collection in TRY, the currency of the single cash account in boxes, so that
        // account's entry is the text measured below.
        PartyTransactionDialog movement(card.code, card.name, "collection", "TRY", boxes, {});
        movement.show();
        erp::testing::settle();
        erp::testing::save_screenshot(movement, QStringLiteral("party-movement-%1").arg(design));
        // The box's entry, its balance last, whole in the design's font and padding.
        auto* box = erp::testing::form_field<QComboBox>(movement, "Kasa *");
        // The pointer is used right after this, so a missing field has to end the test here.
        ASSERT_NE(box, nullptr);
        QStyleOptionComboBox option;
        // Copies the box's real rectangle and state into the option. Without it the style would
        // work out the field from an empty rectangle.
        option.initFrom(box);
        // The part of the box left for text, without the frame and the arrow. The box is passed as
        // well, so a style sheet can apply its own padding for that widget.
        const QRect text = box->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        // Compares that width with the text as measured in the box's current font. An EXPECT lets
        // the remaining designs run, and the design's name in the message tells which one cuts the
        // entry off.
        EXPECT_GE(text.width(), box->fontMetrics().horizontalAdvance(box->currentText()))
            << design.toStdString();

        PartyContactDialog contact;
        contact.show();
        erp::testing::settle();
        erp::testing::save_screenshot(contact, QStringLiteral("party-contact-%1").arg(design));
    }
}

} // namespace
