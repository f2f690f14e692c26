#pragma once

#include "infrastructure/database/table.h"

#include <array>
#include <vector>

namespace erp::infrastructure::database::models {

// The service catalogue from which quotes are priced, and the sales quotes with their
// revisions and lines.

struct ServiceCatalogItemModel {
    static constexpr std::array columns = standard_columns<17>({ {
        { "company_id", "uuid", false },
        { "code", "character varying(60)", false },
        { "category", "character varying(120)", false },
        { "name", "character varying(255)", false },
        { "description", "text", true },
        { "min_price", "numeric(20,2)", false },
        { "max_price", "numeric(20,2)", false },
        { "unit", "character varying(40)", false },
        { "currency", "character varying(3)", false },
        { "vat_rate", "numeric(8,4)", false },
        { "billing_period", "character varying(20)", false },
        { "revision_limit", "integer", true },
        { "extra_revision_price", "numeric(20,2)", true },
        { "notes", "text", true },
        { "requires_manual_price", "boolean", false },
        { "source_key", "character varying(180)", true },
        { "is_active", "boolean", false },
    } });
    static constexpr TableDef table { "service_catalog_items", columns };
};

struct SalesQuoteModel {
    static constexpr std::array columns = standard_columns<22>({ {
        { "company_id", "uuid", false },
        { "party_id", "uuid", false },
        { "document_no", "character varying(50)", false },
        { "revision_no", "integer", false },
        { "parent_quote_id", "uuid", true },
        { "quote_date", "date", false },
        { "valid_until", "date", false },
        { "status", "character varying(30)", false },
        { "currency", "character varying(3)", false },
        { "subtotal", "numeric(20,2)", false },
        { "discount_total", "numeric(20,2)", false },
        { "vat_total", "numeric(20,2)", false },
        { "grand_total", "numeric(20,2)", false },
        { "payment_plan", "text", false },
        { "price_display", "character varying(30)", false },
        { "notes", "text", true },
        { "terms", "text", true },
        { "approved_at", "timestamp with time zone", true },
        { "approval_channel", "character varying(40)", true },
        { "approver_name", "character varying(160)", true },
        { "pdf_path", "character varying(500)", true },
        { "locked_at", "timestamp with time zone", true },
    } });
    static constexpr TableDef table { "sales_quotes", columns };
};

struct SalesQuoteLineModel {
    static constexpr std::array columns = standard_columns<17>({ {
        { "quote_id", "uuid", false },
        { "line_no", "integer", false },
        { "service_item_id", "uuid", true },
        { "item_code", "character varying(60)", true },
        { "description", "character varying(500)", false },
        { "detail", "text", true },
        { "quantity", "numeric(20,4)", false },
        { "unit", "character varying(40)", false },
        { "list_unit_price", "numeric(20,4)", false },
        { "discount_percent", "numeric(8,4)", false },
        { "discount_amount", "numeric(20,2)", false },
        { "net_unit_price", "numeric(20,4)", false },
        { "vat_rate", "numeric(8,4)", false },
        { "list_total", "numeric(20,2)", false },
        { "net_total", "numeric(20,2)", false },
        { "vat_amount", "numeric(20,2)", false },
        { "gross_total", "numeric(20,2)", false },
    } });
    static constexpr TableDef table { "sales_quote_lines", columns };
};

inline std::vector<TableDef> catalog_quotes_tables()
{
    return {
        ServiceCatalogItemModel::table,
        SalesQuoteModel::table,
        SalesQuoteLineModel::table,
    };
}

} // namespace erp::infrastructure::database::models
