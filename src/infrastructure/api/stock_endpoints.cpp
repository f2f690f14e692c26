// Stock: the overview, units, categories, warehouses, product cards and their movements;
// invoices; purchase orders with their goods receipt.
#include "application/backoffice/order_records.h"
#include "application/common/lookup_option.h"
#include "application/inventory/inventory_records.h"
#include "application/invoices/invoice_records.h"
#include "infrastructure/api/endpoint_support.h"

namespace erp::infrastructure::api {

using namespace endpoints;

namespace {

namespace malformed {
const QString kOverview = QStringLiteral("Merkezi ERP stok özeti geçersiz.");
const QString kUnitList = QStringLiteral("Merkezi ERP birim listesi geçersiz.");
const QString kCategoryList = QStringLiteral("Merkezi ERP stok kategori listesi geçersiz.");
const QString kWarehouse = QStringLiteral("Merkezi ERP depo yanıtı geçersiz.");
const QString kProduct = QStringLiteral("Merkezi ERP stok kartı yanıtı geçersiz.");
const QString kProductCard = QStringLiteral("Merkezi ERP stok detayı geçersiz.");
const QString kMovement = QStringLiteral("Merkezi ERP stok hareketi geçersiz.");
const QString kTransfer = QStringLiteral("Merkezi ERP stok transferi geçersiz.");
const QString kInvoiceOverview = QStringLiteral("Merkezi ERP fatura özeti geçersiz.");
const QString kInvoiceParties = QStringLiteral("Merkezi ERP fatura cari listesi geçersiz.");
const QString kInvoiceProducts = QStringLiteral("Merkezi ERP fatura stok listesi geçersiz.");
const QString kInvoiceWarehouses = QStringLiteral("Merkezi ERP fatura depo listesi geçersiz.");
const QString kInvoiceCreated = QStringLiteral("Merkezi ERP fatura kaydı geçersiz.");
const QString kInvoiceDetails = QStringLiteral("Merkezi ERP fatura detayı geçersiz.");
const QString kOrderList = QStringLiteral("Merkezi ERP sipariş listesi geçersiz.");
const QString kOrderCreated = QStringLiteral("Merkezi ERP sipariş kaydı geçersiz.");
const QString kOrderDetails = QStringLiteral("Merkezi ERP sipariş detayı geçersiz.");
const QString kOrderStatus = QStringLiteral("Merkezi ERP sipariş durumu geçersiz.");
const QString kOrderProcessed = QStringLiteral("Merkezi ERP sipariş stok işlemi geçersiz.");
const QString kOrderParties = QStringLiteral("Merkezi ERP sipariş cari listesi geçersiz.");
const QString kOrderProducts = QStringLiteral("Merkezi ERP sipariş ürün listesi geçersiz.");
const QString kOrderWarehouses = QStringLiteral("Merkezi ERP sipariş depo listesi geçersiz.");
} // namespace malformed

inventory::UnitSummary read_unit(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .code = read_text(item, "code"),
        .name = read_text(item, "name"),
        .precision = read_int(item, "precision") };
}

inventory::ProductCategorySummary read_category(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .code = read_text(item, "code"),
        .name = read_text(item, "name") };
}

inventory::WarehouseSummary read_warehouse(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .code = read_text(item, "code"),
        .name = read_text(item, "name"),
        .address = read_loose_text(item, "address"),
        .is_active = read_bool(item, "is_active") };
}

inventory::ProductSummary read_product(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .code = read_text(item, "code"),
        .name = read_text(item, "name"),
        .barcode = read_loose_text(item, "barcode"),
        .category_code = read_text(item, "category_code"),
        .category_name = read_text(item, "category_name"),
        .unit_code = read_text(item, "unit_code"),
        .unit_name = read_text(item, "unit_name"),
        .purchase_price = read_decimal(item, "purchase_price"),
        .sales_price = read_decimal(item, "sales_price"),
        .vat_rate = read_decimal(item, "vat_rate"),
        .minimum_stock = read_decimal(item, "minimum_stock"),
        .total_quantity = read_decimal(item, "total_quantity"),
        .is_active = read_bool(item, "is_active") };
}

inventory::WarehouseStockBalance read_balance(const Json& item)
{
    return { .warehouse_id = read_uuid(item, "warehouse_id"),
        .warehouse_code = read_text(item, "warehouse_code"),
        .warehouse_name = read_text(item, "warehouse_name"),
        .quantity = read_decimal(item, "quantity") };
}

inventory::StockMovementRow read_movement(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .movement_date = read_qdatetime(item, "movement_date"),
        .movement_type = read_text(item, "movement_type"),
        .warehouse_code = read_text(item, "warehouse_code"),
        .warehouse_name = read_text(item, "warehouse_name"),
        .counter_warehouse_name = read_loose_text(item, "counter_warehouse_name"),
        .party_code = read_loose_text(item, "party_code"),
        .party_name = read_loose_text(item, "party_name"),
        .document_no = read_loose_text(item, "document_no"),
        .description = read_loose_text(item, "description"),
        .actor_name = read_loose_text(item, "actor_name"),
        .quantity_in = read_decimal(item, "quantity_in"),
        .quantity_out = read_decimal(item, "quantity_out"),
        .running_quantity = read_decimal(item, "running_quantity"),
        .unit_cost = read_decimal(item, "unit_cost") };
}

invoices::InvoicePartyOption read_invoice_party(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .code = read_text(item, "code"),
        .name = read_text(item, "name"),
        .party_type = read_text(item, "party_type"),
        .currency = read_text(item, "currency"),
        .is_active = read_bool(item, "is_active") };
}

invoices::InvoiceProductOption read_invoice_product(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .code = read_text(item, "code"),
        .name = read_text(item, "name"),
        .unit_code = read_text(item, "unit_code"),
        .product_type = read_text(item, "product_type"),
        .purchase_price = read_decimal(item, "purchase_price"),
        .sales_price = read_decimal(item, "sales_price"),
        .vat_rate = read_decimal(item, "vat_rate"),
        .is_active = read_bool(item, "is_active") };
}

invoices::InvoiceWarehouseOption read_invoice_warehouse(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .code = read_text(item, "code"),
        .name = read_text(item, "name"),
        .is_active = read_bool(item, "is_active") };
}

invoices::InvoiceSummary read_invoice(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .invoice_type = read_text(item, "invoice_type"),
        .document_no = read_text(item, "document_no"),
        .invoice_date = read_date(item, "invoice_date"),
        .due_date = read_optional_date(item, "due_date"),
        .party_id = read_uuid(item, "party_id"),
        .party_code = read_text(item, "party_code"),
        .party_name = read_text(item, "party_name"),
        .currency = read_text(item, "currency"),
        .line_count = read_int(item, "line_count"),
        .subtotal = read_decimal(item, "subtotal"),
        .discount_total = read_decimal(item, "discount_total"),
        .vat_total = read_decimal(item, "vat_total"),
        .grand_total = read_decimal(item, "grand_total"),
        .paid_total = read_decimal(item, "paid_total"),
        .status = read_text(item, "status") };
}

invoices::InvoiceLineRow read_invoice_line(const Json& item)
{
    return { .line_no = read_int(item, "line_no"),
        .product_code = read_text(item, "product_code"),
        .product_name = read_text(item, "product_name"),
        .warehouse_code = read_text(item, "warehouse_code"),
        .warehouse_name = read_text(item, "warehouse_name"),
        .unit_code = read_text(item, "unit_code"),
        .quantity = read_decimal(item, "quantity"),
        .unit_price = read_decimal(item, "unit_price"),
        .discount_rate = read_decimal(item, "discount_rate"),
        .vat_rate = read_decimal(item, "vat_rate"),
        .gross_amount = read_decimal(item, "gross_amount"),
        .discount_amount = read_decimal(item, "discount_amount"),
        .net_amount = read_decimal(item, "net_amount"),
        .vat_amount = read_decimal(item, "vat_amount"),
        .line_total = read_decimal(item, "line_total") };
}

// The arrays of the cards and overviews, read element by element.
constexpr StreamedArrays kLineArrays = { "lines" };
constexpr StreamedArrays kInvoiceOverviewArrays = { "invoices" };
constexpr StreamedArrays kProductCardArrays = { "warehouse_balances", "movements" };
constexpr StreamedArrays kOverviewArrays = { "products", "warehouses" };

invoices::InvoiceDetails read_invoice_details(AnswerView answer)
{
    return { .invoice = read_invoice(read_object(answer, "invoice")),
        .notes = read_optional_text(answer, "notes"),
        .lines = read_optional_objects(answer, "lines", read_invoice_line),
        .party_tax_number = read_optional_text(answer, "party_tax_number") };
}

invoices::InvoiceOverview read_invoice_overview(AnswerView answer)
{
    return { .invoices = read_optional_objects(answer, "invoices", read_invoice) };
}

backoffice::OrderSummary read_order(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .order_type = read_text(item, "order_type"),
        .document_no = read_text(item, "document_no"),
        .order_date = read_date(item, "order_date"),
        .delivery_date = read_optional_date(item, "delivery_date"),
        .party_code = read_text(item, "party_code"),
        .party_name = read_text(item, "party_name"),
        .status = read_text(item, "status"),
        .currency = read_text(item, "currency"),
        .grand_total = read_decimal(item, "grand_total"),
        .notes = read_optional_text(item, "notes") };
}

backoffice::OrderLineSummary read_order_line(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .line_no = read_int(item, "line_no"),
        .product_id = read_optional_uuid(item, "product_id"),
        .product_code = read_optional_text(item, "product_code"),
        .product_name = read_optional_text(item, "product_name"),
        .description = read_text(item, "description"),
        .quantity = read_decimal(item, "quantity"),
        .delivered_quantity = read_decimal(item, "delivered_quantity"),
        .unit_price = read_decimal(item, "unit_price"),
        .line_total = read_decimal(item, "line_total") };
}

backoffice::OrderDetails read_order_details(AnswerView answer)
{
    return { .order = read_order(read_object(answer, "order")),
        .lines = read_optional_objects(answer, "lines", read_order_line) };
}

// `extra` is empty when absent or null.
common::LookupOption read_choice(const Json& item)
{
    return { .id = read_uuid(item, "id"),
        .code = read_text(item, "code"),
        .name = read_text(item, "name"),
        .extra = read_loose_text(item, "extra").value_or(QString()) };
}

// Lists of the card and the overview: absent is empty, anything but an array of objects is
// the structural fault, told with `structural_text` by the reader itself.
void check_optional_objects(AnswerView answer, const char* key, const QString& structural_text)
{
    try {
        check_objects(answer, key, true);
    } catch (const MalformedAnswer&) {
        throw ErpApiUnavailableError(structural_text);
    }
}

// A faulty field inside gives the calling operation's text.
inventory::ProductDetails read_product_card(AnswerView answer)
{
    const Json& product = value_or_null(answer, "product");
    if (!product.is_object())
        throw ErpApiUnavailableError(malformed::kProductCard);
    check_optional_objects(answer, "warehouse_balances", malformed::kProductCard);
    check_optional_objects(answer, "movements", malformed::kProductCard);
    return { .product = read_product(product),
        .warehouse_balances = read_optional_objects(answer, "warehouse_balances", read_balance),
        .movements = read_optional_objects(answer, "movements", read_movement) };
}

inventory::InventoryOverview read_overview(AnswerView answer)
{
    check_optional_objects(answer, "products", malformed::kOverview);
    check_optional_objects(answer, "warehouses", malformed::kOverview);
    return { .products = read_optional_objects(answer, "products", read_product),
        .warehouses = read_optional_objects(answer, "warehouses", read_warehouse) };
}

} // namespace

inventory::InventoryOverview ErpApiClient::inventory_overview()
{
    return parse_summary(get(*this, QStringLiteral("/v1/inventory/overview"), kOverviewArrays),
        malformed::kOverview, read_overview);
}

std::vector<inventory::UnitSummary> ErpApiClient::list_inventory_units()
{
    return summary_list(
        get(*this, QStringLiteral("/v1/inventory/units"), kItems), malformed::kUnitList, read_unit);
}

std::vector<inventory::ProductCategorySummary> ErpApiClient::list_inventory_categories()
{
    return summary_list(get(*this, QStringLiteral("/v1/inventory/categories"), kItems),
        malformed::kCategoryList, read_category);
}

inventory::WarehouseSummary ErpApiClient::create_inventory_warehouse(
    const inventory::CreateWarehouseCommand& command)
{
    const Json body = object({ { "code", encode(command.code) }, { "name", encode(command.name) },
        { "address", encode(command.address) }, { "is_active", encode(command.is_active) } });
    return parse_summary(call(*this, "POST", QStringLiteral("/v1/inventory/warehouses"), body),
        malformed::kWarehouse, read_warehouse);
}

int ErpApiClient::close_inventory_warehouse(
    const QUuid& warehouse_id, const QUuid& target_warehouse_id)
{
    const Answer answer
        = call(*this, "POST", path("/v1/inventory/warehouses/", warehouse_id, "/close"),
            object({ { "target_warehouse_id", encode(target_warehouse_id) } }));
    // A count that is not a whole number is told like a faulty warehouse answer.
    return parse_summary(answer, malformed::kWarehouse, [](const Json& item) {
        return item.contains("transferred_products") ? read_int(item, "transferred_products") : 0;
    });
}

inventory::WarehouseSummary ErpApiClient::activate_inventory_warehouse(const QUuid& warehouse_id)
{
    return parse_summary(
        call(*this, "POST", path("/v1/inventory/warehouses/", warehouse_id, "/activate")),
        malformed::kWarehouse, read_warehouse);
}

void ErpApiClient::delete_inventory_warehouse(const QUuid& warehouse_id)
{
    call(*this, "DELETE", path("/v1/inventory/warehouses/", warehouse_id));
}

inventory::ProductSummary ErpApiClient::create_inventory_product(
    const inventory::CreateProductCommand& command)
{
    const Json body = object({ { "code", encode(command.code) }, { "name", encode(command.name) },
        { "barcode", encode(command.barcode) }, { "category_id", encode(command.category_id) },
        { "unit_id", encode(command.unit_id) },
        { "purchase_price", encode(command.purchase_price) },
        { "sales_price", encode(command.sales_price) }, { "vat_rate", encode(command.vat_rate) },
        { "minimum_stock", encode(command.minimum_stock) },
        { "is_active", encode(command.is_active) } });
    return parse_summary(call(*this, "POST", QStringLiteral("/v1/inventory/products"), body),
        malformed::kProduct, read_product);
}

inventory::ProductDetails ErpApiClient::inventory_product_details(const QUuid& product_id)
{
    return parse_summary(
        get(*this, path("/v1/inventory/products/", product_id), kProductCardArrays),
        malformed::kProductCard, read_product_card);
}

inventory::ProductSummary ErpApiClient::set_inventory_product_active(
    const QUuid& product_id, bool is_active)
{
    return parse_summary(
        call(*this, "PATCH", path("/v1/inventory/products/", product_id, "/active"),
            active_flag(is_active)),
        malformed::kProduct, read_product);
}

void ErpApiClient::delete_inventory_product(const QUuid& product_id)
{
    call(*this, "DELETE", path("/v1/inventory/products/", product_id));
}

inventory::ProductDetails ErpApiClient::create_inventory_movement(
    const inventory::CreateStockMovementCommand& command)
{
    const Json body = object({ { "warehouse_id", encode(command.warehouse_id) },
        { "movement_type", encode(command.movement_type) },
        { "movement_date", encode(command.movement_date) },
        { "quantity", encode(command.quantity) }, { "unit_cost", encode(command.unit_cost) },
        { "document_no", encode(command.document_no) },
        { "description", encode(command.description) } });
    return parse_summary(
        call(*this, "POST", path("/v1/inventory/products/", command.product_id, "/movements"), body,
            kProductCardArrays),
        malformed::kMovement, read_product_card);
}

inventory::ProductDetails ErpApiClient::create_inventory_transfer(
    const inventory::CreateStockTransferCommand& command)
{
    const Json body = object({ { "source_warehouse_id", encode(command.source_warehouse_id) },
        { "target_warehouse_id", encode(command.target_warehouse_id) },
        { "movement_date", encode(command.movement_date) },
        { "quantity", encode(command.quantity) }, { "unit_cost", encode(command.unit_cost) },
        { "document_no", encode(command.document_no) },
        { "description", encode(command.description) } });
    return parse_summary(
        call(*this, "POST", path("/v1/inventory/products/", command.product_id, "/transfers"), body,
            kProductCardArrays),
        malformed::kTransfer, read_product_card);
}

// ---- Invoices ----

invoices::InvoiceOverview ErpApiClient::invoice_overview()
{
    return parse_summary(
        get(*this, QStringLiteral("/v1/invoices/overview"), kInvoiceOverviewArrays),
        malformed::kInvoiceOverview, read_invoice_overview);
}

std::vector<invoices::InvoicePartyOption> ErpApiClient::list_invoice_parties(
    const QString& invoice_type)
{
    return summary_list(get(*this,
                            QStringLiteral("/v1/invoices/parties?invoice_type=")
                                + query_value(invoice_type.trimmed()),
                            kItems),
        malformed::kInvoiceParties, read_invoice_party);
}

std::vector<invoices::InvoiceProductOption> ErpApiClient::list_invoice_products()
{
    return summary_list(get(*this, QStringLiteral("/v1/invoices/products"), kItems),
        malformed::kInvoiceProducts, read_invoice_product);
}

std::vector<invoices::InvoiceWarehouseOption> ErpApiClient::list_invoice_warehouses()
{
    return summary_list(get(*this, QStringLiteral("/v1/invoices/warehouses"), kItems),
        malformed::kInvoiceWarehouses, read_invoice_warehouse);
}

invoices::InvoiceDetails ErpApiClient::create_invoice(const invoices::CreateInvoiceCommand& command)
{
    Json lines = Json::array();
    for (const invoices::CreateInvoiceLineCommand& line : command.lines)
        lines.push_back(object({ { "product_id", encode(line.product_id) },
            { "warehouse_id", encode(line.warehouse_id) }, { "quantity", encode(line.quantity) },
            { "unit_price", encode(line.unit_price) },
            { "discount_rate", encode(line.discount_rate) },
            { "vat_rate", encode(line.vat_rate) } }));
    const Json body = object({ { "invoice_type", encode(command.invoice_type) },
        { "party_id", encode(command.party_id) }, { "document_no", encode(command.document_no) },
        { "invoice_date", encode(command.invoice_date) }, { "due_date", encode(command.due_date) },
        { "currency", encode(command.currency) }, { "notes", encode(command.notes) },
        { "lines", std::move(lines) } });
    return parse_summary(call(*this, "POST", QStringLiteral("/v1/invoices"), body, kLineArrays),
        malformed::kInvoiceCreated, read_invoice_details);
}

invoices::InvoiceDetails ErpApiClient::invoice_details(const QUuid& invoice_id)
{
    return parse_summary(get(*this, path("/v1/invoices/", invoice_id), kLineArrays),
        malformed::kInvoiceDetails, read_invoice_details);
}

// ---- Orders ----

std::vector<backoffice::OrderSummary> ErpApiClient::list_orders(const QString& order_type)
{
    return summary_list(
        get(*this, QStringLiteral("/v1/orders?order_type=") + query_value(order_type), kItems),
        malformed::kOrderList, read_order);
}

backoffice::OrderDetails ErpApiClient::create_order(const backoffice::CreateOrderCommand& command)
{
    Json lines = Json::array();
    for (const backoffice::OrderLineInput& line : command.lines)
        lines.push_back(object({ { "product_id", encode(line.product_id) },
            { "description", encode(line.description) }, { "quantity", encode(line.quantity) },
            { "unit_price", encode(line.unit_price) } }));
    const Json body = object({ { "order_type", encode(command.order_type) },
        { "party_id", encode(command.party_id) }, { "document_no", encode(command.document_no) },
        { "order_date", encode(command.order_date) },
        { "delivery_date", encode(command.delivery_date) },
        { "currency", encode(command.currency) }, { "notes", encode(command.notes) },
        { "lines", std::move(lines) } });
    return parse_summary(call(*this, "POST", QStringLiteral("/v1/orders"), body, kLineArrays),
        malformed::kOrderCreated, read_order_details);
}

backoffice::OrderDetails ErpApiClient::order_details(const QUuid& order_id)
{
    return parse_summary(get(*this, path("/v1/orders/", order_id), kLineArrays),
        malformed::kOrderDetails, read_order_details);
}

backoffice::OrderDetails ErpApiClient::set_order_status(
    const QUuid& order_id, const QString& status)
{
    return parse_summary(call(*this, "POST", path("/v1/orders/", order_id, "/status"),
                             object({ { "status", encode(status) } }), kLineArrays),
        malformed::kOrderStatus, read_order_details);
}

backoffice::OrderDetails ErpApiClient::process_order(const backoffice::ReceiveOrderCommand& command)
{
    const Json body = object({ { "warehouse_id", encode(command.warehouse_id) },
        { "document_no", encode(command.document_no) },
        { "operation_date", encode(command.operation_date) }, { "notes", encode(command.notes) } });
    return parse_summary(
        call(*this, "POST", path("/v1/orders/", command.order_id, "/process"), body, kLineArrays),
        malformed::kOrderProcessed, read_order_details);
}

// ---- Choice lists of orders ----

std::vector<common::LookupOption> ErpApiClient::list_order_parties(const QString& kind)
{
    return summary_list(
        get(*this, QStringLiteral("/v1/orders/parties?kind=") + query_value(kind), kItems),
        malformed::kOrderParties, read_choice);
}

std::vector<common::LookupOption> ErpApiClient::list_order_products()
{
    return summary_list(get(*this, QStringLiteral("/v1/orders/products"), kItems),
        malformed::kOrderProducts, read_choice);
}

std::vector<common::LookupOption> ErpApiClient::list_order_warehouses()
{
    return summary_list(get(*this, QStringLiteral("/v1/orders/warehouses"), kItems),
        malformed::kOrderWarehouses, read_choice);
}

} // namespace erp::infrastructure::api
