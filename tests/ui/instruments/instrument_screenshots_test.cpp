// Pictures of the cheques and notes module as a user sees it, in each design and at two window
// sizes, for looking at (written to the screenshot folder; nothing is asserted on them but that
// they were taken).
#include "presentation/qt/instruments/instrument_detail_dialog.h"
#include "presentation/qt/instruments/instrument_dialog.h"
#include "presentation/qt/instruments/instrument_page.h"
#include "presentation/qt/instruments/instrument_status_dialog.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/page_factories.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "ui/instruments/instrument_samples.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
namespace samples = erp::testing::instrument_samples;
namespace in = erp::application::instruments;

// Builds the instruments page and its dialogs from made-up records and saves pictures of them for
// each entry of THEMES. A generated list of three hundred summaries feeds the page through a
// factory, and one record of the same list fills the detail dialog. Both tests start the
// application first, then fix the clock at 27 December 2026, then set the theme, and only then
// build widgets, so a picture does not depend on the day it is taken.
const char* const kParties[] = { "Anadolu Yaratıcı Ajans Hizmetleri ve Dijital Pazarlama A.Ş.",
    "Boğaziçi Matbaacılık Ltd. Şti.", "Çağdaş Ofis Mobilyaları San. ve Tic. A.Ş.",
    "Deniz Kıyısı Turizm İşletmeleri", "Ege Kâğıt ve Ambalaj Sanayi" };

// Three hundred instruments of every type and status, four currencies, some overdue.
std::vector<in::InstrumentSummary> instruments()
{
    // Received and issued kinds must alternate here: the parity test in the loop takes even
    // positions as received and picks the status list from that.
    const char* types[] = { "received_cheque", "issued_cheque", "received_promissory_note",
        "issued_promissory_note" };
    const char* received[]
        = { "portfolio", "portfolio", "collected", "endorsed", "returned", "bounced" };
    const char* issued[] = { "issued", "issued", "paid", "cancelled", "bounced" };
    const char* currencies[] = { "TRY", "TRY", "TRY", "USD", "EUR", "GBP" };
    const char* banks[] = { "Türkiye Cumhuriyeti Ziraat Bankası", "Yapı ve Kredi Bankası", "Akbank",
        "Türkiye Vakıflar Bankası T.A.O." };
    std::vector<in::InstrumentSummary> list;
    for (int i = 0; i < 300; ++i) {
        const char* type = types[i % 4];
        const bool in_hand = i % 4 % 2 == 0;
        // Remainders of i make the choices, so the list is the same on every run. For i = 4 this
        // is a received cheque CK-100028, returned, in EUR, with the fifth party, dated 36 days
        // before 20 December 2026, which is 14 November. Records 0 to 46 fall before the day the
        // tests' clock shows.
        auto instrument = samples::summary(type,
            QStringLiteral("%1-%2")
                .arg(i % 2 ? "SN" : "CK")
                .arg(100000 + i * 7)
                .toUtf8()
                .constData(),
            in_hand ? received[i % 6] : issued[i % 5], QDate(2026, 12, 20).addDays(i - 40), "0",
            currencies[i % 6], kParties[i % 5]);
        // The factor runs from 1 to 900, which gives amounts of very different widths: i = 0 keeps
        // 1250.75, i = 1 gives 38 times that, 47528.50.
        instrument.amount = erp::testing::dec("1250.75") * erp::core::Decimal(1 + (i * 37) % 900);
        // A bank is replaced only where the sample already has one, so a record without a bank
        // stays without.
        if (instrument.bank_name) {
            instrument.bank_name = QString::fromUtf8(banks[i % 4]);
        }
        list.push_back(instrument);
    }
    return list;
}

PageFactories factories()
{
    PageFactories f = erp::testing::empty_page_factories();
    // The page is returned as a bare pointer, so whoever calls the factory takes it over. The list
    // is generated anew whenever the page asks for it.
    f.instrument_page_factory = [] {
        InstrumentPageCallables c;
        c.list_instruments = [] { return instruments(); };
        return new InstrumentPage(c);
    };
    return f;
}

TEST(InstrumentScreenshotsTest, EachDesignAtTwoSizes)
{
    erp::testing::ui_app();
    erp::testing::FixedClock clock(QDateTime(QDate(2026, 12, 27), QTime(10, 0)));
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        // The theme is set before the window is built, so the window is created under the design
        // it is pictured in.
        themes.set_theme(design);
        MainWindow window(QStringLiteral("Ayşe Yılmaz"), factories(), false, { "ADMIN" });
        window.open_category(QStringLiteral("Finans"));
        window.open_module(QStringLiteral("Çek / Senet"));
        // The callback selects the second row so that the picture includes a selection. Without a
        // table of that name the selection is skipped, but the test goes on.
        erp::testing::shoot_at_sizes(window, QStringLiteral("instruments-") + design, [&window] {
            if (auto* table = window.findChild<QTableView*>(QStringLiteral("dataTable"))) {
                erp::testing::select_row(*table, 1);
            }
        });
    }
}

TEST(InstrumentScreenshotsTest, DialogsInEachDesign)
{
    erp::testing::ui_app();
    erp::testing::FixedClock clock(QDateTime(QDate(2026, 12, 27), QTime(10, 0)));
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        themes.set_theme(design);
        InstrumentDialog cheque(QStringLiteral("received_cheque"),
            { samples::party("M-0001", kParties[0]),
                samples::party("M-0002", kParties[1], "both", "USD") });
        erp::testing::form_field<QLineEdit>(cheque, "Belge / Seri No *")->setText(QStringLiteral("CK-2026-000123456"));
        erp::testing::form_field<QLineEdit>(cheque, "Banka *")->setText(
            QStringLiteral("Türkiye Cumhuriyeti Ziraat Bankası"));
        erp::testing::form_field<QLineEdit>(cheque, "Şube")->setText(
            QStringLiteral("Kadıköy Bahariye Caddesi Şubesi"));
        // The lookup names no object and takes the first plain text field, so a second one in this
        // dialog could receive the note instead.
        cheque.findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral(
            "Ocak ayı ajans hizmet bedeli karşılığı alınan çek; vadesinde tahsile verilecek."));
        cheque.show();
        // Showing a window leaves layout and painting to the event loop, so events have to run
        // before the picture is taken.
        erp::testing::settle();
        erp::testing::save_screenshot(cheque, QStringLiteral("instrument-dialog-") + design);

        // Nothing is typed here: this picture is of the form as it opens for an issued promissory
        // note with a single party.
        InstrumentDialog none(
            QStringLiteral("issued_promissory_note"), { samples::party("M-0001", kParties[0]) });
        none.show();
        erp::testing::settle();
        erp::testing::save_screenshot(none, QStringLiteral("instrument-dialog-none-") + design);

        // The choices come from the application's own rule for an instrument in the portfolio, so
        // the picture follows that rule when it changes.
        InstrumentStatusDialog status(
            QStringLiteral("CK-2026-000123456"), in::allowed_statuses(QStringLiteral("portfolio")));
        status.show();
        erp::testing::settle();
        erp::testing::save_screenshot(status, QStringLiteral("instrument-status-") + design);

        // Record 4 is a received cheque with a factor of 149, so its amount is 186361.75 EUR. The
        // fields set below fill the rest of the dialog with long values.
        auto instrument = instruments()[4];
        instrument.branch_name = QStringLiteral("Kadıköy Bahariye Caddesi Şubesi");
        instrument.account_no = QStringLiteral("TR12 0006 2000 0001 2345 6789 01");
        // The generated record has this status already; setting it here keeps it in step with the
        // [returned] note below if the cycles are changed.
        instrument.status = QStringLiteral("returned");
        instrument.notes = QStringLiteral(
            "Ocak ayı ajans hizmet bedeli karşılığı alınan çek.\n[returned] Müşterinin isteği "
            "üzerine iade edildi; yerine havale ile ödeme yapılacak, makbuz dosyada.");
        InstrumentDetailDialog detail(samples::details(instrument));
        detail.show();
        erp::testing::settle();
        erp::testing::save_screenshot(detail, QStringLiteral("instrument-detail-") + design);
    }
}

} // namespace
