/*
 * Checks how the ERP client's inventory, invoice and order calls turn arguments into HTTP requests
 * and JSON answers into records. The JSON texts at the top are shared by two kinds of test. The
 * table from stock_cases() feeds one parameterised test, which passes each entry with its expected
 * request, answers and error message to check_endpoint(). The StockEndpointAnswers tests queue an
 * answer on a fake HTTP layer, mostly through answered(), and compare the whole returned record or
 * the error text. The JSON constants and the records that mirror them have to change together.
 */
#include "endpoint_cases.h"

#include <gtest/gtest.h>
#include <string>

namespace erp::testing {
namespace {

using namespace infrastructure::api;

// Three distinct ids, so that a swapped argument shows up: in the Transfer case kA must land in
// the path, kB in source_warehouse_id and kC in target_warehouse_id. The expected bodies below
// spell the same ids out as literals, so a change here is needed there too.
const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const char* const kB = "00000000-0000-0000-0000-00000000000b";
const char* const kC = "00000000-0000-0000-0000-00000000000c";
// std::string copies, because a character pointer and a literal cannot be joined with +. They
// stand before the JSON texts, since constants in one file are initialised from top to bottom.
const std::string sA = kA, sB = kB;

const std::string kWarehouse = R"({"id": ")" + sB
    + R"(", "code": "D1", "name": "Ana Depo", "address": 12, "is_active": true})";
// Amounts are JSON strings with their trailing zeros, and the null barcode must come back as an
// empty optional.
const std::string kProduct = R"({"id": ")" + sA + R"(", "code": "P-1", "name": "Vida",
    "barcode": null, "category_code": "GENEL", "category_name": "Genel", "unit_code": "ADET",
    "unit_name": "Adet", "purchase_price": "1.50", "sales_price": "2.00", "vat_rate": "20.00",
    "minimum_stock": "10.0000", "total_quantity": "25.0000", "is_active": true})";
const std::string kBalance = R"({"warehouse_id": ")" + sB
    + R"(", "warehouse_code": "D1", "warehouse_name": "Ana Depo", "quantity": "25.0000"})";
// The Z marks the time as UTC, so it must read as 06:30 UTC and not as local time. The null
// counter warehouse and party fields become empty optionals.
const std::string kMovement = R"({"id": ")" + sB + R"(", "movement_date": "2025-03-01T06:30:00Z",
    "movement_type": "inflow", "warehouse_code": "D1", "warehouse_name": "Ana Depo",
    "counter_warehouse_name": null, "party_code": null, "party_name": null, "document_no": 123,
    "description": "Giriş", "actor_name": "Ayşe", "quantity_in": "25.0000",
    "quantity_out": "0.0000", "running_quantity": "25.0000", "unit_cost": "1.50"})";
const std::string kCard = R"({"product": )" + kProduct + R"(, "warehouse_balances": [)" + kBalance
    + R"(], "movements": [)" + kMovement + "]}";
// Cuts one required field out of the nested product while the text stays valid JSON, so reading
// fails on the missing field and not on parsing. The count 20 is the length of "unit_code":
// "ADET", with its comma. If the spacing in kProduct changes, find() yields npos and replace()
// throws before any test runs.
const std::string kCardWithoutUnitCode = [] {
    std::string card = kCard;
    card.replace(card.find(R"("unit_code": "ADET",)"), 20, "");
    return card;
}();
const std::string kOverview
    = R"({"products": [)" + kProduct + R"(], "warehouses": [)" + kWarehouse + "]}";

const std::string kInvoice = R"({"id": ")" + sA + R"(", "invoice_type": "sales",
    "document_no": "F-1", "invoice_date": "2025-03-01", "due_date": null, "party_id": ")"
    + sB + R"(", "party_code": "C-1", "party_name": "Ada", "currency": "TRY", "line_count": 1,
    "subtotal": "100.00", "discount_total": "0.00", "vat_total": "20.00",
    "grand_total": "120.00", "paid_total": "0.00", "status": "open"})";
// The amounts agree with each other: 50 x 2.0000 gives gross 100.00, no discount leaves net
// 100.00, 20 percent of that is 20.00 VAT, and the line total is 120.00, which is also the
// invoice's grand_total.
const std::string kInvoiceLine = R"({"line_no": 1, "product_code": "P-1", "product_name": "Vida",
    "warehouse_code": "D1", "warehouse_name": "Ana Depo", "unit_code": "ADET",
    "quantity": "50.0000", "unit_price": "2.0000", "discount_rate": "0.0000",
    "vat_rate": "20.0000", "gross_amount": "100.00", "discount_amount": "0.00",
    "net_amount": "100.00", "vat_amount": "20.00", "line_total": "120.00"})";
// party_tax_number stands beside the invoice object, not inside it, and notes is a number where
// text is expected. InvoicesWithTheirLines checks what becomes of both.
const std::string kInvoiceDetails = R"({"invoice": )" + kInvoice + R"(, "notes": 5,
    "lines": [)"
    + kInvoiceLine + R"(], "party_tax_number": "123"})";

const std::string kOrder = R"({"id": ")" + sA + R"(", "order_type": "purchase",
    "document_no": "S-1", "order_date": "2025-03-01", "delivery_date": "2025-03-10",
    "party_code": "T-1", "party_name": "Tedarik", "status": "approved", "currency": "TRY",
    "grand_total": "100.00", "notes": null})";
const std::string kOrderLine = R"({"id": ")" + sB + R"(", "line_no": 1, "product_id": null,
    "product_code": null, "product_name": null, "description": "Vida", "quantity": "50.0000",
    "delivered_quantity": "0.0000", "unit_price": "2.0000", "line_total": "100.00"})";
const std::string kOrderDetails = R"({"order": )" + kOrder + R"(, "lines": [)" + kOrderLine + "]}";

// Each entry gives name, call, HTTP method, path, expected body, good answer, bad answer and error
// message. The body is null where the call has nothing to send, and the two deletes have null for
// the bad answer and its message. The invoice party entries also cover the query text: " sales "
// must be trimmed to sales, and "a b&c#" must become a%20b%26c%23.
std::vector<EndpointCase> stock_cases()
{
    using namespace std::string_literals;
    // Static, because the entries take c_str() pointers into these strings and are used after this
    // function has returned.
    static const std::string warehouse = "/v1/inventory/warehouses/"s + kA;
    static const std::string product = "/v1/inventory/products/"s + kA;
    static const std::string invoice_path = "/v1/invoices/"s + kA;
    static const std::string order = "/v1/orders/"s + kA;
    static const std::string order_paths[] = { order + "/status", order + "/process" };
    // The entries pick these by index, so a path inserted in the middle shifts the later ones:
    // paths[3] is movements and paths[4] is transfers.
    static const std::string paths[] = { warehouse + "/close", warehouse + "/activate",
        product + "/active", product + "/movements", product + "/transfers" };
    // The expected bodies carry no offset: 09:30 local time is sent as 2025-03-01T09:30:00, so the
    // expectation does not depend on the zone the test runs in.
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
                // The empty address must be sent as an explicit null, not left out of the body.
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
                // Decimals travel as strings with the places they were given: dec("20") is sent as
                // "20" and dec("10.0000") as "10.0000". The bad answer is the warehouse JSON,
                // which is well formed but lacks product fields such as unit_code.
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
                // The second id is the source and the third the target. Of the last two values one
                // is empty and one filled, which shows that document number and description are
                // not swapped.
                c.create_inventory_transfer({ uuid(kA), uuid(kB), uuid(kC), morning, dec("5"),
                    dec("0"), std::nullopt, QStringLiteral("aktarma") });
            },
            "POST", paths[4].c_str(),
            R"({"source_warehouse_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("target_warehouse_id":"00000000-0000-0000-0000-00000000000c",)"
            R"("movement_date":"2025-03-01T09:30:00","quantity":"5","unit_cost":"0",)"
            R"("document_no":null,"description":"aktarma"})",
            kCard.c_str(), kCardWithoutUnitCode.c_str(), "Merkezi ERP stok transferi geçersiz." },
        { "InvoiceOverview", [](ErpApiClient& c) { c.invoice_overview(); }, "GET",
            "/v1/invoices/overview", nullptr, "{}", R"({"invoices": [{}]})",
            "Merkezi ERP fatura özeti geçersiz." },
        { "InvoiceParties",
            [](ErpApiClient& c) { c.list_invoice_parties(QStringLiteral(" sales ")); }, "GET",
            "/v1/invoices/parties?invoice_type=sales", nullptr, R"({"items": []})", "{}",
            "Merkezi ERP fatura cari listesi geçersiz." },
        { "InvoicePartiesEncoded",
            [](ErpApiClient& c) { c.list_invoice_parties(QStringLiteral("a b&c#")); }, "GET",
            "/v1/invoices/parties?invoice_type=a%20b%26c%23", nullptr, R"({"items": []})", "{}",
            "Merkezi ERP fatura cari listesi geçersiz." },
        { "InvoiceProducts", [](ErpApiClient& c) { c.list_invoice_products(); }, "GET",
            "/v1/invoices/products", nullptr, R"({"items": []})", R"({"items": [{}]})",
            "Merkezi ERP fatura stok listesi geçersiz." },
        { "InvoiceWarehouses", [](ErpApiClient& c) { c.list_invoice_warehouses(); }, "GET",
            "/v1/invoices/warehouses", nullptr, R"({"items": []})", "{}",
            "Merkezi ERP fatura depo listesi geçersiz." },
        { "CreateInvoice",
            [](ErpApiClient& c) {
                // The two lines differ in every field but the warehouse, so mixed-up lines or
                // rates would show. The empty due date is sent as null. The good answer is a fixed
                // text with one line and is not derived from this request.
                c.create_invoice({ "sales", uuid(kB), "F-1", QDate(2025, 3, 1), std::nullopt, "TRY",
                    QStringLiteral("not"),
                    { { uuid(kA), uuid(kB), dec("50"), dec("2.00"), dec("0"), dec("20") },
                        { uuid(kC), uuid(kB), dec("1.5"), dec("10"), dec("5"), dec("10") } } });
            },
            "POST", "/v1/invoices",
            R"({"invoice_type":"sales","party_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("document_no":"F-1","invoice_date":"2025-03-01","due_date":null,"currency":"TRY",)"
            R"("notes":"not","lines":[{"product_id":"5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab",)"
            R"("warehouse_id":"00000000-0000-0000-0000-00000000000b","quantity":"50",)"
            R"("unit_price":"2.00","discount_rate":"0","vat_rate":"20"},)"
            R"({"product_id":"00000000-0000-0000-0000-00000000000c",)"
            R"("warehouse_id":"00000000-0000-0000-0000-00000000000b","quantity":"1.5",)"
            R"("unit_price":"10","discount_rate":"5","vat_rate":"10"}]})",
            kInvoiceDetails.c_str(), R"({"lines": []})", "Merkezi ERP fatura kaydı geçersiz." },
        { "InvoiceDetails", [](ErpApiClient& c) { c.invoice_details(uuid(kA)); }, "GET",
            invoice_path.c_str(), nullptr, kInvoiceDetails.c_str(), "{}",
            "Merkezi ERP fatura detayı geçersiz." },
        { "ListOrders", [](ErpApiClient& c) { c.list_orders(QStringLiteral("purchase")); }, "GET",
            "/v1/orders?order_type=purchase", nullptr, R"({"items": []})", R"({"items": [{}]})",
            "Merkezi ERP sipariş listesi geçersiz." },
        { "CreateOrder",
            [](ErpApiClient& c) {
                // The first empty optional is the delivery date and the second the notes; both are
                // sent as null. Unlike invoice lines, order lines carry a description and no
                // warehouse, discount or VAT rate.
                c.create_order({ "purchase", uuid(kB), "S-1", QDate(2025, 3, 1), std::nullopt,
                    "TRY", std::nullopt, { { uuid(kA), "Vida", dec("50"), dec("2.0000") } } });
            },
            "POST", "/v1/orders",
            R"({"order_type":"purchase","party_id":"00000000-0000-0000-0000-00000000000b",)"
            R"("document_no":"S-1","order_date":"2025-03-01","delivery_date":null,)"
            R"("currency":"TRY","notes":null,"lines":[{"product_id":)"
            R"("5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab","description":"Vida","quantity":"50",)"
            R"("unit_price":"2.0000"}]})",
            kOrderDetails.c_str(), R"({"lines": []})", "Merkezi ERP sipariş kaydı geçersiz." },
        { "OrderDetails", [](ErpApiClient& c) { c.order_details(uuid(kA)); }, "GET", order.c_str(),
            nullptr, kOrderDetails.c_str(), R"({"order": {}})",
            "Merkezi ERP sipariş detayı geçersiz." },
        { "SetOrderStatus",
            [](ErpApiClient& c) { c.set_order_status(uuid(kA), QStringLiteral("approved")); },
            "POST", order_paths[0].c_str(), R"({"status":"approved"})", kOrderDetails.c_str(), "{}",
            "Merkezi ERP sipariş durumu geçersiz." },
        { "ProcessOrder",
            [](ErpApiClient& c) {
                // The order id only selects the path. The warehouse id goes into the body, where
                // the time is named operation_date and is again local time without an offset.
                c.process_order({ uuid(kA), uuid(kB), "İR-1",
                    QDateTime(QDate(2025, 3, 10), QTime(14, 0), Qt::LocalTime), std::nullopt });
            },
            "POST", order_paths[1].c_str(),
            R"({"warehouse_id":"00000000-0000-0000-0000-00000000000b","document_no":"\u0130R-1",)"
            R"("operation_date":"2025-03-10T14:00:00","notes":null})",
            kOrderDetails.c_str(), "{}", "Merkezi ERP sipariş stok işlemi geçersiz." },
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

// The last argument makes each entry's name the end of its test name, as in
// Cases/StockEndpoints.SendAndRead/Overview. GoogleTest needs these names to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, StockEndpoints, ::testing::ValuesIn(stock_cases()),
    [](const auto& info) { return std::string(info.param.name); });

// Runs one call against a fresh fake client that already has a single 200 answer waiting. The
// plain auto return type yields a value, never a reference, so the result outlives the local
// client.
template <typename Call> auto answered(const std::string& answer, Call&& call)
{
    EndpointClient fake;
    fake.http->answer(200, QByteArray::fromStdString(answer));
    return call(fake.client);
}

// What kProduct must read as. Whole records are compared, so a changed value in the JSON needs the
// same change here.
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
    // Both lists may be absent and then read as empty. That differs from warehouse_balances being
    // present but null, which the structural fault test below expects to be refused.
    EXPECT_EQ(answered(R"({"product": )" + kProduct + "}",
                  [](auto& c) { return c.inventory_product_details(uuid(kA)); }),
        (inventory::ProductDetails { kProductRecord, {}, {} }));

    // kWarehouse gives the address as the bare number 12, which must come back as text.
    const inventory::WarehouseSummary warehouse { uuid(kB), "D1", "Ana Depo", QStringLiteral("12"),
        true };
    // The expected record is in parentheses because the commas inside its braces would otherwise
    // split the macro's arguments.
    EXPECT_EQ(answered(kOverview, [](auto& c) { return c.inventory_overview(); }),
        (inventory::InventoryOverview { { kProductRecord }, { warehouse } }));
    // An empty object is a valid overview without products or warehouses, whereas a list element
    // that is not an object, as [1] in the Overview case, is refused.
    EXPECT_EQ(answered("{}", [](auto& c) { return c.inventory_overview(); }),
        inventory::InventoryOverview {});
    // A missing count means 0, while a count given as a word, as in the CloseWarehouse case, is an
    // error.
    EXPECT_EQ(
        answered("{}", [](auto& c) { return c.close_inventory_warehouse(uuid(kA), uuid(kB)); }), 0);
    EXPECT_EQ(answered(R"({"transferred_products": 4})",
                  [](auto& c) { return c.close_inventory_warehouse(uuid(kA), uuid(kB)); }),
        4);
}

TEST(StockEndpointAnswers, InvoicesWithTheirLines)
{
    const invoices::InvoiceSummary invoice { uuid(kA), "sales", "F-1", QDate(2025, 3, 1),
        std::nullopt, uuid(kB), "C-1", "Ada", "TRY", 1, dec("100.00"), dec("0.00"), dec("20.00"),
        dec("120.00"), dec("0.00"), "open" };
    const invoices::InvoiceLineRow line { 1, "P-1", "Vida", "D1", "Ana Depo", "ADET",
        dec("50.0000"), dec("2.0000"), dec("0.0000"), dec("20.0000"), dec("100.00"), dec("0.00"),
        dec("100.00"), dec("20.00"), dec("120.00") };
    // Notes that are a number read as none.
    EXPECT_EQ(answered(kInvoiceDetails, [](auto& c) { return c.invoice_details(uuid(kA)); }),
        (invoices::InvoiceDetails { invoice, std::nullopt, { line }, QStringLiteral("123") }));
    // With only the invoice object present, the lines are empty and the tax number has no value.
    EXPECT_EQ(answered(R"({"invoice": )" + kInvoice + "}",
                  [](auto& c) { return c.invoice_details(uuid(kA)); }),
        (invoices::InvoiceDetails { invoice, std::nullopt, {}, std::nullopt }));
    EXPECT_EQ(answered(R"({"invoices": [)" + kInvoice + "]}",
                  [](auto& c) { return c.invoice_overview(); }),
        (invoices::InvoiceOverview { { invoice } }));
    // is_active arrives as the number 0 and must read as false.
    EXPECT_EQ(
        answered(R"({"items": [{"id": ")" + sA
                + R"(", "code": "C-1", "name": "Ada", "party_type": "both", "currency": "USD", "is_active": 0}]})",
            [](auto& c) { return c.list_invoice_parties(QStringLiteral("purchase")); }),
        (std::vector<invoices::InvoicePartyOption> {
            { uuid(kA), "C-1", "Ada", "both", "USD", false } }));
    // One price is the text "1.5" and the other the bare number 2; both must become decimals.
    EXPECT_EQ(
        answered(R"({"items": [{"id": ")" + sA
                + R"(", "code": "P-1", "name": "Vida", "unit_code": "ADET", "product_type": "stock", "purchase_price": "1.5", "sales_price": 2, "vat_rate": "20", "is_active": true}]})",
            [](auto& c) { return c.list_invoice_products(); }),
        (std::vector<invoices::InvoiceProductOption> {
            { uuid(kA), "P-1", "Vida", "ADET", "stock", dec("1.5"), dec("2"), dec("20"), true } }));
    // Works on a copy, since kInvoiceDetails is const and shared. The first 2025-03-01 in it is
    // the invoice date; its 10 characters are replaced by the same day in day-first form, which
    // must be refused.
    std::string bad_date = kInvoiceDetails;
    bad_date.replace(bad_date.find("2025-03-01"), 10, "01.03.2025");
    EndpointClient fake;
    fake.http->answer(200, QByteArray::fromStdString(bad_date));
    // A bad date is reported with a message of its own, not with the invoice detail message that
    // the InvoiceDetails case expects for an answer without an invoice.
    EXPECT_EQ(api_outcome([&] { fake.client.invoice_details(uuid(kA)); }),
        "unavailable: Merkezi ERP tarih bilgisi geçersiz.");
}

TEST(StockEndpointAnswers, OrdersWithTheirLines)
{
    const backoffice::OrderSummary order { uuid(kA), "purchase", "S-1", QDate(2025, 3, 1),
        QDate(2025, 3, 10), "T-1", "Tedarik", "approved", "TRY", dec("100.00"), std::nullopt };
    // The null product id, code and name each become an empty optional, and the description is
    // still read.
    const backoffice::OrderLineSummary line { uuid(kB), 1, std::nullopt, std::nullopt, std::nullopt,
        "Vida", dec("50.0000"), dec("0.0000"), dec("2.0000"), dec("100.00") };
    EXPECT_EQ(answered(kOrderDetails, [](auto& c) { return c.order_details(uuid(kA)); }),
        (backoffice::OrderDetails { order, { line } }));
    // An order without a lines list reads as one with no lines. The order's own fields are
    // required, as the OrderDetails case shows with an empty order object.
    EXPECT_EQ(
        answered(R"({"order": )" + kOrder + "}", [](auto& c) { return c.order_details(uuid(kA)); }),
        (backoffice::OrderDetails { order, {} }));
    EXPECT_EQ(answered(R"({"items": [)" + kOrder + "]}",
                  [](auto& c) { return c.list_orders(QStringLiteral("purchase")); }),
        std::vector { order });
}

TEST(StockEndpointAnswers, ChoiceOptionsWithAndWithoutExtra)
{
    // extra comes as a number, as null and not at all, which must read as "12", "" and "". The
    // first and third entries share an id and both are expected back, so duplicates and the order
    // of the answer have to be kept.
    const std::string items = R"({"items": [{"id": ")" + sA
        + R"(", "code": "D1", "name": "Ana", "extra": 12}, {"id": ")" + sB
        + R"(", "code": "D2", "name": "Yan", "extra": null}, {"id": ")" + sA
        + R"(", "code": "D3", "name": "Üst"}]})";
    EXPECT_EQ(answered(items, [](auto& c) { return c.list_order_warehouses(); }),
        (std::vector<common::LookupOption> { { uuid(kA), "D1", "Ana", "12" },
            { uuid(kB), "D2", "Yan", "" }, { uuid(kA), "D3", "Üst", "" } }));
}

// Reads each faulty card through a movement call to show whose message is used. A missing or
// misshapen product, warehouse_balances or movements gives the stock detail text, even though a
// movement was asked for. A bad field inside the product or inside a movement gives the movement's
// own text.
TEST(StockEndpointAnswers, StructuralFaultsHaveTheReadersOwnText)
{
    // outcome points into card_text or movement_text, so those strings must outlive the rows.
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
        // A new client for each row keeps anything left over from one row out of the next.
        EndpointClient fake;
        fake.http->answer(200, QByteArray::fromStdString(row.answer));
        EXPECT_EQ(api_outcome([&] {
            // The values do not matter, since only the reading of the answer is checked; that is
            // why the current time can be used. Document number and description are left to their
            // defaults.
            fake.client.create_inventory_movement(
                { uuid(kA), uuid(kB), "inflow", QDateTime::currentDateTime(), dec("1"), dec("0") });
        }),
            row.outcome)
            << row.answer;
    }
    EndpointClient fake;
    // The empty product list is acceptable, so the fault must come from the number among the
    // warehouses. The Overview case covers the same fault among the products.
    fake.http->answer(200, R"({"products": [], "warehouses": [3]})");
    EXPECT_EQ(api_outcome([&] { fake.client.inventory_overview(); }),
        "unavailable: Merkezi ERP stok özeti geçersiz.");
}

} // namespace
} // namespace erp::testing
