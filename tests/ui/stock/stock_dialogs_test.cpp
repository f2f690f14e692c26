// The stock dialogs alone: their fields, where they start, what they give back, and what the
// detail dialog shows of a card.
#include "presentation/qt/stock/product_dialog.h"
#include "presentation/qt/stock/stock_detail_dialog.h"
#include "presentation/qt/stock/stock_movement_dialog.h"
#include "presentation/qt/stock/stock_transfer_dialog.h"
#include "presentation/qt/stock/warehouse_dialog.h"
#include "presentation/qt/widgets/quantity_text.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "ui/stock/stock_samples.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using namespace erp::testing;

// Built without a time zone, so it is local time, which the movement test relies on when it checks
// the time spec.
const QDateTime kNow(QDate(2026, 12, 24), QTime(10, 0));

// Gives the entries in combo order, so one comparison with a list covers texts, count and order.
QStringList items(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) {
        texts << box.itemText(i);
    }
    return texts;
}

// findChildren searches the whole widget tree, so form labels, headings and value labels all land
// in one list. The tests ask only whether a text is contained, so the layout may change without
// breaking them.
QStringList labels(QWidget& root)
{
    QStringList texts;
    for (QLabel* label : root.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

// The dialogs are local to each test and are therefore built after SetUp has made the application,
// which Qt needs before any widget. The clock is a member so that it outlives them; their start
// dates are expected to equal kNow.
class StockDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ui_app(); }
    FixedClock clock { kNow };
};

TEST_F(StockDialogTest, TheProductDialogsFieldsAndItsRecord)
{
    // The ids are random, so the expected records below take them from these vectors by index.
    const std::vector<ProductCategorySummary> categories { { QUuid::createUuid(), "GENEL", "Genel" },
        { QUuid::createUuid(), "SARF", "Sarf Malzemesi" } };
    const std::vector<UnitSummary> units { { QUuid::createUuid(), "ADET", "Adet", 0 },
        { QUuid::createUuid(), "M2", "Metrekare", 2 } };
    ProductDialog dialog(categories, units);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Yeni Stok Kartı"));
    EXPECT_TRUE(labels(dialog).contains(QStringLiteral("Yeni Stok Kartı"))) << "the heading";
    EXPECT_EQ(dialog.minimumWidth(), 580);
    EXPECT_EQ(items(*form_field<QComboBox>(dialog, "Kategori *")),
        (QStringList { "GENEL · Genel", "SARF · Sarf Malzemesi" }));
    EXPECT_EQ(items(*form_field<QComboBox>(dialog, "Birim *")),
        (QStringList { "ADET · Adet", "M2 · Metrekare" }));
    auto* code = form_field<QLineEdit>(dialog, "Stok Kodu *");
    EXPECT_EQ(code->placeholderText(), QStringLiteral("Örn. URUN-001"));
    EXPECT_EQ(code->maxLength(), 60);
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Stok Adı *")->maxLength(), 255);
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Barkod")->maxLength(), 80);
    auto* vat = form_field<QDoubleSpinBox>(dialog, "KDV Oranı (%)");
    EXPECT_EQ(vat->maximum(), 100);
    // The spin box clamps to its range: 150 becomes 100 instead of being refused. The rate then
    // goes back to 20 for the record compared below.
    vat->setValue(150);
    EXPECT_EQ(vat->value(), 100);
    vat->setValue(20);
    auto* minimum = form_field<QDoubleSpinBox>(dialog, "Minimum Stok");
    EXPECT_EQ(minimum->decimals(), 4);
    EXPECT_EQ(form_field<QDoubleSpinBox>(dialog, "Alış Fiyatı")->decimals(), 2);
    EXPECT_TRUE(form_field<QCheckBox>(dialog, "Durum")->isChecked());
    EXPECT_EQ(form_field<QCheckBox>(dialog, "Durum")->text(), QStringLiteral("Stok kartı aktif"));

    // The first category and the first unit are chosen from the start, and an empty barcode
    // becomes nullopt while empty code and name stay empty texts. data() returns the record even
    // though the starred code and name are blank.
    EXPECT_EQ(dialog.data(),
        (ProductFormData { "", "", std::nullopt, categories[0].id, units[0].id, dec("0"), dec("0"),
            dec("20"), dec("0"), true }))
        << "VAT 20 untouched";
    // The barcode is trimmed on the way out: two blanks on each side go and "8690001" remains.
    form_field<QLineEdit>(dialog, "Barkod")->setText(QStringLiteral("  8690001  "));
    form_field<QComboBox>(dialog, "Birim *")->setCurrentIndex(1);
    // 0.1 has no exact double, so equality with dec("0.1") needs the price to be rounded to
    // decimal places on its way into the record.
    form_field<QDoubleSpinBox>(dialog, "Satış Fiyatı")->setValue(0.1);
    // The spin box rounds as the value is set, so 0.12345 is already 0.1235 when data() reads it.
    // Rounding the exact decimal half to even, as quantity_text does, would give 0.1234.
    minimum->setValue(0.12345);
    form_field<QCheckBox>(dialog, "Durum")->setChecked(false);
    const ProductFormData form = dialog.data();
    EXPECT_EQ(form.barcode, std::optional<QString>(QStringLiteral("8690001")));
    EXPECT_EQ(form.unit_id, units[1].id);
    EXPECT_EQ(form.sales_price, dec("0.1"));
    EXPECT_EQ(form.minimum_stock, dec("0.1235")) << "the four places the field shows";
    EXPECT_FALSE(form.is_active);
}

TEST_F(StockDialogTest, TheWarehouseDialogsFieldsAndItsRecord)
{
    WarehouseDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Yeni Depo"));
    EXPECT_EQ(dialog.minimumWidth(), 520);
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Depo Kodu *")->maxLength(), 40);
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Depo Adı *")->placeholderText(),
        QStringLiteral("Örn. Şube Deposu"));
    EXPECT_EQ(form_field<QPlainTextEdit>(dialog, "Adres")->maximumHeight(), 90);
    // Code and address are treated differently: " sube " keeps its blanks, while the address loses
    // the blanks in front and the line break at the end.
    form_field<QLineEdit>(dialog, "Depo Kodu *")->setText(QStringLiteral(" sube "));
    form_field<QPlainTextEdit>(dialog, "Adres")->setPlainText(QStringLiteral("  Atatürk Cd. 5\n"));
    EXPECT_EQ(dialog.data(),
        (WarehouseFormData { " sube ", "", QStringLiteral("Atatürk Cd. 5"), true }));
}

// Runs the same checks for both types. The type string decides the title and comes back unchanged
// as the first field of the record.
TEST_F(StockDialogTest, TheMovementDialogByTypeWithTheCardsUnitAndPrice)
{
    auto product = stock_card("URUN-001", "Vinil Folyo", "8");
    // Differs from the sample card's ADET, so finding the field under "Miktar (M2) *" proves that
    // the label takes its unit from the card.
    product.unit_code = QStringLiteral("M2");
    const std::vector<WarehouseSummary> warehouses { depot("ANA", "Ana Depo"), depot("SUBE", "Şube") };
    for (const auto& [type, title] : { std::pair { "inflow", "Stok Girişi" },
             std::pair { "outflow", "Stok Çıkışı" } }) {
        StockMovementDialog dialog(QString::fromLatin1(type), product, warehouses);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(title));
        EXPECT_EQ(dialog.minimumWidth(), 580);
        EXPECT_TRUE(labels(dialog).contains(QStringLiteral("URUN-001 · Vinil Folyo")));
        EXPECT_EQ(items(*form_field<QComboBox>(dialog, "Depo *")),
            (QStringList { "ANA · Ana Depo", "SUBE · Şube" }));
        auto* quantity = form_field<QDoubleSpinBox>(dialog, "Miktar (M2) *");
        // With a minimum of 0.0001 the field cannot hold zero, and it also starts there, which is
        // why the record below expects dec("0.0001").
        EXPECT_EQ(quantity->minimum(), 0.0001);
        EXPECT_EQ(form_field<QLineEdit>(dialog, "Belge No")->maxLength(), 80);
        EXPECT_EQ(form_field<QLineEdit>(dialog, "Belge No")->placeholderText(),
            QStringLiteral("İrsaliye / fiş / belge numarası"));
        EXPECT_EQ(form_field<QDateTimeEdit>(dialog, "Tarih / Saat *")->displayFormat(),
            QStringLiteral("dd.MM.yyyy HH:mm"));
        const StockMovementFormData form = dialog.data();
        EXPECT_EQ(form, (StockMovementFormData { QString::fromLatin1(type), warehouses[0].id, kNow,
                            dec("0.0001"), dec("12.5"), std::nullopt, std::nullopt }))
            << "the start values; the cost is the purchase price for an exit too";
        // QDateTime equality compares moments, so a UTC value for the same instant would pass the
        // record check above. The time spec is therefore checked by itself.
        EXPECT_EQ(form.movement_date.timeSpec(), Qt::LocalTime);
    }
}

// Source and target both start from the same list, but the target starts one row further on: ANA
// to SUBE. All three warehouses stay in the target list, so the source can still be picked there.
TEST_F(StockDialogTest, TheTransferDialogProposesTwoDifferentWarehouses)
{
    const auto product = stock_card("URUN-001", "Vinil Folyo", "8");
    const std::vector<WarehouseSummary> warehouses { depot("ANA", "Ana Depo"),
        depot("SUBE", "Şube"), depot("UCUNCU", "Üçüncü") };
    StockTransferDialog dialog(product, warehouses);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Depolar Arası Transfer"));
    EXPECT_EQ(dialog.minimumWidth(), 600);
    EXPECT_EQ(items(*form_field<QComboBox>(dialog, "Hedef Depo *")).size(), 3);
    EXPECT_EQ(form_field<QLineEdit>(dialog, "Belge No")->placeholderText(),
        QStringLiteral("Transfer belge numarası"));
    // A document number of blanks only becomes nullopt, whereas the description is trimmed and
    // kept. A unit cost of 0 is a valid entry and stays dec("0").
    form_field<QLineEdit>(dialog, "Belge No")->setText(QStringLiteral("  "));
    form_field<QPlainTextEdit>(dialog, "Açıklama")->setPlainText(QStringLiteral(" Raf düzeni "));
    form_field<QDoubleSpinBox>(dialog, "Birim Maliyet")->setValue(0);
    EXPECT_EQ(dialog.data(),
        (StockTransferFormData { warehouses[0].id, warehouses[1].id, kNow, dec("0.0001"), dec("0"),
            std::nullopt, QStringLiteral("Raf düzeni") }));
    // data() hands back the same warehouse as source and target without complaint; the dialog's
    // record is not proof that the two differ.
    form_field<QComboBox>(dialog, "Hedef Depo *")->setCurrentIndex(0);
    EXPECT_EQ(dialog.data().target_warehouse_id, warehouses[0].id) << "the area refuses it";
}

// Builds one card with two balances and three ledger rows, then reads the dialog as a user would
// see it: labels, tab titles and the table cells as text.
TEST_F(StockDialogTest, TheDetailDialogShowsTheCardItsBalancesAndItsLedger)
{
    ProductDetails details;
    details.product = stock_card("URUN-001", "Vinil Folyo", "1234.5", "10", false);
    const auto main = depot("ANA", "Ana Depo");
    details.warehouse_balances = { { main.id, "ANA", "Ana Depo", dec("1234.5") },
        { QUuid::createUuid(), "SUBE", "Şube", dec("0") } };
    StockMovementRow in;
    // Stored in UTC but shown in local time. The expected text is converted the same way further
    // down, so the test passes in any time zone.
    in.movement_date = QDateTime(QDate(2026, 12, 1), QTime(7, 0), QTimeZone::utc());
    in.movement_type = QStringLiteral("transfer_in");
    in.warehouse_code = QStringLiteral("ANA");
    in.warehouse_name = QStringLiteral("Ana Depo");
    in.counter_warehouse_name = QStringLiteral("Şube");
    in.description = QStringLiteral("Şube → Ana Depo stok transferi");
    in.actor_name = QStringLiteral("Ayşe Yılmaz");
    in.quantity_in = dec("2");
    in.running_quantity = dec("1234.5");
    in.unit_cost = dec("12.5");
    // Each row copies the one before and changes only what matters, so warehouse, date,
    // description and cost carry over. The receipt thus keeps the invoice's party name after its
    // code is removed.
    StockMovementRow invoice = in;
    invoice.movement_type = QStringLiteral("sales_invoice");
    invoice.counter_warehouse_name = std::nullopt;
    invoice.party_code = QStringLiteral("C-001");
    invoice.party_name = QStringLiteral("Anadolu Reklam");
    invoice.quantity_in = dec("0");
    invoice.quantity_out = dec("1");
    StockMovementRow receipt = invoice;
    // This type has no Turkish text in the dialog, so its raw name is expected in the ledger,
    // where the other two types are translated.
    receipt.movement_type = QStringLiteral("purchase_order_in");
    receipt.party_code = std::nullopt;
    details.movements = { in, invoice, receipt };

    StockDetailDialog dialog(details);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Stok Kartı — URUN-001"));
    EXPECT_EQ(dialog.size(), QSize(1120, 720));
    EXPECT_EQ(dialog.heading()->text(), QStringLiteral("URUN-001 · Vinil Folyo"));
    const QStringList shown = labels(dialog);
    for (const char* text : { "1.234,5 ADET", "10 ADET", "₺12,50", "₺1.234,50", "Pasif", "—",
             "GENEL · Genel", "ADET · Adet", "%20,00" }) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    }
    QTabWidget* tabs = dialog.tabs();
    // Stops the test here if a tab is missing, since widget(1) and widget(2) would then give null
    // pointers to the checks below.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Genel Bilgiler"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Depo Bakiyeleri"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Stok Ekstresi"));
    auto* balances = qobject_cast<QTableView*>(tabs->widget(1));
    // The unit follows the quantity in each balance, and a warehouse holding nothing is still
    // listed, as "0 ADET".
    EXPECT_EQ(visible_rows(*balances),
        (std::vector<QStringList> { { "ANA", "Ana Depo", "1.234,5 ADET" }, { "SUBE", "Şube", "0 ADET" } }));
    auto* ledger = qobject_cast<QTableView*>(tabs->widget(2));
    const auto rows = visible_rows(*ledger);
    ASSERT_EQ(rows.size(), 3U);
    const QString when = in.movement_date.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    // Missing texts give empty cells, but a zero quantity is written as "0": this row has 2 in, 0
    // out and 1.234,5 as the running stock. Quantities stand here without a unit, unlike in the
    // balances tab.
    EXPECT_EQ(rows[0], (QStringList { when, "Transfer Giriş", "ANA · Ana Depo", "Şube", "", "",
                           "Şube → Ana Depo stok transferi", "Ayşe Yılmaz", "2", "0", "1.234,5",
                           "₺12,50" }));
    EXPECT_EQ(rows[1][1], QStringLiteral("Satış Faturası Çıkış"));
    EXPECT_EQ(rows[1][4], QStringLiteral("C-001 · Anadolu Reklam"));
    EXPECT_EQ(rows[2][1], QStringLiteral("purchase_order_in"));
    EXPECT_EQ(rows[2][4], QStringLiteral("Anadolu Reklam")) << "the name without a code";
    // Column 8 is the incoming quantity, the "2" of the first row. The alignment arrives as a
    // variant, so both sides are compared as int.
    EXPECT_EQ(erp::testing::cell_data(*ledger, 0, 8, Qt::TextAlignmentRole).toInt(),
        int(Qt::AlignRight | Qt::AlignVCenter));
}

// Needs no fixture, as quantity_text turns a decimal into text without any widget.
TEST(StockTextsTest, QuantitiesInTheTurkishLayout)
{
    // At most four decimals are shown, trailing zeros are dropped, and a tie goes to the even
    // digit. 0.00005 lies halfway between 0.0000 and 0.0001 and becomes 0; 0.00015 lies halfway
    // between 0.0001 and 0.0002 and becomes 0,0002. Rounding halves up would turn the first into
    // 0,0001.
    const std::pair<const char*, const char*> cases[] = { { "1234.5", "1.234,5" },
        { "1000", "1.000" }, { "0", "0" }, { "0.0001", "0,0001" }, { "-2.5", "-2,5" },
        { "0.00005", "0" }, { "0.00015", "0,0002" }, { "1234567.125", "1.234.567,125" } };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(quantity_text(dec(value)), QString::fromUtf8(text)) << value;
    }
}

} // namespace
