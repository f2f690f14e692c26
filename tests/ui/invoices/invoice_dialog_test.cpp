// The invoice dialog and the invoice detail dialog: what they start from, how the fields react,
// the line arithmetic (the engine's), the refusals and the form they give back.
#include "presentation/qt/invoices/invoice_detail_dialog.h"
#include "presentation/qt/invoices/invoice_dialog.h"
#include "presentation/qt/theme_manager.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "ui/invoices/invoice_dialog_driver.h"
#include "ui/invoices/invoice_samples.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace erp::presentation;
using erp::testing::captioned;
using erp::testing::dec;
using erp::testing::enter_line;
using erp::testing::FixedClock;
using erp::testing::press;
using erp::testing::press_row_button;
using erp::testing::row_count;
using erp::testing::ScriptedDialogService;
using erp::testing::totals;
using erp::testing::visible_rows;
namespace samples = erp::testing::invoice_samples;
namespace invoices = erp::application::invoices;

// Checks the invoice entry dialog and the detail dialog by using their fields and buttons and
// reading back what they show. The fixture builds an entry dialog from two products, two
// warehouses and up to three parties; the driver's helpers type lines into it, and the tests then
// read the table, the totals, the recorded message boxes or the finished form. The clock is fixed
// to this day before a dialog is built, because the dates a new invoice starts from are compared
// with it. Expected texts use Turkish number formatting, with a point for thousands and a comma
// for decimals.
const QDate kToday(2026, 12, 27);

class InvoiceDialogTest : public ::testing::Test {
protected:
    void SetUp() override { erp::testing::ui_app(); }

    // An empty party list stands for the three defaults, so a dialog with no parties at all cannot
    // be requested here. The third party's currency, XAU, is not among those the dialog offers.
    // The two products differ in purchase price, sales price, VAT rate and unit, so a value taken
    // from the wrong one is noticed.
    std::unique_ptr<InvoiceDialog> dialog(
        const char* type = "sales", std::vector<invoices::InvoicePartyOption> parties = {})
    {
        if (parties.empty()) {
            parties = { samples::party("M-1", "Ayşe Tasarım"),
                samples::party("M-2", "Dolar Müşterisi", "USD"),
                samples::party("M-3", "Altın Müşterisi", "XAU") };
        }
        return std::make_unique<InvoiceDialog>(QString::fromLatin1(type), parties,
            std::vector { samples::product("P-1", "Afiş Baskısı", "7.5", "12.25", "10", "ADET"),
                samples::product("P-2", "Karton", "3", "4", "20", "KG") },
            std::vector { samples::warehouse("D1", "Merkez"), samples::warehouse("D2", "Şube") });
    }

    QTableView& lines(InvoiceDialog& d) { return erp::testing::data_table(d); }

    // As a member it is set up before the test body runs, and it stays in force until the test is
    // over.
    FixedClock clock { QDateTime(kToday, QTime(10, 0)) };
    // It gathers calls from all the dialogs of one test, which is why some tests look at the last
    // call only.
    ScriptedDialogService boxes;
};

TEST_F(InvoiceDialogTest, OpensFromTheFirstPartyAndProduct)
{
    auto sales = dialog();
    EXPECT_EQ(sales->windowTitle(), QStringLiteral("Yeni Satış Faturası"));
    EXPECT_EQ(captioned<QComboBox>(*sales, "Cari Hesap *")->currentText(),
        QStringLiteral("M-1 · Ayşe Tasarım"));
    EXPECT_EQ(captioned<QDoubleSpinBox>(*sales, "KDV %")->value(), 10.0);
    EXPECT_EQ(captioned<QDoubleSpinBox>(*sales, "Birim Fiyat *")->value(), 12.25)
        << "the sales price";
    EXPECT_EQ(captioned<QDoubleSpinBox>(*sales, "Miktar *")->value(), 1.0);
    EXPECT_EQ(captioned<QLabel>(*sales, "Birim")->text(), QStringLiteral("ADET"));
    EXPECT_EQ(captioned<QDateEdit>(*sales, "Fatura Tarihi *")->date(), kToday);
    EXPECT_EQ(totals(*sales), (QStringList { "₺0,00", "₺0,00", "₺0,00", "₺0,00" }));
    // The dialog has not been shown, so the question goes to the dialog itself, which remembers
    // its focus child even while no window is active.
    EXPECT_EQ(sales->focusWidget(), captioned<QComboBox>(*sales, "Cari Hesap *")) << "first field";

    auto purchase = dialog("purchase");
    EXPECT_EQ(purchase->windowTitle(), QStringLiteral("Yeni Alış Faturası"));
    EXPECT_EQ(captioned<QDoubleSpinBox>(*purchase, "Birim Fiyat *")->value(), 7.5)
        << "the purchase price";
    // Choosing another product refills the price, the VAT rate and the unit together.
    captioned<QComboBox>(*purchase, "Ürün *")->setCurrentIndex(1);
    EXPECT_EQ(captioned<QDoubleSpinBox>(*purchase, "Birim Fiyat *")->value(), 3.0);
    EXPECT_EQ(captioned<QDoubleSpinBox>(*purchase, "KDV %")->value(), 20.0);
    EXPECT_EQ(captioned<QLabel>(*purchase, "Birim")->text(), QStringLiteral("KG"));
}

TEST_F(InvoiceDialogTest, ThePartyChoosesTheCurrencyOnlyAmongTheFourOffered)
{
    auto d = dialog();
    auto* party = captioned<QComboBox>(*d, "Cari Hesap *");
    auto* currency = captioned<QComboBox>(*d, "Para Birimi *");
    party->setCurrentIndex(1);
    EXPECT_EQ(currency->currentText(), QStringLiteral("USD"));
    // A currency that is not offered leaves the selection alone, so USD remains from the party
    // chosen before. A dialog that opens with such a party has nothing to keep and shows TRY.
    party->setCurrentIndex(2);
    EXPECT_EQ(currency->currentText(), QStringLiteral("USD")) << "XAU is not offered";

    auto gold_first = dialog("sales", { samples::party("M-3", "Altın Müşterisi", "XAU") });
    EXPECT_EQ(
        captioned<QComboBox>(*gold_first, "Para Birimi *")->currentText(), QStringLiteral("TRY"));
}

TEST_F(InvoiceDialogTest, TheDueDateFollowsTheInvoiceDateOnlyForward)
{
    auto d = dialog();
    auto* invoice_date = captioned<QDateEdit>(*d, "Fatura Tarihi *");
    auto* due = erp::testing::form_field<QDateEdit>(*d, "Vade tarihi");
    auto* has_due = d->findChild<QCheckBox*>();
    EXPECT_FALSE(due->isEnabled());
    has_due->setChecked(true);
    EXPECT_TRUE(due->isEnabled());
    // The due date starts at today, which is now before the invoice date, so it is pulled forward
    // to the same day.
    invoice_date->setDate(kToday.addDays(5));
    EXPECT_EQ(due->date(), kToday.addDays(5));
    // The invoice date is already four days later than this, yet the due date is not pushed back
    // up: the adjustment happens when the invoice date changes, not when the due date is edited.
    due->setDate(kToday.addDays(1)); // set earlier by hand: it stays
    EXPECT_EQ(due->date(), kToday.addDays(1));
}

TEST_F(InvoiceDialogTest, LinesArePricedHalfUpStepByStep)
{
    struct Case {
        double quantity, price, discount, vat;
        QStringList cells; // Miktar … Satır Toplamı
        QStringList totals;
    };
    // Each amount is rounded to two decimals before the next is worked out. In the first case
    // 0.125 becomes 0.13, its VAT of 0.026 becomes 0.03 and the total is 0.16; rounding only at
    // the end would give 0.15. In the second, half of 10.05 is 5.025, which becomes 5.03; 5.02
    // remains, its VAT of 1.004 becomes 1.00 and the total is 6.02. The last case shows that a
    // price of zero is accepted.
    const Case cases[] = {
        { 1, 0.125, 0, 20, { "1", "ADET", "₺0,1250", "%0,00", "%20,00", "₺0,16" },
            { "₺0,13", "₺0,00", "₺0,03", "₺0,16" } },
        { 1, 10.05, 50, 20, { "1", "ADET", "₺10,0500", "%50,00", "%20,00", "₺6,02" },
            { "₺10,05", "₺5,03", "₺1,00", "₺6,02" } },
        { 1000, 1.5, 10, 10, { "1.000", "ADET", "₺1,5000", "%10,00", "%10,00", "₺1.485,00" },
            { "₺1.500,00", "₺150,00", "₺135,00", "₺1.485,00" } },
        { 2.5, 0, 0, 20, { "2,5", "ADET", "₺0,0000", "%0,00", "%20,00", "₺0,00" },
            { "₺0,00", "₺0,00", "₺0,00", "₺0,00" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells.join(' ').toStdString());
        // A new dialog for each case keeps the table at one line, so the totals below it are that
        // line's amounts.
        auto d = dialog();
        enter_line(*d, 0, 1, c.quantity, c.price, c.discount, c.vat);
        const auto rows = visible_rows(lines(*d));
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows[0].mid(0, 2), (QStringList { "P-1 · Afiş Baskısı", "D2 · Şube" }));
        // The six cells after product and warehouse are quantity, unit, unit price, discount, VAT
        // and line total. The unit price shows four decimals, the line total two.
        EXPECT_EQ(rows[0].mid(2, 6), c.cells);
        EXPECT_EQ(totals(*d), c.totals);
        EXPECT_EQ(captioned<QDoubleSpinBox>(*d, "Miktar *")->value(), 1.0) << "back to 1";
        // After a line is added the quantity starts over, but the discount stays for the next
        // line.
        EXPECT_EQ(captioned<QDoubleSpinBox>(*d, "İndirim %")->value(), c.discount) << "kept";
    }
}

TEST_F(InvoiceDialogTest, AZeroQuantityIsRefusedAndAddsNothing)
{
    auto d = dialog();
    // The field itself lets zero through, so the refusal has to come from the dialog when the line
    // is added.
    enter_line(*d, 0, 0, 0);
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].kind + "|" + boxes.calls()[0].title + "|" + boxes.calls()[0].text,
        QStringLiteral("warning|Fatura|Miktar sıfırdan büyük olmalıdır."));
    EXPECT_EQ(row_count(lines(*d)), 0);
}

TEST_F(InvoiceDialogTest, EachRemoveButtonRemovesItsOwnLine)
{
    auto d = dialog();
    // The quantities 1 to 4 serve as labels for telling the lines apart after the removals.
    enter_line(*d, 0, 0, 1);
    enter_line(*d, 1, 0, 2);
    enter_line(*d, 0, 1, 3);
    enter_line(*d, 1, 1, 4);
    EXPECT_EQ(erp::testing::header_texts(lines(*d)).mid(7), (QStringList { "Satır Toplamı", "" }));
    // Removing row 1 leaves 1, 3, 4, and removing row 1 again leaves 1, 4. A button that kept the
    // row number it was created with would take out the wrong line the second time.
    press_row_button(lines(*d), QStringLiteral("Sil"), 1);
    press_row_button(lines(*d), QStringLiteral("Sil"), 1); // what was the third line
    const auto rows = visible_rows(lines(*d));
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0][2], QStringLiteral("1"));
    EXPECT_EQ(rows[1][2], QStringLiteral("4"));
}

// Enter in a field of the header saves (the entry row's Enter is the line-entry rule's).
TEST_F(InvoiceDialogTest, EnterInAHeaderFieldSavesAndNeverRemovesALine)
{
    auto d = dialog();
    d->show();
    enter_line(*d, 0, 0, 2);
    auto* number = captioned<QLineEdit>(*d, "Fatura No *");
    number->setFocus();
    // Enter in a QDialog clicks a default button, and push buttons in a dialog can take that role
    // by themselves. The refusal message shows that the save button got the key, and the remaining
    // line shows that no remove button did.
    QTest::keyClick(number, Qt::Key_Return);
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls().back().text, QStringLiteral("Fatura numarası zorunludur."));
    EXPECT_EQ(row_count(lines(*d)), 1);
    number->setText(QStringLiteral("SF-9"));
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(InvoiceDialogTest, ACurrencyChangeChangesTheSymbolsOnly)
{
    auto d = dialog();
    enter_line(*d, 0, 0, 2, 12.25);
    captioned<QComboBox>(*d, "Para Birimi *")->setCurrentText(QStringLiteral("EUR"));
    // Two at 12.25 make 24.50, and the product's 10% VAT adds 2.45, giving 26.95. The figures stay
    // as they were in lira, so nothing is converted.
    EXPECT_EQ(visible_rows(lines(*d))[0][7], QStringLiteral("€26,95"));
    EXPECT_EQ(totals(*d), (QStringList { "€24,50", "€0,00", "€2,45", "€26,95" }));
}

// The entry row as the user reads it in a design: at the opening size the chosen product and
// warehouse show their whole names, and down to the smallest size the unit price shows its
// decimals.
TEST_F(InvoiceDialogTest, TheEntryRowShowsWholeNamesAndPrices)
{
    ThemeManager themes(nullptr, QStringLiteral("corporate"));
    InvoiceDialog entry(QStringLiteral("sales"), { samples::party("M-1", "Ayşe Tasarım") },
        { samples::product("URN000001", "Ürün 1", "10", "12500.75", "20") },
        { samples::warehouse("DEPO1", "Merkez Depo") });
    // Compares the drawn width of the text with the width of the line edit inside the spin box,
    // since the box itself is wider by its buttons and frame.
    const auto whole_number = [](QDoubleSpinBox* box) {
        const QLineEdit* text = box->findChild<QLineEdit*>();
        return text->fontMetrics().horizontalAdvance(text->text()) < text->width();
    };
    // The sizes run from larger to smaller on the same dialog, so the second pass also tests
    // shrinking a window that is already laid out.
    for (const QSize size : { QSize(1100, 720), QSize(920, 620) }) {
        SCOPED_TRACE(size.width());
        entry.resize(size);
        entry.show();
        // Field widths are final only once the pending layout events have run.
        erp::testing::settle();
        auto* price = captioned<QDoubleSpinBox>(entry, "Birim Fiyat *");
        EXPECT_EQ(price->text(), QStringLiteral("12.500,7500"));
        EXPECT_TRUE(whole_number(price));
        EXPECT_TRUE(whole_number(captioned<QDoubleSpinBox>(entry, "Miktar *")));
        // Whole names are required at the larger size only; at the smaller one the combo boxes may
        // cut them, while the numbers may not be cut.
        if (size.width() == 1100) {
            EXPECT_TRUE(erp::testing::shows_whole_choice(*captioned<QComboBox>(entry, "Ürün *")));
            EXPECT_TRUE(erp::testing::shows_whole_choice(*captioned<QComboBox>(entry, "Depo *")));
        }
    }
}

TEST_F(InvoiceDialogTest, SavingRefusesWhatIsMissingAndKeepsTheEntries)
{
    auto d = dialog();
    // A number made only of spaces counts as missing.
    captioned<QLineEdit>(*d, "Fatura No *")->setText(QStringLiteral("   "));
    enter_line(*d, 0, 0, 3);
    press(*d, QStringLiteral("Faturayı Kaydet"));
    EXPECT_EQ(boxes.calls().back().text, QStringLiteral("Fatura numarası zorunludur."));
    // The refusal also moves the focus to the field that has to be filled in, and the line already
    // entered is kept.
    EXPECT_EQ(d->focusWidget(), captioned<QLineEdit>(*d, "Fatura No *"));
    EXPECT_EQ(row_count(lines(*d)), 1);
    EXPECT_NE(d->result(), QDialog::Accepted);

    // This dialog has a number but no lines, so the second refusal is reached.
    auto empty = dialog();
    captioned<QLineEdit>(*empty, "Fatura No *")->setText(QStringLiteral("F-1"));
    press(*empty, QStringLiteral("Faturayı Kaydet"));
    EXPECT_EQ(boxes.calls().back().text, QStringLiteral("En az bir ürün satırı eklenmelidir."));
    EXPECT_EQ(empty->result(), QDialog::Rejected);
}

TEST_F(InvoiceDialogTest, TheFormHoldsWhatWasEnteredInOrder)
{
    auto d = dialog("purchase");
    // The second party is the one with USD, which is where the currency of the form comes from.
    captioned<QComboBox>(*d, "Cari Hesap *")->setCurrentIndex(1);
    captioned<QLineEdit>(*d, "Fatura No *")->setText(QStringLiteral("  AF-77  "));
    captioned<QPlainTextEdit>(*d, "Not")->setPlainText(QStringLiteral("  Teslim depoda.  "));
    auto* has_due = d->findChild<QCheckBox*>();
    auto* due = erp::testing::form_field<QDateEdit>(*d, "Vade tarihi");
    has_due->setChecked(true);
    // The date is edited before the box is cleared, which proves that the form goes by the box and
    // not by what the date field still holds.
    due->setDate(kToday.addDays(30));
    has_due->setChecked(false); // changed, then cleared: no due date
    enter_line(*d, 1, 1, 2.5, 3.1234, 12.5, 8);
    // No price or VAT rate is typed for this line. Going back to the first product must replace
    // the typed 3.1234 and 8 with its own purchase price of 7.5 and rate of 10.
    enter_line(*d, 0, 0, 1);
    press(*d, QStringLiteral("Faturayı Kaydet"));
    ASSERT_EQ(d->result(), QDialog::Accepted);
    const InvoiceFormData form = d->data();
    EXPECT_EQ(form.invoice_type, QStringLiteral("purchase"));
    // The spaces around the number and the note are trimmed, while the inner text stays as typed.
    EXPECT_EQ(form.document_no, QStringLiteral("AF-77"));
    EXPECT_EQ(form.invoice_date, kToday);
    EXPECT_FALSE(form.due_date);
    EXPECT_EQ(form.currency, QStringLiteral("USD"));
    EXPECT_EQ(form.notes, QStringLiteral("Teslim depoda."));
    ASSERT_EQ(form.lines.size(), 2U);
    EXPECT_EQ(form.lines[0].quantity, dec("2.5"));
    EXPECT_EQ(form.lines[0].unit_price, dec("3.1234"));
    EXPECT_EQ(form.lines[0].discount_rate, dec("12.5"));
    EXPECT_EQ(form.lines[0].vat_rate, dec("8"));
    EXPECT_EQ(form.lines[1].unit_price, dec("7.5"));
    EXPECT_EQ(form.lines[1].vat_rate, dec("10"));
    // The lines were entered with the second product and warehouse first, so equal identifiers
    // would mean that a choice was not stored with its own line.
    EXPECT_NE(form.lines[0].product_id, form.lines[1].product_id);
    EXPECT_NE(form.lines[0].warehouse_id, form.lines[1].warehouse_id);

    auto with_due = dialog();
    // The box is ticked and the date left alone, so the form takes the starting date, which is
    // today. The untouched note comes back as no value, not as an empty text.
    with_due->findChild<QCheckBox*>()->setChecked(true);
    erp::testing::fill_and_save(*with_due, QStringLiteral("SF-1"));
    ASSERT_EQ(with_due->result(), QDialog::Accepted);
    EXPECT_EQ(with_due->data().due_date, kToday);
    EXPECT_FALSE(with_due->data().notes);
}

TEST(InvoiceDetailDialogTest, ShowsTheStoredInvoice)
{
    // This test has no fixture, so it starts the application itself before it creates a widget.
    erp::testing::ui_app();
    auto details = samples::details();
    // The values removed here must appear as a dash, and the draft status is expected just as it
    // is stored.
    details.invoice.due_date.reset();
    details.notes.reset();
    details.invoice.status = QStringLiteral("draft");
    InvoiceDetailDialog dialog(details);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Satış Faturası - SF-2026-001"));
    EXPECT_EQ(dialog.heading()->text(), QStringLiteral("Satış Faturası · SF-2026-001"));
    // The label texts are gathered without their positions, so the check proves that a value is
    // shown, not where it stands.
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    // The last four amounts fit together: 3750 less 250 is 3500, and 575 of VAT makes 4075.
    for (const char* expected : { "C-SF-2026-001 · Anadolu Yaratıcı Ajans Hizmetleri", "05.03.2026",
             "—", "TRY", "draft", "2", "Not: —", "₺3.750,00", "₺250,00", "₺575,00", "₺4.075,00" }) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    }
    const auto rows = visible_rows(erp::testing::data_table(dialog));
    ASSERT_EQ(rows.size(), 2U);
    // 2.5 at 1000 is 2500; 10% off leaves 2250, and 20% VAT brings the line to 2700.
    EXPECT_EQ(rows[0],
        (QStringList { "1", "STK-1", "Kurumsal Kimlik Tasarım Paketi", "D1 · Merkez Depo", "2,5",
            "ADET", "₺1.000,0000", "%10,00", "%20,00", "₺2.250,00", "₺2.700,00" }));
    // This is one thousand, not one with three decimals: the point groups thousands.
    EXPECT_EQ(rows[1][4], QStringLiteral("1.000"));

    // This sample is left as it comes, so its status, date and note appear where the first dialog
    // had the changed ones.
    InvoiceDetailDialog purchase(samples::details("purchase", "AF-9"));
    EXPECT_EQ(purchase.windowTitle(), QStringLiteral("Alış Faturası - AF-9"));
    QStringList purchase_texts;
    for (QLabel* label : purchase.findChildren<QLabel*>()) {
        purchase_texts.append(label->text());
    }
    EXPECT_TRUE(purchase_texts.contains(QStringLiteral("İşlendi")));
    EXPECT_TRUE(purchase_texts.contains(QStringLiteral("04.04.2026")));
    EXPECT_TRUE(purchase_texts.contains(QStringLiteral("Not: Teslimde ödenecek.")));
}

} // namespace
