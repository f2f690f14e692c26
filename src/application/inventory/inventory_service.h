#pragma once

#include "application/inventory/inventory_records.h"
#include "application/inventory/inventory_repository.h"

#include <QUuid>
#include <vector>

namespace erp::application::inventory {

// The rules of stock, built for one operation over a repository on that operation's session,
// the company and the acting user. Each operation normalises its command, runs its checks in a
// fixed order (the first failure ends it before anything is written) and makes its repository
// calls. Operations that write movements, or check a level or the movements of a record, first
// lock the warehouses and products concerned (InventoryRepository::lock_stock), so that what
// they read stays true until their unit of work commits.
class InventoryService {
public:
    InventoryService(
        InventoryRepository& repository, const QUuid& company_id, const QUuid& user_id);

    void initialize_defaults();
    InventoryOverview overview();
    std::vector<UnitSummary> list_units();
    std::vector<ProductCategorySummary> list_categories();
    std::vector<WarehouseSummary> list_warehouses();
    ProductDetails get_product_details(const QUuid& product_id);
    // Every product's level in every warehouse, as get_product_details gives each
    // (InventoryRepository::stock_levels); a product and warehouse without a row hold 0.
    std::vector<StockLevel> stock_levels();
    WarehouseSummary create_warehouse(const CreateWarehouseCommand& command);
    ProductSummary create_product(const CreateProductCommand& command);
    // Moves every positive level of the warehouse to the target, then deactivates it; returns
    // the number of products moved.
    int close_warehouse(const QUuid& warehouse_id, const QUuid& target_warehouse_id);
    WarehouseSummary activate_warehouse(const QUuid& warehouse_id);
    void delete_warehouse(const QUuid& warehouse_id);
    // Writes nothing when the flag already has the asked value.
    ProductSummary set_product_active(const QUuid& product_id, bool is_active);
    void delete_product(const QUuid& product_id);
    // Both return the product read again after the write.
    ProductDetails add_movement(const CreateStockMovementCommand& command);
    ProductDetails transfer(const CreateStockTransferCommand& command);

private:
    ProductSummary _active_product(const QUuid& product_id);
    WarehouseSummary _active_warehouse(const QUuid& warehouse_id);
    core::Decimal _balance(const QUuid& product_id, const QUuid& warehouse_id);

    InventoryRepository& repository_;
    QUuid company_id_;
    QUuid user_id_;
};

// How a refusal for want of stock names what there is: "Mevcut: 5 ADET" (the quantity as
// common::quantity_text writes it, then the unit's code). Stock movements, transfers and order
// dispatches end their sentences with it.
QString available_stock_text(const core::Decimal& quantity, const QString& unit_code);

// A movement time by the stock rule: a zone-less value is a wall-clock time at UTC+3; the
// result is in UTC.
QDateTime _utc_movement_date(const QDateTime& value);

} // namespace erp::application::inventory
