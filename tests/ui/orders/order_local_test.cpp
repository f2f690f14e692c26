// The order pages over the real local adapters and a test database: a purchase order from the
// dialog to its receipt into stock, a sales order refused for the stock of the chosen
// warehouse, the numbers that live in storage, and offers made into orders. Skipped when no
// test server is given.
#include "application/inventory/inventory_service.h"
#include "infrastructure/repositories/inventory_repository.h"
#include "presentation/qt/adapters/order_local.h"
#include "presentation/qt/orders/order_dialog.h"
#include "presentation/qt/orders/order_page.h"
#include "presentation/qt/orders/receive_order_dialog.h"
#include "presentation/qt/orders/sales_page.h"
#include "support/area_fixtures.h"
#include "support/form_field.h"
#include "support/local_round_trip.h"
#include "support/refusals.h"
#include "ui/orders/order_samples.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::application::inventory::InventoryService;
using erp::infrastructure::database::Session;
using erp::infrastructure::repositories::SqlInventoryRepository;
using erp::testing::dec;
using erp::testing::entry_field;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::settle;
using erp::testing::visible_rows;

// Runs the order pages and their callables against stored data. The static helpers put products
// and warehouses straight into the database, while the dialog helpers only queue an answer in
// `answers` for a dialog that is not open yet. A test therefore stores its records, builds the
// page, queues the answers, and only then presses the button that opens the dialog. Messages are
// read back through `shown()` and rows through the page's table.
class OrderLocalTest : public erp::testing::LocalRoundTrip {
protected:
    // Runs `action` with an InventoryService that lives only inside this call, on a session lent
    // by the database. The `auto` return type hands the result back by value, so an action should
    // return data and not something pointing into the service.
    template <typename Action> static auto stock(Action&& action)
    {
        return fixture().database->run([&](Session& session) {
            SqlInventoryRepository repository(session);
            InventoryService service(repository, fixture().company, user_);
            return action(service);
        });
    }

    // A product of the test's own with the prices 12,5 and 20.
    static erp::application::common::LookupOption new_product(const QString& code)
    {
        // The category and unit ids a product needs come from the seeded stock.
        const auto defaults = erp::testing::seeded_stock(*fixture().database, fixture().company, user_);
        const auto product = stock([&](InventoryService& service) {
            return service.create_product({ .code = code,
                .name = QStringLiteral("Kraft Zarf ") + code,
                .category_id = defaults.category,
                .unit_id = defaults.unit,
                .purchase_price = dec("12.5"),
                .sales_price = dec("20"),
                .vat_rate = dec("20"),
                .minimum_stock = dec("0") });
        });
        // The id finds the product in the dialog's combo box, and the name is needed later because
        // the stock refusal quotes it.
        return { product.id, product.code, product.name, {} };
    }
    static QUuid new_warehouse(const QString& code)
    {
        return stock([&](InventoryService& service) {
            return service.create_warehouse({ .code = code, .name = QStringLiteral("Depo ") + code })
                .id;
        });
    }

    // The row of the order numbered `number`, -1 when none.
    static int row_of(const QTableView& table, const QString& number)
    {
        for (int row = 0; row < erp::testing::row_count(table); ++row) {
            // Column 1 is the order number. The comparison is exact, so callers pass the stored
            // form "SA-RT-1", not the typed " sa-rt-1 ".
            if (erp::testing::cell(table, row, 1) == number) {
                return row;
            }
        }
        return -1;
    }

    // The answer that enters one line of `quantity` of `product` for `party` as `number`.
    void order_through_dialog(const QUuid& party, const QUuid& product, const QString& number,
        double quantity)
    {
        // Captured by value because the answer runs after this helper has returned, when the
        // references it was given may be gone.
        answers.answer_as<OrderDialog>([=](OrderDialog& dialog) {
            auto* parties = form_field<QComboBox>(dialog, "Cari Hesap:");
            // `findData` gives -1 for an id the combo box does not hold, which would clear the
            // choice, so the party must be stored before the dialog gets its list.
            parties->setCurrentIndex(parties->findData(party));
            form_field<QLineEdit>(dialog, "Sipariş No:")->setText(number);
            auto* products = entry_field<QComboBox>(dialog, "Ürün:");
            products->setCurrentIndex(products->findData(product));
            // Product and quantity have to be set before the line is added. No price is entered,
            // so the line takes the one the dialog proposes.
            entry_field<QDoubleSpinBox>(dialog, "Miktar:")->setValue(quantity);
            press(dialog, "+ Satır Ekle");
            press(dialog, "Kaydet");
        });
    }
    void receipt_through_dialog(const QUuid& warehouse, const QString& number)
    {
        // Serves both directions: the purchase page opens this dialog to receive goods, the sales
        // page to dispatch them.
        answers.answer_as<ReceiveOrderDialog>([=](ReceiveOrderDialog& dialog) {
            auto* warehouses = form_field<QComboBox>(dialog, "Depo:");
            warehouses->setCurrentIndex(warehouses->findData(warehouse));
            form_field<QLineEdit>(dialog, "Belge No:")->setText(number);
            press(dialog, "Kaydet");
        });
    }
};

// The two halves depend on each other: the receipt puts 5 into RT-1, and that is the stock the
// sale of 8 is measured against.
TEST_F(OrderLocalTest, APurchaseIntoStockAndASaleRefusedForTheWarehousesStock)
{
    const auto supplier = erp::testing::new_party_card(
        *fixture().database, fixture().company, user_, "supplier");
    const auto customer = erp::testing::new_party_card(
        *fixture().database, fixture().company, user_, "customer");
    const auto product = new_product(QStringLiteral("ZRF-1"));
    const QUuid warehouse = new_warehouse(QStringLiteral("RT-1"));
    const QUuid other_warehouse = new_warehouse(QStringLiteral("RT-2"));

    OrderPage purchases(QStringLiteral("purchase"),
        adapters::order_local_callables(local(), QStringLiteral("purchase")));
    settle();
    auto& table = *purchases.findChild<QTableView*>(QStringLiteral("dataTable"));
    // Spaces and lower case are typed on purpose, to show that the stored number differs from the
    // entry.
    order_through_dialog(supplier.id, product.id, QStringLiteral(" sa-rt-1 "), 5);
    press(purchases, "+ Yeni Sipariş");
    EXPECT_EQ(shown(), QStringList { "information|Sipariş|Sipariş başarıyla oluşturuldu." });
    int row = row_of(table, QStringLiteral("SA-RT-1"));
    ASSERT_GE(row, 0) << "trimmed and upper-cased by the back office";
    // 5 × 12,50 = 62,50; the product's VAT rate of 20 is not added here.
    EXPECT_EQ(visible_rows(table)[static_cast<std::size_t>(row)][5], QStringLiteral("₺62,50"))
        << "5 at the purchase price";
    EXPECT_EQ(erp::testing::cell(table, row, 6), QStringLiteral("Taslak"));

    select_row(table, row);
    press(purchases, "Onayla");
    // The row is looked up and selected afresh after the approval, so the test does not rely on
    // the order keeping its place in the table.
    row = row_of(table, QStringLiteral("SA-RT-1"));
    select_row(table, row);
    receipt_through_dialog(warehouse, QStringLiteral("irs-1"));
    press(purchases, "Mal Kabul");
    // Only the receipt's message is expected: the one about the new order was already taken by the
    // earlier `shown()`.
    EXPECT_EQ(shown(), QStringList { "information|Sipariş|Mal kabul tamamlandı." });
    EXPECT_EQ(erp::testing::cell(table, row_of(table, QStringLiteral("SA-RT-1")), 6),
        QStringLiteral("Tamamlandı"));

    // Five in the first warehouse, none in the second: eight cannot leave either.
    SalesPage sales(adapters::sales_local_callables(local()));
    settle();
    auto& sales_table = *sales.findChild<QTableView*>(QStringLiteral("dataTable"));
    // More than the 5 in stock, yet the order can be entered and approved; stock is checked only
    // at the dispatch.
    order_through_dialog(customer.id, product.id, QStringLiteral("SS-RT-1"), 8);
    press(sales, "+ Yeni Sipariş");
    EXPECT_EQ(shown(), QStringList { "information|Sipariş|Sipariş başarıyla oluşturuldu." });
    select_row(sales_table, row_of(sales_table, QStringLiteral("SS-RT-1")));
    press(sales, "Onayla");
    select_row(sales_table, row_of(sales_table, QStringLiteral("SS-RT-1")));
    // Three answers for one press: each refusal brings the dialog back, first for RT-1, then for
    // RT-2, and the cancel finally leaves it.
    receipt_through_dialog(warehouse, QStringLiteral("SEV-1"));
    receipt_through_dialog(other_warehouse, QStringLiteral("SEV-1"));
    answers.cancel();
    press(sales, "Sevk Et");
    // The quantity named is that of the chosen warehouse: the 5 in RT-1 do not count for RT-2.
    EXPECT_EQ(shown(),
        (QStringList {
            "warning|Sipariş|'" + product.name + "' için depo stoğu yetersiz. Mevcut: 5 ADET",
            "warning|Sipariş|'" + product.name + "' için depo stoğu yetersiz. Mevcut: 0 ADET" }));
    EXPECT_EQ(erp::testing::cell(sales_table, row_of(sales_table, QStringLiteral("SS-RT-1")), 6),
        QStringLiteral("Onaylandı")) << "nothing dispatched";

    // A number used before is the storage's rule, said in the area's words.
    const auto callables = adapters::order_local_callables(local(), QStringLiteral("purchase"));
    // Called without a page, so the refusal is seen as the exception itself and not as a message
    // box.
    EXPECT_EQ(erp::testing::refusal_of([&] {
        callables.create_order({ "purchase", supplier.id, "SA-RT-1", QDate(2026, 12, 1),
            std::nullopt, "TRY", std::nullopt, { { product.id, "Zarf", dec("1"), dec("1") } } });
    }),
        erp::testing::rule("Bu sipariş numarası daha önce kullanılmış."));
}

TEST_F(OrderLocalTest, AnOfferBecomesASalesOrderUnderANumberNotUsedBefore)
{
    const auto customer = erp::testing::new_party_card(
        *fixture().database, fixture().company, user_, "customer");
    const auto product = new_product(QStringLiteral("ZRF-2"));
    const auto sales = adapters::sales_local_callables(local());
    const auto offer = sales.create_offer({ customer.id, "TK-RT-1", QDate(2026, 12, 1),
        QDate(2026, 12, 15), "TRY", std::nullopt, { { product.id, "Zarf", dec("3"), dec("20") } } });
    // Date, quantity and price differ from the first offer; the repeated number alone is enough
    // for the refusal.
    EXPECT_EQ(erp::testing::refusal_of([&] {
        sales.create_offer({ customer.id, "TK-RT-1", QDate(2026, 12, 1), std::nullopt, "TRY",
            std::nullopt, { { product.id, "Zarf", dec("1"), dec("1") } } });
    }),
        erp::testing::rule("Bu teklif numarası daha önce kullanılmış."));

    // Takes SS-RT-9 with an ordinary sales order, so the conversion below collides with a number
    // that no offer ever used.
    sales.orders.create_order({ "sales", customer.id, "SS-RT-9", QDate(2026, 12, 1), std::nullopt,
        "TRY", std::nullopt, { { product.id, "Zarf", dec("1"), dec("1") } } });
    EXPECT_EQ(erp::testing::refusal_of([&] { sales.convert_offer(offer.id, QStringLiteral("SS-RT-9")); }),
        erp::testing::rule("Bu satış siparişi numarası daha önce kullanılmış."));
    // The same offer again: the refused conversion has not used it up. The number is typed in
    // lower case and stored in upper case.
    const auto order = sales.convert_offer(offer.id, QStringLiteral("ss-rt-10"));
    EXPECT_EQ(order.order.document_no, QStringLiteral("SS-RT-10"));
    // 3 × 20 = 60.00, carried over from the offer's line.
    EXPECT_EQ(order.order.grand_total, dec("60.00"));
    bool converted = false;
    // Looks for this one offer by id, so other offers in the database do not disturb the result.
    for (const auto& listed : sales.list_offers()) {
        converted = converted || (listed.id == offer.id && listed.status == QLatin1String("converted"));
    }
    EXPECT_TRUE(converted);
}

TEST_F(OrderLocalTest, AReadOnlyUserIsRefusedBeforeAnythingIsStored)
{
    const auto supplier = erp::testing::new_party_card(
        *fixture().database, fixture().company, user_, "supplier");
    const auto product = new_product(QStringLiteral("ZRF-3"));
    // Set once the supplier and the product are stored and before the callables are built, so only
    // the order entry runs as read-only.
    read_only_ = true;
    OrderPage page(QStringLiteral("purchase"),
        adapters::order_local_callables(local(), QStringLiteral("purchase")));
    settle();
    // Compared with the count after the attempt instead of with a fixed number, so orders already
    // in the database do not matter.
    const int before = erp::testing::row_count(*page.findChild<QTableView*>(QStringLiteral("dataTable")));
    order_through_dialog(supplier.id, product.id, QStringLiteral("SA-RO-1"), 1);
    // Ends the dialog that comes back after the refusal.
    answers.cancel();
    press(page, "+ Yeni Sipariş");
    EXPECT_EQ(shown(),
        QStringList { "warning|Sipariş|Görüntüleyici rolünde bu işlem kullanılamaz." });
    EXPECT_EQ(erp::testing::row_count(*page.findChild<QTableView*>(QStringLiteral("dataTable"))), before);
}

} // namespace
