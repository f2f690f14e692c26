// Every central row of "Stok": the request each one sends, the write check that sends nothing
// for a read-only user, and the page over the real client.
#include "presentation/qt/stock/stock_page.h"
#include "remote_rows.h"
#include "support/screen_harness.h"

#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace erp::testing;
using erp::presentation::adapters::PageCallables;
using namespace std::string_literals;

// Pins down what the stock callables send in central mode, then loads the real stock page from an
// overview and a product card. The table goes through the shared CentralRowTest suite, which
// checks each request, the handling of a refusal and the write check. The JSON constants are
// nested, with the product and warehouse inside the overview and the product again inside the
// card, so the ids and quantities in them have to agree.
const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kB = "00000000-0000-0000-0000-00000000000b";
// Has no string copy below, because no JSON answer contains it; it serves as a second id inside
// the commands.
const char* const kC = "00000000-0000-0000-0000-00000000000c";
const std::string sA = kA, sB = kB;

// Its id is the warehouse_id of the balance in kCard.
const std::string kWarehouse = R"({"id": ")" + sB
    + R"(", "code": "D1", "name": "Ana Depo", "address": null, "is_active": true})";
// Quantities come with four decimals and prices with two, which lets the page test see how each is
// shortened for display.
const std::string kProduct = R"({"id": ")" + sA + R"(", "code": "P-1", "name": "Vida",
    "barcode": null, "category_code": "GENEL", "category_name": "Genel", "unit_code": "ADET",
    "unit_name": "Adet", "purchase_price": "1.50", "sales_price": "2.00", "vat_rate": "20.00",
    "minimum_stock": "10.0000", "total_quantity": "25.0000", "is_active": true})";
// The one balance of 25 equals the product's total_quantity, and the movement list is empty.
const std::string kCard = R"({"product": )" + kProduct + R"(, "warehouse_balances": [{"warehouse_id": ")"
    + sB + R"(", "warehouse_code": "D1", "warehouse_name": "Ana Depo", "quantity": "25.0000"}],
    "movements": []})";
const std::string kOverview
    = R"({"products": [)" + kProduct + R"(], "warehouses": [)" + kWarehouse + "]}";

// Local time, so the movement and transfer bodies carry 2025-03-01T09:30:00 with no offset,
// whatever the machine's time zone.
const QDateTime kMorning(QDate(2025, 3, 1), QTime(9, 30), Qt::LocalTime);

std::vector<RemoteRow> stock_rows()
{
    // The same id stands for a warehouse here and for a product below; only the path tells them
    // apart.
    const std::string warehouse = "/v1/inventory/warehouses/"s + kA;
    const std::string product = "/v1/inventory/products/"s + kA;
    // The two delete rows take different answers, an empty body for the warehouse and {} for the
    // product, and both must count as success. Closing names the closed warehouse in the path and
    // the target in the body.
    return {
        { "Overview", [](const PageCallables& p) { p.stock->get_overview(); }, "GET",
            "/v1/inventory/overview", nullptr, kOverview, false },
        { "Units", [](const PageCallables& p) { p.stock->list_units(); }, "GET",
            "/v1/inventory/units", nullptr, R"({"items": []})", false },
        { "Categories", [](const PageCallables& p) { p.stock->list_categories(); }, "GET",
            "/v1/inventory/categories", nullptr, R"({"items": []})", false },
        { "CreateProduct",
            [](const PageCallables& p) {
                // The braces fill the command by position: kB is the category and kC the unit, so
                // a swap would show in the body. The code stays in lower case, and the final false
                // must arrive as is_active.
                p.stock->create_product({ "p-1", "Vida", QStringLiteral("869"), uuid(kB), uuid(kC),
                    dec("1.5"), dec("2"), dec("20"), dec("10"), false });
            },
            "POST", "/v1/inventory/products",
            R"({"code":"p-1","name":"Vida","barcode":"869",)"
            R"("category_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("unit_id":"00000000-0000-0000-0000-00000000000c","purchase_price":"1.5",)"
            R"("sales_price":"2","vat_rate":"20","minimum_stock":"10","is_active":false})",
            kProduct, true },
        { "CreateWarehouse",
            [](const PageCallables& p) { p.stock->create_warehouse({ "d1", "Ana Depo", {}, true }); },
            "POST", "/v1/inventory/warehouses",
            R"({"code":"d1","name":"Ana Depo","address":null,"is_active":true})", kWarehouse,
            true },
        { "CloseWarehouse",
            [](const PageCallables& p) { p.stock->close_warehouse(uuid(kA), uuid(kB)); }, "POST",
            warehouse + "/close", R"({"target_warehouse_id":"00000000-0000-0000-0000-00000000000b"})",
            R"({"transferred_products": 3})", true },
        { "ActivateWarehouse",
            [](const PageCallables& p) { p.stock->activate_warehouse(uuid(kA)); }, "POST",
            warehouse + "/activate", nullptr, kWarehouse, true },
        { "DeleteWarehouse", [](const PageCallables& p) { p.stock->delete_warehouse(uuid(kA)); },
            "DELETE", warehouse, nullptr, "", true },
        { "ProductDetails", [](const PageCallables& p) { p.stock->get_product_details(uuid(kA)); },
            "GET", product, nullptr, kCard, false },
        { "SetProductActive",
            [](const PageCallables& p) { p.stock->set_product_active(uuid(kA), false); }, "PATCH",
            product + "/active", R"({"is_active":false})", kProduct, true },
        { "DeleteProduct", [](const PageCallables& p) { p.stock->delete_product(uuid(kA)); },
            "DELETE", product, nullptr, "{}", true },
        { "Movement",
            [](const PageCallables& p) {
                p.stock->add_movement(uuid(kA),
                    { "outflow", uuid(kB), kMorning, dec("2.5"), dec("1.5"), QStringLiteral("İ-1"),
                        std::nullopt });
            },
            "POST", product + "/movements",
            R"({"warehouse_id":"00000000-0000-0000-0000-00000000000b","movement_type":"outflow",)"
            R"("movement_date":"2025-03-01T09:30:00","quantity":"2.5","unit_cost":"1.5",)"
            R"("document_no":"\u0130-1","description":null})",
            kCard, true },
        { "Transfer",
            [](const PageCallables& p) {
                // Source and target differ so that a swap would fail. A zero cost is still sent,
                // as "0", while the missing document number becomes null.
                p.stock->transfer(uuid(kA),
                    { uuid(kB), uuid(kC), kMorning, dec("5"), dec("0"), std::nullopt,
                        QStringLiteral("aktarma") });
            },
            "POST", product + "/transfers",
            R"({"source_warehouse_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("target_warehouse_id":"00000000-0000-0000-0000-00000000000c",)"
            R"("movement_date":"2025-03-01T09:30:00","quantity":"5","unit_cost":"0",)"
            R"("document_no":null,"description":"aktarma"})",
            kCard, true },
    };
}

// The prefix sets these rows apart from the other areas that instantiate the same suite.
INSTANTIATE_TEST_SUITE_P(Stock, CentralRowTest, ::testing::ValuesIn(stock_rows()), row_name);

// The page over the real client and the recording transport: the overview, then one card read
// per product; a closing whose answer names no count reads 0.
TEST(StockPageCentralTest, TheServersCardsAndBalancesAsTheyCome)
{
    // Comes first because Qt needs its application object before a widget is built.
    ui_app();
    ScriptedDialogService boxes;
    RemoteRows remote;
    // Answers are queued in the order the page reads them, the overview before the card. Another
    // product in kOverview would need another card queued here.
    remote.fake.http->answer(200, QByteArray::fromStdString(kOverview));
    remote.fake.http->answer(200, QByteArray::fromStdString(kCard));
    erp::presentation::StockPage page(*remote.callables.stock);
    settle();
    // Checked before the rows, so a load that ended in a dialog shows up as such.
    EXPECT_TRUE(boxes.calls().empty());
    // One overview plus one card for the single product makes two requests.
    ASSERT_EQ(remote.fake.http->requests.size(), 2u);
    const auto rows = visible_rows(*page.findChild<QTableView*>(QStringLiteral("dataTable")));
    ASSERT_EQ(rows.size(), 1u);
    // The null barcode gives an empty cell, the category joins code and name, and the unit shows
    // its code alone. 25.0000 and 10.0000 lose their zeros, while 1.50 keeps both decimals as
    // ₺1,50.
    EXPECT_EQ(rows[0], (QStringList { "P-1", "Vida", "", "GENEL · Genel", "ADET", "₺1,50", "₺2,00",
                           "25", "10", "Aktif" }));

    // Calls the callable directly instead of through the page, because the table's CloseWarehouse
    // row discards the returned count. With transferred_products absent the call must return 0 and
    // not throw.
    remote.fake.http->answer(200, "{}");
    EXPECT_EQ(remote.callables.stock->close_warehouse(uuid(kA), uuid(kB)), 0);
}

} // namespace
