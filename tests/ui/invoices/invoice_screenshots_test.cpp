// Pictures of the invoice module as a user sees it, in each design and at two window sizes,
// for looking at (written to the screenshot folder; nothing is asserted on them but that they
// were taken).
#include "presentation/qt/invoices/einvoice_dialog.h"
#include "presentation/qt/invoices/invoice_detail_dialog.h"
#include "presentation/qt/invoices/invoice_dialog.h"
#include "presentation/qt/invoices/invoice_page.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/page_factories.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "ui/invoices/invoice_samples.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::testing::dec;
using erp::testing::press;
namespace samples = erp::testing::invoice_samples;
namespace invoices = erp::application::invoices;

// Long and short names side by side, so the pictures show how the party column copes with both.
const char* const kParties[] = { "Anadolu Yaratıcı Ajans Hizmetleri ve Dijital Pazarlama A.Ş.",
    "Boğaziçi Matbaacılık Ltd. Şti.", "Çağdaş Ofis Mobilyaları San. ve Tic. A.Ş.",
    "Deniz Kıyısı Turizm İşletmeleri", "Ege Kâğıt ve Ambalaj Sanayi" };

// Three hundred invoices of both kinds, four currencies and an unposted status or two.
invoices::InvoiceOverview overview()
{
    // Built from the loop index alone, with no random numbers apart from the ids, so that the
    // pictures of two runs can be compared.
    invoices::InvoiceOverview overview;
    const char* currencies[] = { "TRY", "TRY", "TRY", "USD", "EUR", "GBP" };
    for (int i = 0; i < 300; ++i) {
        // Every third invoice, starting with the first, is a purchase: 100 purchases and 200
        // sales.
        const bool sales = i % 3 != 0;
        // Numbers and dates fall together, newest first: index 0 is AF-2026-0300 on 27 December
        // 2026, index 299 is SF-2026-0001 on 3 March. The number is padded to four digits.
        auto invoice = samples::summary(sales ? "sales" : "purchase",
            QStringLiteral("%1-2026-%2")
                .arg(sales ? "SF" : "AF")
                .arg(300 - i, 4, 10, QChar('0'))
                .toUtf8()
                .constData(),
            kParties[i % 5], "0", currencies[i % 6], QDate(2026, 12, 27).addDays(-i));
        invoice.line_count = 1 + i % 7;
        // The factor jumps about between 1 and 400, so neighbouring rows differ in width. Index 1
        // gives 38: 1250.50 x 38 = 47519 and VAT 250.10 x 38 = 9503.80, which is 20 % of it.
        invoice.subtotal = dec("1250.50") * erp::core::Decimal(1 + (i * 37) % 400);
        invoice.discount_total = i % 4 == 0 ? dec("125.05") : dec("0");
        invoice.vat_total = dec("250.10") * erp::core::Decimal(1 + (i * 37) % 400);
        // Worked out from the three figures above so that each row adds up. Index 0: 1250.50 -
        // 125.05 + 250.10 = 1375.55.
        invoice.grand_total = invoice.subtotal - invoice.discount_total + invoice.vat_total;
        // A single draft near the top, so that its status falls among the first rows.
        if (i == 7) {
            invoice.status = QStringLiteral("draft");
        }
        overview.invoices.push_back(invoice);
    }
    return overview;
}

// Just the overview and the e-invoice flag are set, because the pictures select a row but press no
// button of the page. A test that opens a dialog from it would need the other callables too.
InvoicePageCallables callables()
{
    InvoicePageCallables c;
    c.get_overview = [] { return overview(); };
    c.can_issue_einvoice = true;
    return c;
}

PageFactories factories()
{
    PageFactories f = erp::testing::empty_page_factories();
    // Returns a bare pointer, so whoever calls the factory has to take the page over. The other
    // pages come from the empty factories, as the window needs them but the pictures do not.
    f.invoice_page_factory = [] { return new InvoicePage(callables()); };
    return f;
}

// Enters the lines through the form like a user, so the table and the totals in the picture come
// from the dialog's own code. The dialog is returned without being shown, which leaves its size to
// the caller.
std::unique_ptr<InvoiceDialog> filled_invoice_dialog()
{
    std::vector<invoices::InvoiceProductOption> products = {
        samples::product("TSR-001", "Kurumsal Kimlik ve Logo Tasarım Paketi (Premium)", "4500",
            "12500.75", "20"),
        samples::product("BSK-010", "Broşür Baskısı A4 Kuşe 170 gr", "0.85", "1.25", "10", "ADET"),
        samples::product("KGT-002", "Ambalaj Kâğıdı", "12.5", "18", "20", "KG"),
        // A card as the large data set names them, the one left chosen.
        samples::product("URN000001", "Ürün 1", "10", "12500.75", "20", "ADET")
    };
    auto dialog = std::make_unique<InvoiceDialog>(QStringLiteral("sales"),
        std::vector {
            samples::party("M-0001", kParties[0]), samples::party("M-0002", kParties[1], "USD") },
        products,
        std::vector { samples::warehouse("DEPO1", "Merkez Depo"),
            samples::warehouse("DEPO2", "Kadıköy Şube Deposu") });
    erp::testing::form_field<QLineEdit>(*dialog, "Fatura No *")->setText(QStringLiteral("SF-2026-0301"));
    auto* product = erp::testing::form_field<QComboBox>(*dialog, "Ürün *");
    auto* quantity = erp::testing::form_field<QDoubleSpinBox>(*dialog, "Miktar *");
    auto* discount = erp::testing::form_field<QDoubleSpinBox>(*dialog, "İndirim %");
    const struct {
        int product;
        const char* quantity;
        const char* discount;
    } lines[] = { { 0, "2.5", "10" }, { 1, "12000", "0" }, { 2, "1.125", "5" }, { 3, "1", "0" } };
    for (const auto& line : lines) {
        // The press adds what the fields hold at that moment, so all three are set before it. The
        // discount is set even when it is 0, so the 10 of the first line cannot slip into the
        // second.
        product->setCurrentIndex(line.product);
        quantity->setValue(dec(line.quantity).to_double());
        discount->setValue(dec(line.discount).to_double());
        press(*dialog, QStringLiteral("+ Satır Ekle"));
    }
    return dialog;
}

TEST(InvoiceScreenshotsTest, EachDesignAtTwoSizes)
{
    // Qt allows no widget before the application object exists, so this comes first.
    erp::testing::ui_app();
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        // Set before the window is built, so that it is created in the design it is pictured in.
        themes.set_theme(design);
        MainWindow window(QStringLiteral("Ayşe Yılmaz"), factories(), false, { "ADMIN" });
        window.open_category(QStringLiteral("Finans"));
        window.open_module(QStringLiteral("Faturalar"));
        erp::testing::shoot_at_sizes(window, QStringLiteral("invoices-") + design, [&window] {
            // The second row is a sale, so the detail and e-invoice buttons both appear enabled in
            // the picture. The check leaves the picture without a selection if the table is not
            // found.
            if (auto* table = window.findChild<QTableView*>(QStringLiteral("dataTable"))) {
                erp::testing::select_row(*table, 1);
            }
        });
    }
}

TEST(InvoiceScreenshotsTest, DialogsInEachDesign)
{
    erp::testing::ui_app();
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        themes.set_theme(design);
        for (const QSize size : { QSize(920, 620), QSize(1100, 720) }) {
            const QString suffix = erp::testing::sized_name(design, size);
            // Declared before the dialogs, so it is destroyed after them.
            erp::testing::ScriptedDialogService boxes;
            auto dialog = filled_invoice_dialog();
            dialog->resize(size);
            dialog->show();
            // Lets the layout and the painting finish before the picture is taken.
            erp::testing::settle();
            erp::testing::save_screenshot(*dialog, QStringLiteral("invoice-dialog-") + suffix);

            auto details = samples::details();
            // Twelve more lines bring the sample to 14, with numbers that carry on after its own
            // two. Odd ones have a discount of 12.5 %, even ones none, so both kinds are seen.
            for (int i = 3; i <= 14; ++i) {
                details.lines.push_back(
                    samples::line_row(i, "Sosyal Medya Yönetimi Aylık Hizmet Bedeli", "1",
                        "18750.5", i % 2 ? "12.5" : "0", "20"));
            }
            details.invoice.line_count = static_cast<int>(details.lines.size());
            // The sample's totals cover its first two lines only, so they are set to zero and
            // summed over all 14. The subtotal becomes 3750 + 12 x 18750.5 = 228756.
            details.invoice.subtotal = details.invoice.discount_total = details.invoice.vat_total
                = details.invoice.grand_total = dec("0");
            for (const auto& line : details.lines) {
                details.invoice.subtotal += line.gross_amount;
                details.invoice.discount_total += line.discount_amount;
                details.invoice.vat_total += line.vat_amount;
                details.invoice.grand_total += line.line_total;
            }
            InvoiceDetailDialog detail(details);
            // The detail dialog has two sizes of its own: 850 x 520 goes with the 920 wide pass
            // and 1050 x 650 with the 1100 wide one. The file name still carries the size of the
            // pass.
            detail.resize(size.width() < 1000 ? QSize(850, 520) : QSize(1050, 650));
            detail.show();
            erp::testing::settle();
            erp::testing::save_screenshot(detail, QStringLiteral("invoice-detail-") + suffix);
        }
        // Outside the size loop, so there is one picture per design, at the size the dialog
        // chooses itself. It uses a new sample with the original two lines.
        EInvoiceDialog einvoice(samples::details(), samples::company());
        einvoice.show();
        erp::testing::settle();
        erp::testing::save_screenshot(einvoice, QStringLiteral("invoice-einvoice-") + design);
    }
}

} // namespace
