/*
 * Describes the stock tables as compile-time constants and returns them as one list. Products
 * point to a unit and optionally a category, and stock_movements points to a product and a
 * warehouse, with optional location, lot and serial. Most models let standard_columns complete
 * their rows, while the balance table spells out its full column list and passes extra flags to
 * TableDef. Quantities and unit costs use numeric(20,4), so four decimals survive where money
 * totals elsewhere keep two.
 */
#pragma once

#include "infrastructure/database/table.h"

#include <array>
#include <vector>

namespace erp::infrastructure::database::models {

// Units, product categories, stock cards, warehouses and the stock movements from which
// every stock level is summed, plus the lot, serial, location and balance tables the schema
// holds without use.

struct UnitModel {
    // precision is only a number stored with the unit. Quantity columns keep four decimals
    // whatever it says, so a unit with precision 2 does not stop 1.2345 from being stored;
    // rounding to it is up to the code that uses the unit.
    static constexpr std::array columns = standard_columns<4>({ {
        { "company_id", "uuid", false },
        { "code", "character varying(20)", false },
        { "name", "character varying(80)", false },
        { "precision", "integer", false, "2" },
    } });
    static constexpr TableDef table { "units", columns };
};

// A null parent_id marks a top category, and products may have no category at all, so listings by
// category need a place for those.
struct ProductCategoryModel {
    static constexpr std::array columns = standard_columns<4>({ {
        { "company_id", "uuid", false },
        { "code", "character varying(40)", false },
        { "name", "character varying(160)", false },
        { "parent_id", "uuid", true },
    } });
    static constexpr TableDef table { "product_categories", columns };
};

// unit_id is required, so a unit has to exist before the first product can be saved.
struct ProductModel {
    // The default vat_rate of 20 shows that rates are percentages: 100.0000 at 20 carries 20.00 of
    // VAT, while 0.20 would mean a fifth of one percent. Barcodes are text, which keeps their
    // leading zeros.
    static constexpr std::array columns = standard_columns<15>({ {
        { "company_id", "uuid", false },
        { "category_id", "uuid", true },
        { "unit_id", "uuid", false },
        { "code", "character varying(60)", false },
        { "name", "character varying(255)", false },
        { "barcode", "character varying(80)", true },
        { "qr_code", "character varying(255)", true },
        { "product_type", "character varying(20)", false, "stock" },
        { "purchase_price", "numeric(20,4)", false, "0" },
        { "sales_price", "numeric(20,4)", false, "0" },
        { "vat_rate", "numeric(8,4)", false, "20" },
        { "minimum_stock", "numeric(20,4)", false, "0" },
        { "track_serial", "boolean", false, "false" },
        { "track_lot", "boolean", false, "false" },
        { "is_active", "boolean", false, "true" },
    } });
    static constexpr TableDef table { "products", columns };
};

struct WarehouseModel {
    static constexpr std::array columns = standard_columns<6>({ {
        { "company_id", "uuid", false },
        { "branch_id", "uuid", true },
        { "code", "character varying(40)", false },
        { "name", "character varying(160)", false },
        { "address", "text", true },
        { "is_active", "boolean", false, "true" },
    } });
    static constexpr TableDef table { "warehouses", columns };
};

// A location has no company_id and reaches the company through its warehouse.
struct WarehouseLocationModel {
    static constexpr std::array columns = standard_columns<3>({ {
        { "warehouse_id", "uuid", false },
        { "code", "character varying(40)", false },
        { "name", "character varying(120)", false },
    } });
    static constexpr TableDef table { "warehouse_locations", columns };
};

// Either date may be null. In SQL a comparison with null is not true, so a lot without an
// expiration_date drops out of both the expired and the not yet expired filter unless null is
// handled.
struct StockLotModel {
    static constexpr std::array columns = standard_columns<4>({ {
        { "product_id", "uuid", false },
        { "lot_no", "character varying(80)", false },
        { "production_date", "date", true },
        { "expiration_date", "date", true },
    } });
    static constexpr TableDef table { "stock_lots", columns };
};

// One row stands for one serial number of a product, which counts as in_stock unless the insert
// says otherwise.
struct StockSerialModel {
    static constexpr std::array columns = standard_columns<3>({ {
        { "product_id", "uuid", false },
        { "serial_no", "character varying(120)", false },
        { "status", "character varying(30)", false, "in_stock" },
    } });
    static constexpr TableDef table { "stock_serials", columns };
};

// In and out are two columns that both default to 0, so a level is the sum of quantity_in minus
// the sum of quantity_out: 10.0000 in and 3.0000 out leave 7.0000.
struct StockMovementModel {
    static constexpr std::array columns = standard_columns<16>({ {
        { "company_id", "uuid", false },
        { "product_id", "uuid", false },
        { "warehouse_id", "uuid", false },
        { "location_id", "uuid", true },
        { "lot_id", "uuid", true },
        { "serial_id", "uuid", true },
        { "movement_date", "timestamp with time zone", false },
        { "movement_type", "character varying(30)", false },
        { "quantity_in", "numeric(20,4)", false, "0" },
        { "quantity_out", "numeric(20,4)", false, "0" },
        { "unit_cost", "numeric(20,4)", false, "0" },
        { "source_type", "character varying(50)", true },
        { "source_id", "uuid", true },
        { "document_no", "character varying(80)", true },
        { "counter_warehouse_id", "uuid", true },
        { "description", "text", true },
    } });
    static constexpr TableDef table { "stock_movements", columns };
};

// Composite primary key (product_id, warehouse_id, location_id) and its own updated_at, no audit
// columns.
struct StockBalanceModel {
    // The size is written out here because standard_columns is not used. A seventh row without
    // raising the 6 does not compile, but a removed row would leave an empty entry at the end.
    // location_id may not be null, unlike in stock_movements, since it is part of the key.
    static constexpr std::array<ColumnDef, 6> columns { {
        { "product_id", "uuid", false },
        { "warehouse_id", "uuid", false },
        { "location_id", "uuid", false },
        { "quantity", "numeric(20,4)", false, "0" },
        { "average_cost", "numeric(20,4)", false, "0" },
        { "updated_at", "timestamp with time zone", false },
    } };
    // This is the one table that passes the last two arguments. Dropping them would make it be
    // treated like the tables built with standard_columns, which its column list does not match.
    static constexpr TableDef table { "stock_balances", columns, false, false };
};

inline std::vector<TableDef> inventory_tables()
{
    // stock_movements follows the product, warehouse, location, lot and serial tables because it
    // refers to each of them.
    return {
        UnitModel::table,
        ProductCategoryModel::table,
        ProductModel::table,
        WarehouseModel::table,
        WarehouseLocationModel::table,
        StockLotModel::table,
        StockSerialModel::table,
        StockMovementModel::table,
        StockBalanceModel::table,
    };
}

} // namespace erp::infrastructure::database::models
