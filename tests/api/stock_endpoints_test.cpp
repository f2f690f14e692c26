#include "endpoint_cases.h"

#include <gtest/gtest.h>
#include <string>

namespace erp::testing {
namespace {

using namespace infrastructure::api;

const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kB = "00000000-0000-0000-0000-00000000000b";
const char* const kC = "00000000-0000-0000-0000-00000000000c";
const std::string sA = kA, sB = kB;

const std::string kWarehouse = R"({"id": ")" + sB
    + R"(", "code": "D1", "name": "Ana Depo", "address": 12, "is_active": true})";
const std::string kProduct = R"({"id": ")" + sA + R"(", "code": "P-1", "name": "Vida",
    "barcode": null, "category_code": "GENEL", "category_name": "Genel", "unit_code": "ADET",
    "unit_name": "Adet", "purchase_price": "1.50", "sales_price": "2.00", "vat_rate": "20.00",
    "minimum_stock": "10.0000", "total_quantity": "25.0000", "is_active": true})";
const std::string kBalance = R"({"warehouse_id": ")" + sB
    + R"(", "warehouse_code": "D1", "warehouse_name": "Ana Depo", "quantity": "25.0000"})";
const std::string kMovement = R"({"id": ")" + sB + R"(", "movement_date": "2025-03-01T06:30:00Z",
    "movement_type": "inflow", "warehouse_code": "D1", "warehouse_name": "Ana Depo",
    "counter_warehouse_name": null, "party_code": null, "party_name": null, "document_no": 123,
    "description": "Giriş", "actor_name": "Ayşe", "quantity_in": "25.0000",
    "quantity_out": "0.0000", "running_quantity": "25.0000", "unit_cost": "1.50"})";
const std::string kCard = R"({"product": )" + kProduct + R"(, "warehouse_balances": [)" + kBalance
    + R"(], "movements": [)" + kMovement + "]}";
const std::string kCardWithoutUnitCode = [] {
    std::string card = kCard;
    card.replace(card.find(R"("unit_code": "ADET",)"), 20, "");
    return card;
}();
const std::string kOverview
    = R"({"products": [)" + kProduct + R"(], "warehouses": [)" + kWarehouse + "]}";

std::vector<EndpointCase> stock_cases()
{
    using namespace std::string_literals;
    static const std::string warehouse = "/v1/inventory/warehouses/"s + kA;
    static const std::string product = "/v1/inventory/products/"s + kA;
    static const std::string paths[] = { warehouse + "/close", warehouse + "/activate",
        product + "/active", product + "/movements", product + "/transfers" };
    const QDateTime morning(QDate(2025, 3, 1), QTime(9, 30), Qt::LocalTime);
    return {
        { "Overview", [](ErpApiClient& c) { c.inventory_overview(); }, "GET",
            "/v1/inventory/overview", nullptr, kOverview.c_str(), R"({"products": [1]})",
            "Merkezi ERP stok özeti geçersiz." },
        { "Units", [](ErpApiClient& c) { c.list_inventory_units(); }, "GET", "/v1/inventory/units",
            nullptr,
            R"({"items": [{"id": ")"
            "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab"
            R"(",
                "code": "ADET", "name": "Adet", "precision": 0}]})",
            R"({"items": [{"id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab", "code": "ADET",
                "name": "Adet", "precision": "iki"}]})",
            "Merkezi ERP birim listesi geçersiz." },
        { "Categories", [](ErpApiClient& c) { c.list_inventory_categories(); }, "GET",
            "/v1/inventory/categories", nullptr, R"({"items": []})", "{}",
            "Merkezi ERP stok kategori listesi geçersiz." },
        { "CreateWarehouse",
            [](ErpApiClient& c) {
                c.create_inventory_warehouse({ "D1", "Ana Depo", {}, true });
            },
            "POST", "/v1/inventory/warehouses",
            R"({"code":"D1","name":"Ana Depo","address":null,"is_active":true})",
            kWarehouse.c_str(),
            R"({"id": ")"
            "00000000-0000-0000-0000-00000000000b"
            R"("})",
            "Merkezi ERP depo yanıtı geçersiz." },
        { "CloseWarehouse",
            [](ErpApiClient& c) { c.close_inventory_warehouse(uuid(kA), uuid(kB)); }, "POST",
            paths[0].c_str(), R"({"target_warehouse_id":"00000000-0000-0000-0000-00000000000b"})",
            R"({"transferred_products": 3})", R"({"transferred_products": "üç"})",
            "Merkezi ERP depo yanıtı geçersiz." },
        { "ActivateWarehouse", [](ErpApiClient& c) { c.activate_inventory_warehouse(uuid(kA)); },
            "POST", paths[1].c_str(), nullptr, kWarehouse.c_str(), "{}",
            "Merkezi ERP depo yanıtı geçersiz." },
        { "DeleteWarehouse", [](ErpApiClient& c) { c.delete_inventory_warehouse(uuid(kA)); },
            "DELETE", warehouse.c_str(), nullptr, "", nullptr, nullptr },
        { "CreateProduct",
            [](ErpApiClient& c) {
                c.create_inventory_product({ "P-1", "Vida", QStringLiteral("869"), uuid(kB),
                    uuid(kC), dec("1.50"), dec("2.00"), dec("20"), dec("10.0000"), false });
            },
            "POST", "/v1/inventory/products",
            R"({"code":"P-1","name":"Vida","barcode":"869",)"
            R"("category_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("unit_id":"00000000-0000-0000-0000-00000000000c","purchase_price":"1.50",)"
            R"("sales_price":"2.00","vat_rate":"20","minimum_stock":"10.0000","is_active":false})",
            kProduct.c_str(), kWarehouse.c_str(), "Merkezi ERP stok kartı yanıtı geçersiz." },
        { "ProductDetails", [](ErpApiClient& c) { c.inventory_product_details(uuid(kA)); }, "GET",
            product.c_str(), nullptr, kCard.c_str(), kCardWithoutUnitCode.c_str(),
            "Merkezi ERP stok detayı geçersiz." },
        { "SetProductActive",
            [](ErpApiClient& c) { c.set_inventory_product_active(uuid(kA), false); }, "PATCH",
            paths[2].c_str(), R"({"is_active":false})", kProduct.c_str(), "{}",
            "Merkezi ERP stok kartı yanıtı geçersiz." },
        { "DeleteProduct", [](ErpApiClient& c) { c.delete_inventory_product(uuid(kA)); }, "DELETE",
            product.c_str(), nullptr, "{}", nullptr, nullptr },
        { "Movement",
            [morning](ErpApiClient& c) {
                c.create_inventory_movement({ uuid(kA), uuid(kB), "inflow", morning, dec("25.0000"),
                    dec("1.50"), QStringLiteral("İ-1"), std::nullopt });
            },
            "POST", paths[3].c_str(),
            R"({"warehouse_id":"00000000-0000-0000-0000-00000000000b","movement_type":"inflow",)"
            R"("movement_date":"2025-03-01T09:30:00","quantity":"25.0000","unit_cost":"1.50",)"
            R"("document_no":"\u0130-1","description":null})",
            kCard.c_str(), kCardWithoutUnitCode.c_str(), "Merkezi ERP stok hareketi geçersiz." },
        { "Transfer",
            [morning](ErpApiClient& c) {
                c.create_inventory_transfer({ uuid(kA), uuid(kB), uuid(kC), morning, dec("5"),
                    dec("0"), std::nullopt, QStringLiteral("aktarma") });
            },
            "POST", paths[4].c_str(),
            R"({"source_warehouse_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("target_warehouse_id":"00000000-0000-0000-0000-00000000000c",)"
            R"("movement_date":"2025-03-01T09:30:00","quantity":"5","unit_cost":"0",)"
            R"("document_no":null,"description":"aktarma"})",
            kCard.c_str(), kCardWithoutUnitCode.c_str(), "Merkezi ERP stok transferi geçersiz." },
        { "OrderParties", [](ErpApiClient& c) { c.list_order_parties(QStringLiteral("a b&c#d")); },
            "GET", "/v1/orders/parties?kind=a%20b%26c%23d", nullptr, R"({"items": []})",
            R"({"items": [{"id": "x"}]})", "Merkezi ERP sipariş cari listesi geçersiz." },
        { "OrderProducts", [](ErpApiClient& c) { c.list_order_products(); }, "GET",
            "/v1/orders/products", nullptr, R"({"items": []})", "{}",
            "Merkezi ERP sipariş ürün listesi geçersiz." },
        { "OrderWarehouses", [](ErpApiClient& c) { c.list_order_warehouses(); }, "GET",
            "/v1/orders/warehouses", nullptr, R"({"items": []})", R"({"items": [1]})",
            "Merkezi ERP sipariş depo listesi geçersiz." },
    };
}

class StockEndpoints : public ::testing::TestWithParam<EndpointCase> { };

TEST_P(StockEndpoints, SendAndRead)
{
    check_endpoint(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, StockEndpoints, ::testing::ValuesIn(stock_cases()),
    [](const auto& info) { return std::string(info.param.name); });

template <typename Call> auto answered(const std::string& answer, Call&& call)
{
    EndpointClient fake;
    fake.http->answer(200, QByteArray::fromStdString(answer));
    return call(fake.client);
}

const inventory::ProductSummary kProductRecord { uuid(kA), "P-1", "Vida", std::nullopt, "GENEL",
    "Genel", "ADET", "Adet", dec("1.50"), dec("2.00"), dec("20.00"), dec("10.0000"), dec("25.0000"),
    true };

TEST(StockEndpointAnswers, CardOverviewAndCounts)
{
    // A document number that is a number reads as its text.
    const inventory::StockMovementRow movement { uuid(kB),
        QDateTime(QDate(2025, 3, 1), QTime(6, 30), Qt::UTC), "inflow", "D1", "Ana Depo",
        std::nullopt, std::nullopt, std::nullopt, QStringLiteral("123"), QStringLiteral("Giriş"),
        QStringLiteral("Ayşe"), dec("25.0000"), dec("0.0000"), dec("25.0000"), dec("1.50") };
    const inventory::ProductDetails card { kProductRecord,
        { { uuid(kB), "D1", "Ana Depo", dec("25.0000") } }, { movement } };
    EXPECT_EQ(answered(kCard, [](auto& c) { return c.inventory_product_details(uuid(kA)); }), card);
    EXPECT_EQ(answered(R"({"product": )" + kProduct + "}",
                  [](auto& c) { return c.inventory_product_details(uuid(kA)); }),
        (inventory::ProductDetails { kProductRecord, {}, {} }));

    const inventory::WarehouseSummary warehouse { uuid(kB), "D1", "Ana Depo", QStringLiteral("12"),
        true };
    EXPECT_EQ(answered(kOverview, [](auto& c) { return c.inventory_overview(); }),
        (inventory::InventoryOverview { { kProductRecord }, { warehouse } }));
    EXPECT_EQ(answered("{}", [](auto& c) { return c.inventory_overview(); }),
        inventory::InventoryOverview {});
    EXPECT_EQ(
        answered("{}", [](auto& c) { return c.close_inventory_warehouse(uuid(kA), uuid(kB)); }), 0);
    EXPECT_EQ(answered(R"({"transferred_products": 4})",
                  [](auto& c) { return c.close_inventory_warehouse(uuid(kA), uuid(kB)); }),
        4);
}

TEST(StockEndpointAnswers, ChoiceOptionsWithAndWithoutExtra)
{
    const std::string items = R"({"items": [{"id": ")" + sA
        + R"(", "code": "D1", "name": "Ana", "extra": 12}, {"id": ")" + sB
        + R"(", "code": "D2", "name": "Yan", "extra": null}, {"id": ")" + sA
        + R"(", "code": "D3", "name": "Üst"}]})";
    EXPECT_EQ(answered(items, [](auto& c) { return c.list_order_warehouses(); }),
        (std::vector<common::LookupOption> { { uuid(kA), "D1", "Ana", "12" },
            { uuid(kB), "D2", "Yan", "" }, { uuid(kA), "D3", "Üst", "" } }));
}

TEST(StockEndpointAnswers, StructuralFaultsHaveTheReadersOwnText)
{
    struct Row {
        std::string answer;
        const char* outcome;
    };
    const std::string card_text = "unavailable: Merkezi ERP stok detayı geçersiz.";
    const std::string movement_text = "unavailable: Merkezi ERP stok hareketi geçersiz.";
    const Row rows[] = {
        { "{}", card_text.c_str() },
        { R"({"product": [], "movements": []})", card_text.c_str() },
        { R"({"product": )" + kProduct + R"(, "movements": {}})", card_text.c_str() },
        { R"({"product": )" + kProduct + R"(, "warehouse_balances": [1]})", card_text.c_str() },
        { R"({"product": )" + kProduct + R"(, "warehouse_balances": null})", card_text.c_str() },
        { kCardWithoutUnitCode, movement_text.c_str() },
        { R"({"product": )" + kProduct + R"(, "movements": [{"id": "x"}]})",
            movement_text.c_str() },
    };
    for (const Row& row : rows) {
        EndpointClient fake;
        fake.http->answer(200, QByteArray::fromStdString(row.answer));
        EXPECT_EQ(api_outcome([&] {
            fake.client.create_inventory_movement(
                { uuid(kA), uuid(kB), "inflow", QDateTime::currentDateTime(), dec("1"), dec("0") });
        }),
            row.outcome)
            << row.answer;
    }
    EndpointClient fake;
    fake.http->answer(200, R"({"products": [], "warehouses": [3]})");
    EXPECT_EQ(api_outcome([&] { fake.client.inventory_overview(); }),
        "unavailable: Merkezi ERP stok özeti geçersiz.");
}

} // namespace
} // namespace erp::testing
