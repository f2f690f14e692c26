/*
 * Declares one class that answers two inventory contracts over a session it borrows. The
 * repository side reads and changes units, categories, products, warehouses and manual movements;
 * the ledger side lets other documents read levels and write, find or void stock rows they own by
 * source. Both sides share lock_stock and the same session, so a caller can lock, read a level and
 * post within one transaction and have the later steps rest on the earlier ones.
 */
#pragma once

#include "application/inventory/inventory_ledger.h"
#include "application/inventory/inventory_repository.h"

#include <QUuid>
#include <optional>

namespace erp::infrastructure::database {
// A forward declaration is enough here because the class holds the session by reference; source
// files that call the session include its header themselves.
class Session;
}

namespace erp::infrastructure::repositories {

// Stock over units, product_categories, products, warehouses and stock_movements, on one
// session given at construction. Every statement runs at once (so later reads see earlier
// writes); the caller's unit of work commits or rolls back. Levels are summed in SQL on every
// read: the product list and the levels of every product in every warehouse are one statement
// each for any number of products and movements, a product's details three. As InventoryLedger it
// is how invoices and orders write their own rows into the stock ledger.
class SqlInventoryRepository final : public application::inventory::InventoryRepository,
                                     public application::inventory::InventoryLedger {
public:
    // Keeps a reference and takes no ownership, so the session must outlive this object. Building
    // one is cheap: SqlInvoiceRepository makes a temporary per call over its own session, and its
    // stock work thereby joins the invoice's transaction.
    explicit SqlInventoryRepository(database::Session& session);

    void ensure_defaults(const QUuid& company_id, const QUuid& user_id) override;
    std::vector<application::inventory::UnitSummary> list_units(const QUuid& company_id) override;
    std::vector<application::inventory::ProductCategorySummary> list_categories(
        const QUuid& company_id) override;
    std::vector<application::inventory::WarehouseSummary> list_warehouses(
        const QUuid& company_id) override;
    std::vector<application::inventory::ProductSummary> list_products(
        const QUuid& company_id) override;
    std::optional<application::inventory::ProductSummary> get_product(
        const QUuid& company_id, const QUuid& product_id) override;
    std::optional<application::inventory::ProductDetails> get_product_details(
        const QUuid& company_id, const QUuid& product_id) override;
    std::vector<application::inventory::StockLevel> stock_levels(const QUuid& company_id) override;
    std::optional<application::inventory::UnitSummary> get_unit(
        const QUuid& company_id, const QUuid& unit_id) override;
    std::optional<application::inventory::ProductCategorySummary> get_category(
        const QUuid& company_id, const QUuid& category_id) override;
    std::optional<application::inventory::WarehouseSummary> get_warehouse(
        const QUuid& company_id, const QUuid& warehouse_id) override;
    bool product_code_exists(const QUuid& company_id, const QString& code) override;
    bool product_barcode_exists(const QUuid& company_id, const QString& barcode) override;
    bool warehouse_code_exists(const QUuid& company_id, const QString& code) override;
    application::inventory::ProductSummary add_product(const QUuid& company_id,
        const QUuid& user_id, const application::inventory::CreateProductCommand& command) override;
    application::inventory::WarehouseSummary add_warehouse(const QUuid& company_id,
        const QUuid& user_id,
        const application::inventory::CreateWarehouseCommand& command) override;
    std::optional<application::inventory::WarehouseSummary> set_warehouse_active(
        const QUuid& company_id, const QUuid& user_id, const QUuid& warehouse_id,
        bool is_active) override;
    bool soft_delete_warehouse(
        const QUuid& company_id, const QUuid& user_id, const QUuid& warehouse_id) override;
    std::optional<application::inventory::ProductSummary> set_product_active(
        const QUuid& company_id, const QUuid& user_id, const QUuid& product_id,
        bool is_active) override;
    bool soft_delete_product(
        const QUuid& company_id, const QUuid& user_id, const QUuid& product_id) override;
    void add_movement(const QUuid& company_id, const QUuid& user_id,
        const application::inventory::CreateStockMovementCommand& command) override;
    void add_transfer(const QUuid& company_id, const QUuid& user_id,
        const application::inventory::CreateStockTransferCommand& command) override;
    core::Decimal get_balance(
        const QUuid& company_id, const QUuid& product_id, const QUuid& warehouse_id) override;

    // Shared by both contracts.
    void lock_stock(const QUuid& company_id, const std::vector<QUuid>& warehouse_ids,
        const std::vector<QUuid>& product_ids) override;

    std::vector<application::inventory::ProductStockLevel> warehouse_levels(
        const QUuid& company_id, const QUuid& warehouse_id) override;
    void add_transfers(const QUuid& company_id, const QUuid& user_id,
        const std::vector<application::inventory::CreateStockTransferCommand>& commands) override;
    bool product_has_movements(const QUuid& company_id, const QUuid& product_id) override;

    // SqlInvoiceRepository reads the result by position and takes element 0 for a single key. The
    // override therefore has to give one level per wanted key, in the order of wanted, also for a
    // key with no movements.
    std::vector<application::inventory::StockLevel> levels(const QUuid& company_id,
        const std::vector<application::inventory::StockKey>& wanted) override;
    // An invoice passes one posting per line, with the quantity on the in or the out side and zero
    // on the other. Each posting carries the source type and id by which the row can be found
    // again.
    std::vector<QUuid> post(const QUuid& company_id, const QUuid& user_id,
        const std::vector<application::inventory::StockPosting>& postings) override;
    // Looks rows up by the source_type and source_id given to post, so a document has to ask with
    // the same type text it posted with.
    std::vector<application::inventory::StockPostingRow> find_postings(const QUuid& company_id,
        const std::vector<QString>& source_types, const QUuid& source_id) override;
    // The caller supplies the deletion time, which lets it stamp everything it voids for one
    // document with the same instant.
    int void_postings(const QUuid& company_id, const QUuid& user_id,
        const std::vector<QString>& source_types, const QUuid& source_id,
        const QDateTime& deleted_at) override;

private:
    // Defined in the source file. The incomplete type is fine in the declaration below, but the
    // definition must come before any code that builds or walks a vector of Row.
    struct Row;
    // Inserts ledger rows in one statement.
    void insert_rows(const QUuid& company_id, const QUuid& user_id, const std::vector<Row>& rows);

    // Not owned. As a reference member it also rules out assigning one repository to another.
    database::Session& session_;
};

} // namespace erp::infrastructure::repositories
