// The order dialogs: their fields and starts, the price proposal, the entered lines and their
// totals, the checks before they close, and the detail of a stored order.
#include "presentation/qt/orders/order_detail_dialog.h"
#include "presentation/qt/orders/order_dialog.h"
#include "presentation/qt/orders/receive_order_dialog.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "ui/orders/order_samples.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::testing::dec;
using erp::testing::entry_field;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::press_row_button;
using erp::testing::row_count;
using erp::testing::visible_rows;

// The moment the fixed clock reports. Its time of day differs from noon, so a date stored at 12:00
// can be told from one that simply took the current time.
const QDateTime kNow(QDate(2026, 12, 24), QTime(9, 15));

// Shared setup for the order dialogs: the application, recorded message boxes and a clock that
// stands still. Because the clock is a member, it is in place before a test builds its dialog, and
// the start dates can be compared exactly.
class OrderDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { erp::testing::ui_app(); }

    static QTableView& lines(QWidget& dialog) { return erp::testing::data_table(dialog); }
    // Finds the total by its leading text, since the label is not looked up by a name. If there is
    // no such label the result is empty and the comparison in the test fails.
    static QString total(QWidget& dialog)
    {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text().startsWith(QStringLiteral("Genel Toplam: "))) {
                return label->text();
            }
        }
        return {};
    }

    ScriptedDialogService boxes;
    erp::testing::FixedClock clock { kNow };
};

TEST_F(OrderDialogsTest, TheOrderFormStartsAsUsersExpect)
{
    OrderDialog dialog(QStringLiteral("purchase"), erp::testing::order_parties(),
        erp::testing::order_products());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Yeni Satın Alma Siparişi"));
    EXPECT_EQ(dialog.size(), QSize(980, 720));
    auto* party = form_field<QComboBox>(dialog, "Cari Hesap:");
    // The first party is already selected, so a user who saves at once is not asked for one.
    EXPECT_EQ(party->currentText(), QStringLiteral("T-001 · Karadeniz Ambalaj ve Matbaacılık A.Ş."));
    auto* number = form_field<QLineEdit>(dialog, "Sipariş No:");
    EXPECT_EQ(number->placeholderText(), QStringLiteral("Örn. SAT-2026-0001"));
    EXPECT_EQ(number->maxLength(), 50);
    auto* date = form_field<QDateEdit>(dialog, "Tarih:");
    EXPECT_EQ(date->date(), kNow.date());
    EXPECT_EQ(date->displayFormat(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_TRUE(date->calendarPopup());
    // Seven days after the order date: 24 December becomes 31 December.
    EXPECT_EQ(form_field<QDateEdit>(dialog, "Teslim Tarihi:")->date(), QDate(2026, 12, 31));
    auto* currency = form_field<QComboBox>(dialog, "Para Birimi:");
    QStringList currencies;
    for (int i = 0; i < currency->count(); ++i) {
        currencies << currency->itemText(i);
    }
    EXPECT_EQ(currencies, (QStringList { "TRY", "USD", "EUR", "GBP" }));
    EXPECT_LE(form_field<QPlainTextEdit>(dialog, "Not:")->maximumHeight(), 70);
    auto* quantity = entry_field<QDoubleSpinBox>(dialog, "Miktar:");
    EXPECT_EQ(quantity->decimals(), 4);
    // The smallest step at four decimals, which keeps a quantity of zero from being entered.
    EXPECT_EQ(quantity->minimum(), 0.0001);
    EXPECT_EQ(quantity->maximum(), 999999999);
    EXPECT_EQ(quantity->value(), 1);
    // The last header is empty because that column holds the row's "Sil" button.
    EXPECT_EQ(erp::testing::header_texts(lines(dialog)),
        (QStringList { "Ürün", "Açıklama", "Miktar", "Birim Fiyat", "Tutar", "" }))
        << "what a line carries unseen has no column";
    EXPECT_EQ(total(dialog), QStringLiteral("Genel Toplam: ₺0,00"));
    EXPECT_TRUE(party->hasFocus() || !dialog.isVisible());
}

// The price is proposed when the product changes and depends on the order type. A product without
// a usable price for that type gives 0 instead of an error.
TEST_F(OrderDialogsTest, ThePriceProposedIsThePurchaseOrTheSalesPrice)
{
    struct Case {
        const char* type;
        int product;
        double price;
    };
    const Case cases[] = {
        { "purchase", 0, 120.5 },
        { "sales", 0, 185 },
        { "purchase", 1, 0 }, // an empty extra
        { "purchase", 2, 0.005 },
        { "sales", 2, 0 }, // not a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.product));
        // A new dialog for each case, so no price is left over from the case before.
        OrderDialog dialog(QString::fromLatin1(c.type), erp::testing::order_parties(),
            erp::testing::order_products());
        entry_field<QComboBox>(dialog, "Ürün:")->setCurrentIndex(c.product);
        EXPECT_DOUBLE_EQ(entry_field<QDoubleSpinBox>(dialog, "Birim Fiyat:")->value(), c.price);
    }
    // Splitting at the first bar leaves "2|3" as the sales part. That is not a number, so the
    // proposal is 0 and not 2.
    EXPECT_EQ(OrderDialog::proposed_price(QStringLiteral("1|2|3"), QStringLiteral("sales")), dec("0"))
        << "the sales part is all after the first bar";
}

TEST_F(OrderDialogsTest, LinesShowTheirAmountsAndTheTotalOfTheUnroundedAmounts)
{
    OrderDialog dialog(QStringLiteral("purchase"), erp::testing::order_parties(),
        erp::testing::order_products());
    // At a unit price of 0.005 a line is worth less than one cent, which is what makes rounding
    // visible.
    entry_field<QComboBox>(dialog, "Ürün:")->setCurrentIndex(2); // 0,0050
    press(dialog, "+ Satır Ekle");
    press(dialog, "+ Satır Ekle");
    auto rows = visible_rows(lines(dialog));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList { "ETK-09", "Etiket Rulosu", "1", "₺0,00", "₺0,00", "" }));
    EXPECT_EQ(erp::testing::cell_data(lines(dialog), 0, 4, Qt::TextAlignmentRole).toInt(),
        int(Qt::AlignRight | Qt::AlignVCenter));
    // Each line shows ₺0,00, yet 0.005 + 0.005 gives 0.01. Adding the rounded amounts would have
    // shown zero.
    EXPECT_EQ(total(dialog), QStringLiteral("Genel Toplam: ₺0,01"));

    // The new currency reaches the shown rows with the next change of the lines, not at the moment
    // of selection.
    form_field<QComboBox>(dialog, "Para Birimi:")->setCurrentText(QStringLiteral("USD"));
    EXPECT_EQ(visible_rows(lines(dialog))[0][4], QStringLiteral("₺0,00")) << "no redraw yet";
    // Selecting the product also proposes its purchase price of 120.50, so the test sets only the
    // quantity.
    entry_field<QComboBox>(dialog, "Ürün:")->setCurrentIndex(0);
    entry_field<QDoubleSpinBox>(dialog, "Miktar:")->setValue(2.5);
    press(dialog, "+ Satır Ekle");
    rows = visible_rows(lines(dialog));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(
        rows[2], (QStringList { "KAĞ-A4", "A4 Fotokopi Kağıdı", "2.5", "$120,50", "$301,25", "" }));
    EXPECT_EQ(rows[0][4], QStringLiteral("$0,00"));
    // 2.5 × 120.50 is 301.25, and the two small lines add 0.01. The rows entered earlier now carry
    // the dollar sign as well, without their prices being converted.
    EXPECT_EQ(total(dialog), QStringLiteral("Genel Toplam: $301,26"));

    // The buttons have to follow their rows: after this removal the later lines move up by one,
    // and the next press must act on the new position.
    press_row_button(lines(dialog), "Sil", 0);
    rows = visible_rows(lines(dialog));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], QStringLiteral("KAĞ-A4"));
    press_row_button(lines(dialog), "Sil", 1); // the third line entered, second after the removal
    // The entry row keeps its product, quantity and price after a line is added, so this enters
    // the paper line again without filling anything in.
    press(dialog, "+ Satır Ekle");
    rows = visible_rows(lines(dialog));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], QStringLiteral("ETK-09"));
    EXPECT_EQ(rows[1][0], QStringLiteral("KAĞ-A4"));
    // The command carries the exact values, such as 120.5, and not the formatted texts of the
    // table. It also holds the product id, which the table does not show.
    const auto command = dialog.data();
    ASSERT_EQ(command.lines.size(), 2u);
    EXPECT_FALSE(command.lines[1].product_id.isNull());
    EXPECT_EQ(command.lines[1].description, QStringLiteral("A4 Fotokopi Kağıdı"));
    EXPECT_EQ(command.lines[1].quantity, dec("2.5"));
    EXPECT_EQ(command.lines[1].unit_price, dec("120.5"));
    EXPECT_EQ(command.currency, QStringLiteral("USD"));
}

TEST_F(OrderDialogsTest, SavingNeedsAPartyANumberAndALineInThatOrder)
{
    struct Case {
        bool parties;
        const char* number;
        bool line;
        const char* text; // nullptr: accepted
    };
    // The first case lacks all three and is asked only for the party, so one attempt gives one
    // message. A number made of blanks counts as missing.
    const Case cases[] = {
        { false, "", false, "Cari hesap seçin." },
        { true, "   ", true, "Belge numarası girin." },
        { true, "SA-1", false, "En az bir satır ekleyin." },
        { true, "SA-1", true, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "accepted");
        // Drops the boxes of the previous case, so the count below belongs to this one.
        boxes.clear();
        OrderDialog dialog(QStringLiteral("sales"),
            c.parties ? erp::testing::order_parties() : std::vector<OrderDialog::LookupOption> {},
            erp::testing::order_products());
        // The dialog has to be on screen first; otherwise its visibility could not show that a
        // refused save keeps it open.
        dialog.show();
        form_field<QLineEdit>(dialog, "Sipariş No:")->setText(QString::fromUtf8(c.number));
        if (c.line) {
            press(dialog, "+ Satır Ekle");
        }
        press(dialog, "Kaydet");
        if (c.text) {
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(boxes.calls().size(), 1u);
            EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("warning"));
            EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("Sipariş"));
            EXPECT_EQ(boxes.calls()[0].text, QString::fromUtf8(c.text));
        } else {
            // Reached only when all the checks pass, and then without any box.
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(boxes.calls().empty());
        }
    }
}

// Enter in a field of the form saves (the entry row's Enter is the line-entry rule's).
TEST_F(OrderDialogsTest, EnterInAFormFieldSavesAndNeverRemovesALine)
{
    OrderDialog dialog(QStringLiteral("sales"), erp::testing::order_parties(),
        erp::testing::order_products());
    dialog.show();
    // The line puts a "Sil" button into the dialog. If Enter pressed that button instead of
    // saving, the row count below would fall to 0.
    press(dialog, "+ Satır Ekle");
    auto* number = form_field<QLineEdit>(dialog, "Sipariş No:");
    number->setFocus();
    QTest::keyClick(number, Qt::Key_Return);
    ASSERT_EQ(boxes.calls().size(), 1u);
    // The number is still empty, so this warning is the proof that Enter started a save.
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Belge numarası girin."));
    EXPECT_EQ(row_count(lines(dialog)), 1);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(OrderDialogsTest, WithoutProductsAddingALineDoesNothing)
{
    OrderDialog dialog(QStringLiteral("purchase"), erp::testing::order_parties(), {});
    // With no product to pick there is nothing to enter; the press must leave the table empty.
    press(dialog, "+ Satır Ekle");
    EXPECT_EQ(row_count(lines(dialog)), 0);
    EXPECT_EQ(entry_field<QDoubleSpinBox>(dialog, "Birim Fiyat:")->value(), 0);
}

TEST_F(OrderDialogsTest, TheReceiptFormAndItsCheck)
{
    ReceiveOrderDialog dialog(erp::testing::order_warehouses(), QStringLiteral("Mal Kabul"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Mal Kabul"));
    EXPECT_EQ(dialog.size(), QSize(520, 300));
    EXPECT_EQ(form_field<QComboBox>(dialog, "Depo:")->currentText(), QStringLiteral("D-01 · Merkez Depo"));
    auto* number = form_field<QLineEdit>(dialog, "Belge No:");
    EXPECT_EQ(number->placeholderText(), QStringLiteral("İrsaliye / işlem numarası"));
    EXPECT_EQ(form_field<QDateEdit>(dialog, "Tarih:")->date(), kNow.date());
    EXPECT_LE(form_field<QPlainTextEdit>(dialog, "Açıklama:")->maximumHeight(), 80);
    dialog.show();
    // Blanks are refused like an empty number, although a warehouse is already selected.
    number->setText(QStringLiteral("  "));
    press(dialog, "Kaydet");
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Depo ve belge numarası zorunludur."));
    // The same dialog is used again after the warning, so a refused save must leave it ready for
    // another try.
    number->setText(QStringLiteral("İR-9"));
    press(dialog, "Kaydet");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto command = dialog.data();
    EXPECT_TRUE(command.order_id.isNull()) << "the page names the order";
    // The chosen day is stored at noon, not at the clock's 9:15.
    EXPECT_EQ(command.operation_date, QDateTime(kNow.date(), QTime(12, 0)));
    // The notes hold an empty text and are not absent, even though nothing was typed.
    EXPECT_EQ(command.notes, std::optional<QString>(QString())) << "the text as typed";
}

TEST_F(OrderDialogsTest, TheDetailShowsTheOrderAndItsLines)
{
    // The status and the currency are codes here; the heading must turn them into "Onaylandı" and
    // the euro sign.
    auto order = erp::testing::order_of("SA-2026-0042", "approved", "5170", "EUR");
    OrderDetailDialog dialog(erp::testing::order_details_of(order));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sipariş Detayı · SA-2026-0042"));
    EXPECT_EQ(dialog.size(), QSize(900, 560));
    EXPECT_EQ(dialog.heading()->text(),
        QStringLiteral("T-001 · Karadeniz Ambalaj ve Matbaacılık Sanayi Ticaret A.Ş.\n"
                       "Durum: Onaylandı · Toplam: €5.170,00"));
    auto& table = erp::testing::data_table(dialog);
    EXPECT_EQ(erp::testing::header_texts(table),
        (QStringList { "#", "Ürün", "Açıklama", "Miktar", "Teslim", "Birim Fiyat", "Tutar" }));
    const auto rows = visible_rows(table);
    ASSERT_EQ(rows.size(), 2u);
    // The amount follows the ordered quantity: 40 × 120.50 is 4,820.00. The 12.5 already delivered
    // does not lower it.
    EXPECT_EQ(rows[0], (QStringList { "1", "KAĞ-A4", "A4 Fotokopi Kağıdı", "40", "12.5", "€120,50",
                           "€4.820,00" }));
    EXPECT_EQ(rows[1][1], QString()) << "a line without a product";
    // A line with nothing delivered shows 0 and not an empty cell.
    EXPECT_EQ(rows[1][4], QStringLiteral("0"));
}

} // namespace
