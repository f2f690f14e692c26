#pragma once

#include "application/inventory/inventory_records.h"
#include "core/decimal.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::inventory {

// Storage of units, categories, stock cards, warehouses and the stock ledger. Every operation
// takes the company first and the writing ones the acting user next; reads see live rows of
// that company only ("empty" is a missing, deleted or foreign row). Levels are never stored:
// they are summed from the live movements on every read. An implementation works inside its
// caller's unit of work: it writes at once, never commits.
class InventoryRepository {
public:
    virtual ~InventoryRepository() = default;

    // The unit "ADET" and the category "GENEL", each when the company has no live one.
    virtual void ensure_defaults(const QUuid& company_id, const QUuid& user_id) = 0;
    // By name.
    virtual std::vector<UnitSummary> list_units(const QUuid& company_id) = 0;
    virtual std::vector<ProductCategorySummary> list_categories(const QUuid& company_id) = 0;
    // Active and inactive, by code.
    virtual std::vector<WarehouseSummary> list_warehouses(const QUuid& company_id) = 0;
    // Active and inactive, by code, each with its total over all warehouses.
    virtual std::vector<ProductSummary> list_products(const QUuid& company_id) = 0;
    virtual std::optional<ProductSummary> get_product(
        const QUuid& company_id, const QUuid& product_id)
        = 0;
    virtual std::optional<ProductDetails> get_product_details(
        const QUuid& company_id, const QUuid& product_id)
        = 0;
    // The level of every live product in every live warehouse, active or not, where it has a
    // live movement, by product code then warehouse code: the quantities the details'
    // warehouse balances show, for all products at once. A pair without a row is at 0. One
    // statement.
    virtual std::vector<StockLevel> stock_levels(const QUuid& company_id) = 0;
    virtual std::optional<UnitSummary> get_unit(const QUuid& company_id, const QUuid& unit_id) = 0;
    virtual std::optional<ProductCategorySummary> get_category(
        const QUuid& company_id, const QUuid& category_id)
        = 0;
    virtual std::optional<WarehouseSummary> get_warehouse(
        const QUuid& company_id, const QUuid& warehouse_id)
        = 0;
    // Live rows only; the unique keys also hold the values of deleted rows.
    virtual bool product_code_exists(const QUuid& company_id, const QString& code) = 0;
    virtual bool product_barcode_exists(const QUuid& company_id, const QString& barcode) = 0;
    virtual bool warehouse_code_exists(const QUuid& company_id, const QString& code) = 0;
    virtual ProductSummary add_product(
        const QUuid& company_id, const QUuid& user_id, const CreateProductCommand& command)
        = 0;
    virtual WarehouseSummary add_warehouse(
        const QUuid& company_id, const QUuid& user_id, const CreateWarehouseCommand& command)
        = 0;
    // Written even when the flag already has the value; empty when there is no live row.
    virtual std::optional<WarehouseSummary> set_warehouse_active(
        const QUuid& company_id, const QUuid& user_id, const QUuid& warehouse_id, bool is_active)
        = 0;
    // Deleted and inactive, with time and user; false when there was no live row.
    virtual bool soft_delete_warehouse(
        const QUuid& company_id, const QUuid& user_id, const QUuid& warehouse_id)
        = 0;
    virtual std::optional<ProductSummary> set_product_active(
        const QUuid& company_id, const QUuid& user_id, const QUuid& product_id, bool is_active)
        = 0;
    virtual bool soft_delete_product(
        const QUuid& company_id, const QUuid& user_id, const QUuid& product_id)
        = 0;
    // One manual row ("manual_stock").
    virtual void add_movement(
        const QUuid& company_id, const QUuid& user_id, const CreateStockMovementCommand& command)
        = 0;
    // The pair of rows of one transfer sharing a new link id; nothing when a warehouse is
    // missing.
    virtual void add_transfer(
        const QUuid& company_id, const QUuid& user_id, const CreateStockTransferCommand& command)
        = 0;
    // The level of one product in one warehouse, 0 when it has no row.
    virtual core::Decimal get_balance(
        const QUuid& company_id, const QUuid& product_id, const QUuid& warehouse_id)
        = 0;

    // Locks the live warehouse rows, then the live product rows, each set in id order, to the
    // end of the unit of work. Every writer of stock movements takes it before its checks, on
    // every warehouse and product it will write, so that a level it reads stays true until it
    // commits.
    virtual void lock_stock(const QUuid& company_id, const std::vector<QUuid>& warehouse_ids,
        const std::vector<QUuid>& product_ids)
        = 0;
    // The level of every live product in one warehouse, by product code; one statement.
    virtual std::vector<ProductStockLevel> warehouse_levels(
        const QUuid& company_id, const QUuid& warehouse_id)
        = 0;
    // Several transfers at once (closing a warehouse), as add_transfer each; one statement.
    virtual void add_transfers(const QUuid& company_id, const QUuid& user_id,
        const std::vector<CreateStockTransferCommand>& commands)
        = 0;
    // Whether the live product has any live movement.
    virtual bool product_has_movements(const QUuid& company_id, const QUuid& product_id) = 0;
};

} // namespace erp::application::inventory
