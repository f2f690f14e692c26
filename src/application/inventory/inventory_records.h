#pragma once

#include "core/decimal.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::inventory {

// The movement types a user enters by hand.
inline constexpr const char* VALID_MOVEMENT_TYPES[] = { "inflow", "outflow" };

// Stock movement times without a zone are wall-clock times at this fixed offset (UTC+3, no
// daylight saving), in seconds east of UTC.
inline constexpr int TURKEY_TIMEZONE = 3 * 3600;

// `movement_type` of stock_movements rows, by writer. Every row fills one of quantity_in and
// quantity_out with a positive quantity and leaves the other 0.
inline constexpr const char* kInflow = "inflow"; // manual, in
inline constexpr const char* kOutflow = "outflow"; // manual, out
inline constexpr const char* kTransferOut = "transfer_out"; // transfer, giving warehouse
inline constexpr const char* kTransferIn = "transfer_in"; // transfer, receiving warehouse
inline constexpr const char* kPurchaseOrderIn = "purchase_order_in"; // goods receipt, in
inline constexpr const char* kSalesOrderOut = "sales_order_out"; // dispatch, out
inline constexpr const char* kPurchaseInvoice = "purchase_invoice"; // invoice line, in
inline constexpr const char* kSalesInvoice = "sales_invoice"; // invoice line, out

// Ledger links (`source_type`) written by this area.
inline constexpr const char* kManualStockSource = "manual_stock";
inline constexpr const char* kStockTransferSource = "stock_transfer";

// The seed rows of a company's stock.
inline constexpr const char* kDefaultUnitCode = "ADET";
inline constexpr const char* kDefaultUnitName = "Adet";
inline constexpr const char* kDefaultCategoryCode = "GENEL";
inline constexpr const char* kDefaultCategoryName = "Genel";

struct UnitSummary {
    QUuid id;
    QString code;
    QString name;
    int precision = 0; // decimals meant for the unit; stored, not applied

    friend bool operator==(const UnitSummary&, const UnitSummary&) = default;
};

struct ProductCategorySummary {
    QUuid id;
    QString code;
    QString name;

    friend bool operator==(const ProductCategorySummary&, const ProductCategorySummary&) = default;
};

struct WarehouseSummary {
    QUuid id;
    QString code;
    QString name;
    std::optional<QString> address {};
    bool is_active = true;

    friend bool operator==(const WarehouseSummary&, const WarehouseSummary&) = default;
};

struct CreateWarehouseCommand {
    QString code;
    QString name;
    std::optional<QString> address {};
    bool is_active = true;
};

struct CreateProductCommand {
    QString code;
    QString name;
    std::optional<QString> barcode {};
    QUuid category_id;
    QUuid unit_id;
    core::Decimal purchase_price;
    core::Decimal sales_price;
    core::Decimal vat_rate; // percent, 0 to 100
    core::Decimal minimum_stock;
    bool is_active = true;
};

struct CreateStockMovementCommand {
    QUuid product_id;
    QUuid warehouse_id;
    QString movement_type; // "inflow" or "outflow"
    QDateTime movement_date; // zone-less (Qt::LocalTime) is read as UTC+3
    core::Decimal quantity;
    core::Decimal unit_cost;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
};

struct CreateStockTransferCommand {
    QUuid product_id;
    QUuid source_warehouse_id;
    QUuid target_warehouse_id;
    QDateTime movement_date; // zone-less (Qt::LocalTime) is read as UTC+3
    core::Decimal quantity;
    core::Decimal unit_cost;
    std::optional<QString> document_no {};
    std::optional<QString> description {}; // none: "<source> → <target> stok transferi"
};

// A stock card as read; total_quantity is the on-hand quantity over all warehouses.
struct ProductSummary {
    QUuid id;
    QString code;
    QString name;
    std::optional<QString> barcode {};
    QString category_code;
    QString category_name;
    QString unit_code;
    QString unit_name;
    core::Decimal purchase_price; // 0.01
    core::Decimal sales_price; // 0.01
    core::Decimal vat_rate; // percent, 0.01
    core::Decimal minimum_stock; // 0.0001
    core::Decimal total_quantity; // 0.0001
    bool is_active = true;

    friend bool operator==(const ProductSummary&, const ProductSummary&) = default;
};

// A product's on-hand quantity in one warehouse.
struct WarehouseStockBalance {
    QUuid warehouse_id;
    QString warehouse_code;
    QString warehouse_name;
    core::Decimal quantity; // 0.0001

    friend bool operator==(const WarehouseStockBalance&, const WarehouseStockBalance&) = default;
};

// One row of a product's stock ledger; running_quantity is the level in this row's warehouse
// after this row.
struct StockMovementRow {
    QUuid id;
    QDateTime movement_date; // UTC
    QString movement_type;
    QString warehouse_code;
    QString warehouse_name;
    std::optional<QString> counter_warehouse_name {}; // the other warehouse of a transfer
    std::optional<QString> party_code {}; // the account of the invoice that wrote the row
    std::optional<QString> party_name {};
    std::optional<QString> document_no {};
    std::optional<QString> description {};
    std::optional<QString> actor_name {}; // display name of the writing user
    core::Decimal quantity_in; // 0.0001
    core::Decimal quantity_out; // 0.0001
    core::Decimal running_quantity; // 0.0001
    core::Decimal unit_cost; // 0.01

    friend bool operator==(const StockMovementRow&, const StockMovementRow&) = default;
};

// A stock card with one balance per live warehouse (zero ones included, by code) and its
// movements, oldest first.
struct ProductDetails {
    ProductSummary product;
    std::vector<WarehouseStockBalance> warehouse_balances;
    std::vector<StockMovementRow> movements;

    friend bool operator==(const ProductDetails&, const ProductDetails&) = default;
};

// Every live product and every live warehouse, active or not, each by code.
struct InventoryOverview {
    std::vector<ProductSummary> products;
    std::vector<WarehouseSummary> warehouses;

    friend bool operator==(const InventoryOverview&, const InventoryOverview&) = default;
};

// The level of one live product in one warehouse.
struct ProductStockLevel {
    QUuid product_id;
    QString product_code;
    core::Decimal quantity; // 0.0001

    friend bool operator==(const ProductStockLevel&, const ProductStockLevel&) = default;
};

// A movement that another area writes into the stock ledger as part of its own record (an
// invoice line, an order's receipt or dispatch). It is stored as given: the writer has made its
// checks, and `source_type` / `source_id` name the record that owns the row.
struct StockPosting {
    QUuid product_id;
    QUuid warehouse_id;
    QString movement_type; // e.g. "sales_invoice", "purchase_order_in"
    QDateTime movement_date;
    core::Decimal quantity_in; // one of the two is positive, the other 0
    core::Decimal quantity_out;
    core::Decimal unit_cost;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
    QString source_type;
    QUuid source_id;
};

// A live ledger row as found again by its link.
struct StockPostingRow {
    QUuid id;
    QUuid product_id;
    QUuid warehouse_id;
    QString movement_type;
    core::Decimal quantity_in; // 0.0001
    core::Decimal quantity_out; // 0.0001

    friend bool operator==(const StockPostingRow&, const StockPostingRow&) = default;
};

// A product in a warehouse.
struct StockKey {
    QUuid product_id;
    QUuid warehouse_id;
};

// The level of a product in a warehouse.
struct StockLevel {
    QUuid product_id;
    QUuid warehouse_id;
    core::Decimal quantity; // 0.0001

    friend bool operator==(const StockLevel&, const StockLevel&) = default;
};

} // namespace erp::application::inventory
