/*
 * Describes the price list and quote tables as compile-time column lists, which
 * catalog_quotes_tables() hands to all_tables(). A quote refers to its customer by party_id, its
 * lines refer to the quote by quote_id, and a line may refer to a catalogue item by
 * service_item_id. Amounts are stored at each level rather than derived by the schema, so the code
 * that writes a line also has to keep the quote's totals in step.
 */
#pragma once

#include "infrastructure/database/table.h"

#include <array>
#include <vector>

namespace erp::infrastructure::database::models {

// The service catalogue from which quotes are priced, and the sales quotes with their
// revisions and lines.

struct ServiceCatalogItemModel {
    // vat_rate is a fraction: 0.2 is 20 percent, so 1000.00 net carries 200.00 VAT. revision_limit
    // and extra_revision_price have no default and may be null, which keeps "not stated" apart
    // from 0. The unit "İş" is two characters but four bytes in UTF-8; the limit of 40 counts
    // characters.
    static constexpr std::array columns = standard_columns<17>({ {
        { "company_id", "uuid", false },
        { "code", "character varying(60)", false },
        { "category", "character varying(120)", false },
        { "name", "character varying(255)", false },
        { "description", "text", true },
        { "min_price", "numeric(20,2)", false, "0" },
        { "max_price", "numeric(20,2)", false, "0" },
        { "unit", "character varying(40)", false, "İş" },
        { "currency", "character varying(3)", false, "TRY" },
        { "vat_rate", "numeric(8,4)", false, "0.2" },
        { "billing_period", "character varying(20)", false, "one_time" },
        { "revision_limit", "integer", true },
        { "extra_revision_price", "numeric(20,2)", true },
        { "notes", "text", true },
        { "requires_manual_price", "boolean", false, "false" },
        { "source_key", "character varying(180)", true },
        { "is_active", "boolean", false, "true" },
    } });
    static constexpr TableDef table { "service_catalog_items", columns };
};

// A revision is a further row of this table: revision_no starts at 1 and parent_quote_id, null for
// a quote without a predecessor, points to another quote. Totals default to 0, so a draft can be
// stored before its lines are priced. The approval columns, pdf_path and locked_at stay null until
// they are filled. The "%50" in the payment plan is plain text, but QString::arg would take it for
// a place marker if the text were used as a template.
struct SalesQuoteModel {
    static constexpr std::array columns = standard_columns<22>({ {
        { "company_id", "uuid", false },
        { "party_id", "uuid", false },
        { "document_no", "character varying(50)", false },
        { "revision_no", "integer", false, "1" },
        { "parent_quote_id", "uuid", true },
        { "quote_date", "date", false },
        { "valid_until", "date", false },
        { "status", "character varying(30)", false, "draft" },
        { "currency", "character varying(3)", false, "TRY" },
        { "subtotal", "numeric(20,2)", false, "0" },
        { "discount_total", "numeric(20,2)", false, "0" },
        { "vat_total", "numeric(20,2)", false, "0" },
        { "grand_total", "numeric(20,2)", false, "0" },
        { "payment_plan", "text", false, "%50 peşin, %50 teslimde" },
        { "price_display", "character varying(30)", false, "net_only" },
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

// The line carries its own code, description, unit and prices, so it can stand without a catalogue
// item and need not follow later price changes. Unit prices keep 4 decimals and totals 2: 3 x
// 33.3333 is 99.9999 and is stored as 100.00. Quantity, prices and totals have no default, so an
// insert must give them.
struct SalesQuoteLineModel {
    static constexpr std::array columns = standard_columns<17>({ {
        { "quote_id", "uuid", false },
        { "line_no", "integer", false },
        { "service_item_id", "uuid", true },
        { "item_code", "character varying(60)", true },
        { "description", "character varying(500)", false },
        { "detail", "text", true },
        { "quantity", "numeric(20,4)", false },
        { "unit", "character varying(40)", false, "İş" },
        { "list_unit_price", "numeric(20,4)", false },
        { "discount_percent", "numeric(8,4)", false, "0" },
        { "discount_amount", "numeric(20,2)", false, "0" },
        { "net_unit_price", "numeric(20,4)", false },
        { "vat_rate", "numeric(8,4)", false, "0.2" },
        { "list_total", "numeric(20,2)", false },
        { "net_total", "numeric(20,2)", false },
        { "vat_amount", "numeric(20,2)", false },
        { "gross_total", "numeric(20,2)", false },
    } });
    static constexpr TableDef table { "sales_quote_lines", columns };
};

// Quotes come before the lines that refer to them; a new model must be added here to reach
// all_tables().
inline std::vector<TableDef> catalog_quotes_tables()
{
    return {
        ServiceCatalogItemModel::table,
        SalesQuoteModel::table,
        SalesQuoteLineModel::table,
    };
}

} // namespace erp::infrastructure::database::models
