/*
 * Keeps a company's stock cards, warehouses, units, categories and stock movements in the database
 * through one session. No level is stored here: a level is the sum of quantity_in minus
 * quantity_out over live movements, worked out at each read. Movements are written by add_movement
 * as a single row, or as Row values that add_transfers and post build and insert_rows writes in
 * one go. A caller whose decision rests on a level takes lock_stock first, then reads the level,
 * then writes. Deleted rows stay in their tables with is_deleted set, and the lookups by company
 * leave them out.
 */
#include "infrastructure/repositories/inventory_repository.h"

#include "core/date_time.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/inventory.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/ledger_postings.h"
#include "infrastructure/repositories/row_locks.h"
#include "infrastructure/repositories/row_numbers.h"

#include <QHash>
#include <string>
#include <utility>

namespace erp::infrastructure::repositories {

namespace inventory = application::inventory;

using database::SqlRow;
using database::models::ProductModel;
using database::models::StockMovementModel;
using database::models::WarehouseModel;
using inventory::CreateProductCommand;
using inventory::CreateStockMovementCommand;
using inventory::CreateStockTransferCommand;
using inventory::CreateWarehouseCommand;
using inventory::ProductCategorySummary;
using inventory::ProductDetails;
using inventory::ProductStockLevel;
using inventory::ProductSummary;
using inventory::StockKey;
using inventory::StockLevel;
using inventory::StockMovementRow;
using inventory::StockPosting;
using inventory::StockPostingRow;
using inventory::UnitSummary;
using inventory::WarehouseStockBalance;
using inventory::WarehouseSummary;

// One stock_movements row as written.
struct SqlInventoryRepository::Row {
    // Set before the insert, so that post can hand the ids back and add_transfers can order the
    // two ids of a pair.
    QUuid id;
    // Products and warehouses are the two keys of a level; the company is not kept here because
    // insert_rows adds the same one to each row.
    QUuid product_id;
    QUuid warehouse_id;
    QDateTime movement_date;
    QString movement_type;
    // The two sides stay apart and are both written, with zero on the unused side of a transfer
    // row. Moving 5 gives 0 in and 5 out at the source, 5 in and 0 out at the target.
    core::Decimal quantity_in;
    core::Decimal quantity_out;
    core::Decimal unit_cost;
    // Together with source_id this is how find_postings gets back to the rows a document wrote.
    QString source_type;
    QUuid source_id; // null: none
    std::optional<QString> document_no;
    // For a transfer row this is the warehouse at the other end; post leaves it null.
    QUuid counter_warehouse_id; // null: none
    std::optional<QString> description;
};

namespace {

// One live stock card with its category, unit and total over all warehouses; the total is a
// sum over the product's live movements (served by the index on product, warehouse, date).
constexpr std::string_view kProductSelect = R"sql(
SELECT p.id, p.code, p.name, p.barcode, c.code AS category_code, c.name AS category_name,
       u.code AS unit_code, u.name AS unit_name, p.purchase_price, p.sales_price, p.vat_rate,
       p.minimum_stock, p.is_active, t.total_quantity
FROM products p
JOIN product_categories c ON c.id = p.category_id
JOIN units u ON u.id = p.unit_id
CROSS JOIN LATERAL (
    SELECT COALESCE(SUM(m.quantity_in - m.quantity_out), 0) AS total_quantity
    FROM stock_movements m
    WHERE m.product_id = p.id AND m.company_id = p.company_id AND m.is_deleted = false
) t
WHERE p.company_id = $1 AND p.is_deleted = false
)sql";

// Every live warehouse of the company with this product's level in it, by code.
constexpr std::string_view kBalancesSelect = R"sql(
SELECT w.id, w.code, w.name, COALESCE(SUM(m.quantity_in - m.quantity_out), 0) AS quantity
FROM warehouses w
LEFT JOIN stock_movements m
       ON m.warehouse_id = w.id AND m.product_id = $2 AND m.company_id = w.company_id
      AND m.is_deleted = false
WHERE w.company_id = $1 AND w.is_deleted = false
GROUP BY w.id, w.code, w.name
ORDER BY w.code, w.id
)sql";

// What kBalancesSelect gives each product, for every live product at once: the company's live
// movements summed per product and warehouse, then kept for live products and warehouses.
constexpr std::string_view kStockLevelsSelect = R"sql(
SELECT l.product_id, l.warehouse_id, l.quantity
FROM (
    SELECT m.product_id, m.warehouse_id, SUM(m.quantity_in - m.quantity_out) AS quantity
    FROM stock_movements m
    WHERE m.company_id = $1 AND m.is_deleted = false
    GROUP BY m.product_id, m.warehouse_id
) l
JOIN products p ON p.id = l.product_id AND p.company_id = $1 AND p.is_deleted = false
JOIN warehouses w ON w.id = l.warehouse_id AND w.company_id = $1 AND w.is_deleted = false
ORDER BY p.code, w.code, w.id
)sql";

// The product's ledger, oldest first, with the running level of each row's own warehouse.
// The party is the invoice's for rows written by invoices only.
constexpr std::string_view kMovementsSelect = R"sql(
SELECT m.id, m.movement_date, m.movement_type, w.code AS warehouse_code,
       w.name AS warehouse_name, cw.name AS counter_name, pa.code AS party_code,
       pa.name AS party_name, m.document_no, m.description, u.display_name AS actor_name,
       m.quantity_in, m.quantity_out, m.unit_cost,
       SUM(m.quantity_in - m.quantity_out) OVER (
           PARTITION BY m.warehouse_id ORDER BY m.movement_date, m.created_at, m.id
           ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS running_quantity
FROM stock_movements m
JOIN warehouses w ON w.id = m.warehouse_id
LEFT JOIN warehouses cw ON cw.id = m.counter_warehouse_id
LEFT JOIN invoices i
       ON m.source_type IN ('sales_invoice', 'purchase_invoice') AND i.id = m.source_id
LEFT JOIN parties pa ON pa.id = i.party_id
LEFT JOIN users u ON u.id = m.created_by_id
WHERE m.company_id = $1 AND m.product_id = $2 AND m.is_deleted = false
ORDER BY m.movement_date, m.created_at, m.id
)sql";

// A seed row, unless the company has a live one of that code. A concurrent seeding of the
// same code, or a deleted row holding it, ends in nothing written instead of a key violation.
constexpr std::string_view kSeedUnit = R"sql(
INSERT INTO units (id, company_id, code, name, precision, created_by_id, updated_by_id,
                   is_deleted, version)
SELECT $1::uuid, $2::uuid, $3::text, $4::text, 0, $5::uuid, $5::uuid, false, 1
WHERE NOT EXISTS (SELECT 1 FROM units
                  WHERE company_id = $2::uuid AND code = $3::text AND is_deleted = false)
ON CONFLICT (company_id, code) DO NOTHING
)sql";

// Guarded in the same two ways as the unit seed. ON CONFLICT names company_id and code, so the
// table needs a unique key over exactly these two columns or the statement fails. The parent is
// NULL, which puts the seeded category at the top level.
constexpr std::string_view kSeedCategory = R"sql(
INSERT INTO product_categories (id, company_id, code, name, parent_id, created_by_id,
                                updated_by_id, is_deleted, version)
SELECT $1::uuid, $2::uuid, $3::text, $4::text, NULL::uuid, $5::uuid, $5::uuid, false, 1
WHERE NOT EXISTS (SELECT 1 FROM product_categories
                  WHERE company_id = $2::uuid AND code = $3::text AND is_deleted = false)
ON CONFLICT (company_id, code) DO NOTHING
)sql";

// The level of each asked product and warehouse, in the order asked.
constexpr std::string_view kLevelsSelect = R"sql(
SELECT k.product_id, k.warehouse_id, s.quantity
FROM unnest($2::uuid[], $3::uuid[]) WITH ORDINALITY AS k(product_id, warehouse_id, position)
CROSS JOIN LATERAL (
    SELECT COALESCE(SUM(m.quantity_in - m.quantity_out), 0) AS quantity
    FROM stock_movements m
    WHERE m.company_id = $1 AND m.product_id = k.product_id
      AND m.warehouse_id = k.warehouse_id AND m.is_deleted = false
) s
ORDER BY k.position
)sql";

// Reads columns by the output names of kProductSelect, so an alias renamed there must be renamed
// here too. The barcode is the one column taken as optional; the category and unit come from inner
// joins and are present in each row.
ProductSummary product_from(const SqlRow& row)
{
    return ProductSummary {
        .id = row.get<QUuid>("id"),
        .code = row.get<QString>("code"),
        .name = row.get<QString>("name"),
        .barcode = row.get<std::optional<QString>>("barcode"),
        .category_code = row.get<QString>("category_code"),
        .category_name = row.get<QString>("category_name"),
        .unit_code = row.get<QString>("unit_code"),
        .unit_name = row.get<QString>("unit_name"),
        .purchase_price = money_at(row, "purchase_price"),
        .sales_price = money_at(row, "sales_price"),
        .vat_rate = money_at(row, "vat_rate"),
        .minimum_stock = quantity_at(row, "minimum_stock"),
        .total_quantity = quantity_at(row, "total_quantity"),
        .is_active = row.get<bool>("is_active"),
    };
}

// Shared by list_warehouses and get_warehouse, whose statements must both select these five
// columns; a new field has to be added in all three places.
WarehouseSummary warehouse_from(const SqlRow& row)
{
    return WarehouseSummary {
        .id = row.get<QUuid>("id"),
        .code = row.get<QString>("code"),
        .name = row.get<QString>("name"),
        .address = row.get<std::optional<QString>>("address"),
        .is_active = row.get<bool>("is_active"),
    };
}

// The two ids of a transfer's rows, the giving row's first, so that a pair of rows on the same
// date and in the same unit of work lists the giving row first.
std::pair<QUuid, QUuid> ordered_ids()
{
    // The ids are compared as text because that agrees with the database's byte order of uuid
    // values, which is the last sort key of kMovementsSelect. QUuid's own comparison looks at the
    // variant first and could order them differently. If the first id starts with 9 and the second
    // with 1, they are swapped and the giving row gets the one starting with 1.
    QUuid a = database::new_id();
    QUuid b = database::new_id();
    if (b.toString() < a.toString()) {
        std::swap(a, b);
    }
    return { a, b };
}

} // namespace

SqlInventoryRepository::SqlInventoryRepository(database::Session& session)
    : session_(session)
{
}

// Can be called again for a company that already has its defaults: both statements then insert
// nothing and the new ids made for them are dropped. No ids are returned, so a caller finds the
// defaults through list_units and list_categories.
void SqlInventoryRepository::ensure_defaults(const QUuid& company_id, const QUuid& user_id)
{
    session_.exec(kSeedUnit,
        { database::new_id(), company_id, inventory::kDefaultUnitCode, inventory::kDefaultUnitName,
            user_id });
    session_.exec(kSeedCategory,
        { database::new_id(), company_id, inventory::kDefaultCategoryCode,
            inventory::kDefaultCategoryName, user_id });
}

// Sorted by name for display, with the code deciding between units of the same name.
std::vector<UnitSummary> SqlInventoryRepository::list_units(const QUuid& company_id)
{
    std::vector<UnitSummary> units;
    for (const SqlRow& row : session_.exec("SELECT id, code, name, precision FROM units"
                                           " WHERE company_id = $1 AND is_deleted = false"
                                           " ORDER BY name, code",
             { company_id })) {
        units.push_back({ row.get<QUuid>("id"), row.get<QString>("code"), row.get<QString>("name"),
            row.get<int>("precision") });
    }
    return units;
}

// The parent is not read, so the categories come as one flat list by name.
std::vector<ProductCategorySummary> SqlInventoryRepository::list_categories(const QUuid& company_id)
{
    std::vector<ProductCategorySummary> categories;
    for (const SqlRow& row : session_.exec("SELECT id, code, name FROM product_categories"
                                           " WHERE company_id = $1 AND is_deleted = false"
                                           " ORDER BY name, code",
             { company_id })) {
        categories.push_back(
            { row.get<QUuid>("id"), row.get<QString>("code"), row.get<QString>("name") });
    }
    return categories;
}

// Inactive warehouses are listed as well, with is_active telling them apart; deleted ones are left
// out.
std::vector<WarehouseSummary> SqlInventoryRepository::list_warehouses(const QUuid& company_id)
{
    return session_
        .exec("SELECT id, code, name, address, is_active FROM warehouses"
              " WHERE company_id = $1 AND is_deleted = false ORDER BY code",
            { company_id })
        .records(warehouse_from);
}

// Each card carries its total over the warehouses, so this statement sums the movements of each
// product it lists.
std::vector<ProductSummary> SqlInventoryRepository::list_products(const QUuid& company_id)
{
    // The constant is a string_view, which has no + for joining text, so it is copied into a
    // string first. Its text ends inside the WHERE clause, which lets the order be appended here
    // and a further condition in get_product.
    return session_.exec(std::string(kProductSelect) + " ORDER BY p.code", { company_id })
        .records(product_from);
}

// Returns nullopt alike for an unknown id, a deleted card and a card of another company. An
// inactive card is still found, which set_product_active needs to switch it back on.
std::optional<ProductSummary> SqlInventoryRepository::get_product(
    const QUuid& company_id, const QUuid& product_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kProductSelect) + " AND p.id = $2", { company_id, product_id });
    if (!row) {
        return std::nullopt;
    }
    return product_from(*row);
}

// Joins three reads: the card, its level in each live warehouse, and its ledger. The card's total
// also counts movements in deleted warehouses, while the balances list live ones, so the two can
// differ: 10 in a live warehouse and 3 in a deleted one give a total of 13 and a single balance of
// 10.
std::optional<ProductDetails> SqlInventoryRepository::get_product_details(
    const QUuid& company_id, const QUuid& product_id)
{
    // Read first, so that an absent card ends here without the two larger queries.
    std::optional<ProductSummary> product = get_product(company_id, product_id);
    if (!product) {
        return std::nullopt;
    }
    ProductDetails details {
        .product = std::move(*product), .warehouse_balances = {}, .movements = {}
    };
    // A warehouse the product has never been in still gives a row, with quantity 0, because the
    // movements are left joined and the missing sum is turned into zero.
    for (const SqlRow& row : session_.exec(kBalancesSelect, { company_id, product_id })) {
        details.warehouse_balances.push_back(WarehouseStockBalance {
            .warehouse_id = row.get<QUuid>("id"),
            .warehouse_code = row.get<QString>("code"),
            .warehouse_name = row.get<QString>("name"),
            .quantity = quantity_at(row, "quantity"),
        });
    }
    // The running quantity restarts for each warehouse although the rows are listed together by
    // date. With +10 in warehouse A, +4 in B and then -3 in A, the rows show 10, 4 and 7.
    for (const SqlRow& row : session_.exec(kMovementsSelect, { company_id, product_id })) {
        // The optional fields come from left joins or nullable columns: a manual movement has no
        // counter warehouse and no invoice, so its counter and party names are empty. The
        // warehouse's own name is read even when that warehouse has since been deleted.
        details.movements.push_back(StockMovementRow {
            .id = row.get<QUuid>("id"),
            .movement_date = row.get<QDateTime>("movement_date"),
            .movement_type = row.get<QString>("movement_type"),
            .warehouse_code = row.get<QString>("warehouse_code"),
            .warehouse_name = row.get<QString>("warehouse_name"),
            .counter_warehouse_name = row.get<std::optional<QString>>("counter_name"),
            .party_code = row.get<std::optional<QString>>("party_code"),
            .party_name = row.get<std::optional<QString>>("party_name"),
            .document_no = row.get<std::optional<QString>>("document_no"),
            .description = row.get<std::optional<QString>>("description"),
            .actor_name = row.get<std::optional<QString>>("actor_name"),
            .quantity_in = quantity_at(row, "quantity_in"),
            .quantity_out = quantity_at(row, "quantity_out"),
            .running_quantity = quantity_at(row, "running_quantity"),
            .unit_cost = money_at(row, "unit_cost"),
        });
    }
    return details;
}

// A product and warehouse without live movements give no row here, so a caller must take a missing
// pair as zero. A pair whose movements cancel out, such as +5 and -5, is present with quantity 0.
std::vector<StockLevel> SqlInventoryRepository::stock_levels(const QUuid& company_id)
{
    return session_.exec(kStockLevelsSelect, { company_id }).records([](const SqlRow& row) {
        return StockLevel { row.get<QUuid>("product_id"), row.get<QUuid>("warehouse_id"),
            quantity_at(row, "quantity") };
    });
}

// The company is part of the search, so a unit id that belongs to another company gives nullopt,
// just as a deleted one does.
std::optional<UnitSummary> SqlInventoryRepository::get_unit(
    const QUuid& company_id, const QUuid& unit_id)
{
    const std::optional<SqlRow> row
        = session_.exec_optional("SELECT id, code, name, precision FROM units"
                                 " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
            { company_id, unit_id });
    if (!row) {
        return std::nullopt;
    }
    return UnitSummary { row->get<QUuid>("id"), row->get<QString>("code"),
        row->get<QString>("name"), row->get<int>("precision") };
}

// Follows the same rule as get_unit: the id must belong to a live category of this company.
std::optional<ProductCategorySummary> SqlInventoryRepository::get_category(
    const QUuid& company_id, const QUuid& category_id)
{
    const std::optional<SqlRow> row
        = session_.exec_optional("SELECT id, code, name FROM product_categories"
                                 " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
            { company_id, category_id });
    if (!row) {
        return std::nullopt;
    }
    return ProductCategorySummary { row->get<QUuid>("id"), row->get<QString>("code"),
        row->get<QString>("name") };
}

// Does not look at is_active, so a caller that needs an open warehouse must test the flag in the
// result. set_warehouse_active depends on this when it reopens one.
std::optional<WarehouseSummary> SqlInventoryRepository::get_warehouse(
    const QUuid& company_id, const QUuid& warehouse_id)
{
    const std::optional<SqlRow> row
        = session_.exec_optional("SELECT id, code, name, address, is_active FROM warehouses"
                                 " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
            { company_id, warehouse_id });
    if (!row) {
        return std::nullopt;
    }
    return warehouse_from(*row);
}

// An inactive card still holds its code, while the code of a deleted card counts as free.
bool SqlInventoryRepository::product_code_exists(const QUuid& company_id, const QString& code)
{
    return session_
        .exec_optional("SELECT 1 FROM products"
                       " WHERE company_id = $1 AND code = $2 AND is_deleted = false LIMIT 1",
            { company_id, code })
        .has_value();
}

// Cards without a barcode hold NULL, which = does not match, so they do not count as sharing one.
bool SqlInventoryRepository::product_barcode_exists(const QUuid& company_id, const QString& barcode)
{
    return session_
        .exec_optional("SELECT 1 FROM products"
                       " WHERE company_id = $1 AND barcode = $2 AND is_deleted = false LIMIT 1",
            { company_id, barcode })
        .has_value();
}

// Closing a warehouse keeps its code taken for this check; soft deleting it releases the code.
bool SqlInventoryRepository::warehouse_code_exists(const QUuid& company_id, const QString& code)
{
    return session_
        .exec_optional("SELECT 1 FROM warehouses"
                       " WHERE company_id = $1 AND code = $2 AND is_deleted = false LIMIT 1",
            { company_id, code })
        .has_value();
}

// Writes the card and reads it back, because the summary needs the category's and unit's codes and
// names, which the command does not carry.
ProductSummary SqlInventoryRepository::add_product(
    const QUuid& company_id, const QUuid& user_id, const CreateProductCommand& command)
{
    // The QR code, product type and the serial and lot flags are not part of the command and get
    // fixed values here.
    const QUuid id = database::Base<ProductModel>::insert(session_,
        {
            { "company_id", company_id },
            { "category_id", command.category_id },
            { "unit_id", command.unit_id },
            { "code", command.code },
            { "name", command.name },
            { "barcode", command.barcode },
            { "qr_code", std::nullopt },
            { "product_type", "stock" },
            { "purchase_price", command.purchase_price },
            { "sales_price", command.sales_price },
            { "vat_rate", command.vat_rate },
            { "minimum_stock", command.minimum_stock },
            { "track_serial", false },
            { "track_lot", false },
            { "is_active", command.is_active },
        },
        user_id);
    // If the new card cannot be read back, value() throws std::bad_optional_access instead of
    // returning a half-filled summary. The total is zero at this point, as no movement refers to
    // the new id yet.
    return get_product(company_id, id).value();
}

WarehouseSummary SqlInventoryRepository::add_warehouse(
    const QUuid& company_id, const QUuid& user_id, const CreateWarehouseCommand& command)
{
    const QUuid id = database::Base<WarehouseModel>::insert(session_,
        {
            { "company_id", company_id },
            { "branch_id", std::nullopt },
            { "code", command.code },
            { "name", command.name },
            { "address", command.address },
            { "is_active", command.is_active },
        },
        user_id);
    // Built from the command without a second read: the summary has no joined or computed fields,
    // and the new id is the one value that the command lacks.
    return WarehouseSummary { .id = id,
        .code = command.code,
        .name = command.name,
        .address = command.address,
        .is_active = command.is_active };
}

std::optional<WarehouseSummary> SqlInventoryRepository::set_warehouse_active(
    const QUuid& company_id, const QUuid& user_id, const QUuid& warehouse_id, bool is_active)
{
    // The read must come before the update. The update is given the warehouse id without the
    // company, so the read is what ties the row to this company and rejects a deleted one; the ||
    // stops there when it finds nothing.
    if (!get_warehouse(company_id, warehouse_id)
        || !database::Base<WarehouseModel>::update(
            session_, warehouse_id, { { "is_active", is_active } }, user_id)) {
        return std::nullopt;
    }
    // Read again so that the caller gets the row as it stands after the update.
    return get_warehouse(company_id, warehouse_id);
}

// Returns false when the warehouse is unknown to the company or already deleted, so a repeated
// call leaves the first deletion's time, user and version as they are. Remaining stock is not
// looked at here: the caller locks with lock_stock and asks warehouse_levels first. The row stays
// in the table, which lets older movements go on showing its name.
bool SqlInventoryRepository::soft_delete_warehouse(
    const QUuid& company_id, const QUuid& user_id, const QUuid& warehouse_id)
{
    // Soft delete and deactivation are one change of the row: version moves by one.
    return session_
               .exec("UPDATE warehouses SET is_deleted = true, is_active = false,"
                     " deleted_at = $3, deleted_by_id = $4, updated_by_id = $4,"
                     " version = version + 1"
                     " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
                   { company_id, warehouse_id, core::DateTime::now_utc(), user_id })
               .affected_rows()
        > 0;
}

// Works like set_warehouse_active, including the company check by reading first. The returned
// summary also carries the total, summed anew.
std::optional<ProductSummary> SqlInventoryRepository::set_product_active(
    const QUuid& company_id, const QUuid& user_id, const QUuid& product_id, bool is_active)
{
    if (!get_product(company_id, product_id)
        || !database::Base<ProductModel>::update(
            session_, product_id, { { "is_active", is_active } }, user_id)) {
        return std::nullopt;
    }
    return get_product(company_id, product_id);
}

// Does not ask whether the card is in use; product_has_movements answers that, under the product
// lock of lock_stock.
bool SqlInventoryRepository::soft_delete_product(
    const QUuid& company_id, const QUuid& user_id, const QUuid& product_id)
{
    // The condition on is_deleted makes a second call touch no row, so it returns false and does
    // not move the version again.
    return session_
               .exec("UPDATE products SET is_deleted = true, is_active = false,"
                     " deleted_at = $3, deleted_by_id = $4, updated_by_id = $4,"
                     " version = version + 1"
                     " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
                   { company_id, product_id, core::DateTime::now_utc(), user_id })
               .affected_rows()
        > 0;
}

// Writes one manual movement as given, without looking at the level. A caller that must keep the
// level from falling below zero reads get_balance under lock_stock beforehand.
void SqlInventoryRepository::add_movement(
    const QUuid& company_id, const QUuid& user_id, const CreateStockMovementCommand& command)
{
    // Whatever type is not kInflow is written on the out side. A quantity of 5 gives 5 in and 0
    // out for an inflow, and 0 in and 5 out for the rest.
    const bool inflow = command.movement_type == QLatin1String(inventory::kInflow);
    const core::Decimal zero = core::Decimal(0).quantize(4);
    // The source id is NULL, and source_id = $2 does not match NULL, so find_postings does not
    // return manual movements.
    database::Base<StockMovementModel>::insert(session_,
        {
            { "company_id", company_id },
            { "product_id", command.product_id },
            { "warehouse_id", command.warehouse_id },
            { "location_id", std::nullopt },
            { "lot_id", std::nullopt },
            { "serial_id", std::nullopt },
            { "movement_date", command.movement_date },
            { "movement_type", command.movement_type },
            { "quantity_in", inflow ? command.quantity : zero },
            { "quantity_out", inflow ? zero : command.quantity },
            { "unit_cost", command.unit_cost },
            { "source_type", inventory::kManualStockSource },
            { "source_id", std::nullopt },
            { "document_no", command.document_no },
            { "counter_warehouse_id", std::nullopt },
            { "description", command.description },
        },
        user_id);
}

void SqlInventoryRepository::add_transfer(
    const QUuid& company_id, const QUuid& user_id, const CreateStockTransferCommand& command)
{
    // One transfer takes the same path as many, so both share the pairing and the default
    // description.
    add_transfers(company_id, user_id, { command });
}

// Reads the warehouse names once for the whole list, builds two rows for each transfer and writes
// them together. The rows of a pair cancel out over the company: -5 at the source and +5 at the
// target leave the product's total unchanged.
void SqlInventoryRepository::add_transfers(const QUuid& company_id, const QUuid& user_id,
    const std::vector<CreateStockTransferCommand>& commands)
{
    if (commands.empty()) {
        return;
    }
    // May hold the same warehouse many times; = ANY still returns each warehouse row once, so
    // duplicates need no removal.
    std::vector<QUuid> warehouse_ids;
    for (const CreateStockTransferCommand& command : commands) {
        warehouse_ids.push_back(command.source_warehouse_id);
        warehouse_ids.push_back(command.target_warehouse_id);
    }
    // The names for the default description, of the company's warehouses whatever their state.
    QHash<QUuid, QString> names;
    // The company condition matters beyond the names: a warehouse of another company is missing
    // from the map, and the check below then leaves its transfer out.
    for (const SqlRow& row : session_.exec(
             "SELECT id, name FROM warehouses WHERE company_id = $1 AND id = ANY($2::uuid[])",
             { company_id, uuid_array(warehouse_ids) })) {
        names.insert(row.get<QUuid>("id"), row.get<QString>("name"));
    }
    const core::Decimal zero = core::Decimal(0).quantize(4);
    std::vector<Row> rows;
    for (const CreateStockTransferCommand& command : commands) {
        // Both ends are tested before a row is built, so that a transfer gets either two rows or
        // none.
        if (!names.contains(command.source_warehouse_id)
            || !names.contains(command.target_warehouse_id)) {
            continue; // callers have read both warehouses
        }
        // Shared by both rows as their source id, which makes the pair findable through
        // find_postings with kStockTransferSource.
        const QUuid transfer_id = database::new_id();
        // A given description is kept even when it is an empty string; the default applies when
        // there is none. Moving from Main to Shop gives "Main → Shop stok transferi".
        const QString description = command.description.value_or(
            names.value(command.source_warehouse_id) + QStringLiteral(" → ")
            + names.value(command.target_warehouse_id) + QStringLiteral(" stok transferi"));
        const auto [out_id, in_id] = ordered_ids();
        // The giving row, which also serves as the pattern for the receiving one.
        const Row leg {
            .id = out_id,
            .product_id = command.product_id,
            .warehouse_id = command.source_warehouse_id,
            .movement_date = command.movement_date,
            .movement_type = inventory::kTransferOut,
            .quantity_in = zero,
            .quantity_out = command.quantity,
            .unit_cost = command.unit_cost,
            .source_type = inventory::kStockTransferSource,
            .source_id = transfer_id,
            .document_no = command.document_no,
            .counter_warehouse_id = command.target_warehouse_id,
            .description = description,
        };
        rows.push_back(leg);
        // Copying keeps the product, date, cost, source, document number and description equal in
        // both rows. The six fields set below are those that differ, so a field added to Row that
        // depends on the direction must be set here as well.
        Row in = leg;
        in.id = in_id;
        in.warehouse_id = command.target_warehouse_id;
        in.counter_warehouse_id = command.source_warehouse_id;
        in.movement_type = inventory::kTransferIn;
        // The sides are set the other way round from the giving row; leaving quantity_out as
        // copied would make the receiving row add nothing to its level.
        in.quantity_in = command.quantity;
        in.quantity_out = zero;
        rows.push_back(in);
    }
    insert_rows(company_id, user_id, rows);
}

// A sum without GROUP BY gives exactly one row even when there are no movements, so exec_one fits
// and COALESCE turns the missing sum into zero. Unknown or deleted products and warehouses are not
// told apart from empty ones.
core::Decimal SqlInventoryRepository::get_balance(
    const QUuid& company_id, const QUuid& product_id, const QUuid& warehouse_id)
{
    return quantity_at(session_.exec_one("SELECT COALESCE(SUM(quantity_in - quantity_out), 0)"
                                         " AS quantity FROM stock_movements"
                                         " WHERE company_id = $1 AND product_id = $2"
                                         " AND warehouse_id = $3 AND is_deleted = false",
                           { company_id, product_id, warehouse_id }),
        "quantity");
}

// Call it before reading the level a decision rests on. If 10 is read first and another writer
// takes 8 while this call waits, the 10 is out of date once the lock is held.
void SqlInventoryRepository::lock_stock(const QUuid& company_id,
    const std::vector<QUuid>& warehouse_ids, const std::vector<QUuid>& product_ids)
{
    // Always warehouses first, then products. A level of a product in a warehouse changes only
    // through a movement, and every writer of a movement holds its warehouses (and products)
    // first, so the warehouse row guards the level and the closing of the warehouse. The
    // product row guards the product's first movement against its removal. Inserting a
    // movement takes a key-share lock on its product and warehouses; with one fixed order of
    // the explicit locks, no two writers can wait for each other in a circle.
    lock_rows(session_, WarehouseModel::table, company_id, warehouse_ids);
    lock_rows(session_, ProductModel::table, company_id, product_ids);
}

// Lists what still stands in the warehouse, for deciding whether it can be closed. Products whose
// movements add up to zero are dropped, such as +5 and -5, while a negative level such as -2 is
// kept. Deleted products are left out.
std::vector<ProductStockLevel> SqlInventoryRepository::warehouse_levels(
    const QUuid& company_id, const QUuid& warehouse_id)
{
    std::vector<ProductStockLevel> levels;
    for (const SqlRow& row : session_.exec(
             "SELECT p.id, p.code, SUM(m.quantity_in - m.quantity_out) AS quantity"
             " FROM products p"
             " JOIN stock_movements m ON m.product_id = p.id AND m.company_id = p.company_id"
             " AND m.warehouse_id = $2 AND m.is_deleted = false"
             " WHERE p.company_id = $1 AND p.is_deleted = false"
             " GROUP BY p.id, p.code"
             " HAVING SUM(m.quantity_in - m.quantity_out) <> 0"
             " ORDER BY p.code",
             { company_id, warehouse_id })) {
        levels.push_back(
            { row.get<QUuid>("id"), row.get<QString>("code"), quantity_at(row, "quantity") });
    }
    return levels;
}

// Asks about history, not level: a product with +5 and -5 stands at zero and still gives true.
// Deleted movements do not count.
bool SqlInventoryRepository::product_has_movements(const QUuid& company_id, const QUuid& product_id)
{
    return session_
        .exec_optional("SELECT 1 FROM stock_movements"
                       " WHERE company_id = $1 AND product_id = $2 AND is_deleted = false LIMIT 1",
            { company_id, product_id })
        .has_value();
}

// Gives one result for each key in the order of wanted, so result[i] belongs to wanted[i]. A key
// without movements comes back as zero, and a key asked twice comes back twice.
std::vector<StockLevel> SqlInventoryRepository::levels(
    const QUuid& company_id, const std::vector<StockKey>& wanted)
{
    if (wanted.empty()) {
        return {};
    }
    // Two arrays of equal length that unnest pairs by position. The keys (P1, W1) and (P1, W2)
    // become {P1, P1} and {W1, W2}, which give back those two pairs and no other combination.
    std::vector<QUuid> products;
    std::vector<QUuid> warehouses;
    for (const StockKey& key : wanted) {
        products.push_back(key.product_id);
        warehouses.push_back(key.warehouse_id);
    }
    std::vector<StockLevel> result;
    for (const SqlRow& row : session_.exec(
             kLevelsSelect, { company_id, uuid_array(products), uuid_array(warehouses) })) {
        result.push_back({ row.get<QUuid>("product_id"), row.get<QUuid>("warehouse_id"),
            quantity_at(row, "quantity") });
    }
    return result;
}

// The returned ids are in the order of the postings, so a caller can match each movement to the
// line it came from. Levels are not checked here, and no postings give an empty list with nothing
// written.
std::vector<QUuid> SqlInventoryRepository::post(
    const QUuid& company_id, const QUuid& user_id, const std::vector<StockPosting>& postings)
{
    std::vector<Row> rows;
    std::vector<QUuid> ids;
    for (const StockPosting& posting : postings) {
        // Unlike add_movement, the in and out quantities come ready from the caller and the type
        // does not decide the side. They and the cost are brought to four decimal places, so 1.5
        // becomes 1.5000. A posting names a single warehouse, so the counter warehouse stays null.
        rows.push_back(Row {
            .id = database::new_id(),
            .product_id = posting.product_id,
            .warehouse_id = posting.warehouse_id,
            .movement_date = posting.movement_date,
            .movement_type = posting.movement_type,
            .quantity_in = posting.quantity_in.quantize(4),
            .quantity_out = posting.quantity_out.quantize(4),
            .unit_cost = posting.unit_cost.quantize(4),
            .source_type = posting.source_type,
            .source_id = posting.source_id,
            .document_no = posting.document_no,
            .counter_warehouse_id = QUuid(),
            .description = posting.description,
        });
        ids.push_back(rows.back().id);
    }
    insert_rows(company_id, user_id, rows);
    return ids;
}

// Returns the live movements a document wrote, oldest first, limited to the given source types.
// The id breaks ties between rows with the same creation time, which keeps the order stable.
std::vector<StockPostingRow> SqlInventoryRepository::find_postings(
    const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id)
{
    // The company and the source take places $1 and $2, so they must be in the list before
    // source_type_filter gets it for its own part of the text. The statement then has to run with
    // this same list.
    database::SqlParams params { company_id, source_id };
    const std::string sql
        = "SELECT id, product_id, warehouse_id, movement_type, quantity_in, quantity_out"
          " FROM stock_movements WHERE company_id = $1 AND source_id = $2 AND is_deleted = false"
        + source_type_filter(params, source_types) + " ORDER BY created_at, id";
    std::vector<StockPostingRow> rows;
    for (const SqlRow& row : session_.exec(sql, params)) {
        rows.push_back({ row.get<QUuid>("id"), row.get<QUuid>("product_id"),
            row.get<QUuid>("warehouse_id"), row.get<QString>("movement_type"),
            quantity_at(row, "quantity_in"), quantity_at(row, "quantity_out") });
    }
    return rows;
}

// Picks the movements by the same source types and source id as find_postings. The time comes from
// the caller, where the soft deletes above read the clock themselves, so that one action can use a
// single time for the several ledgers it voids.
int SqlInventoryRepository::void_postings(const QUuid& company_id, const QUuid& user_id,
    const std::vector<QString>& source_types, const QUuid& source_id, const QDateTime& deleted_at)
{
    return void_live_postings(session_, StockMovementModel::table, company_id, user_id,
        source_types, source_id, deleted_at);
}

// The common end of add_transfers and post. It takes the rows as they are, so quantities, ids and
// the pairing of transfers must be settled before the call.
void SqlInventoryRepository::insert_rows(
    const QUuid& company_id, const QUuid& user_id, const std::vector<Row>& rows)
{
    // Reached with no rows when post gets no postings or when add_transfers has left out each of
    // its transfers; there is then nothing to insert.
    if (rows.empty()) {
        return;
    }
    std::vector<database::ColumnValues> values;
    for (const Row& row : rows) {
        // The id is given explicitly, where add_movement leaves it to the insert, because post
        // returns these ids and transfers rely on their order. Each row lists the same columns in
        // the same order, including the unused location, lot and serial ones.
        values.push_back({
            { "id", row.id },
            { "company_id", company_id },
            { "product_id", row.product_id },
            { "warehouse_id", row.warehouse_id },
            { "location_id", std::nullopt },
            { "lot_id", std::nullopt },
            { "serial_id", std::nullopt },
            { "movement_date", row.movement_date },
            { "movement_type", row.movement_type },
            { "quantity_in", row.quantity_in },
            { "quantity_out", row.quantity_out },
            { "unit_cost", row.unit_cost },
            { "source_type", row.source_type },
            { "source_id", row.source_id },
            { "document_no", row.document_no },
            { "counter_warehouse_id", row.counter_warehouse_id },
            { "description", row.description },
        });
    }
    // One call for the whole list, so both rows of a transfer are handed over together with the
    // same user.
    database::Base<StockMovementModel>::insert_all(session_, values, user_id);
}

} // namespace erp::infrastructure::repositories
