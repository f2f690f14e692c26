/*
 * Describes the trade documents as compile-time constants, mostly as pairs of a header table and a
 * line table joined by an id such as invoice_id. Headers carry party, dates, status and, except
 * for shipments, totals, while lines carry products and quantities. Totals are ordinary columns,
 * so the code that changes a line must also bring the header up to date. trade_tables returns the
 * whole group with each header ahead of its lines.
 */
#pragma once

#include "infrastructure/database/table.h"

#include <array>
#include <vector>

namespace erp::infrastructure::database::models {

// Invoices, back-office sales offers, purchase and sales orders with their lines, and the
// shipment and commission tables the schema holds without use.

struct InvoiceModel {
    // The open amount is not stored; it is grand_total minus paid_total, so 1200.00 with 500.00
    // paid leaves 700.00. fiscal_period_id is required, so the period must exist before even a
    // draft can be saved. All totals default to 0, which makes an invoice without lines valid as a
    // row.
    static constexpr std::array columns = standard_columns<18>({ {
        { "company_id", "uuid", false },
        { "branch_id", "uuid", true },
        { "fiscal_period_id", "uuid", false },
        { "party_id", "uuid", false },
        { "invoice_type", "character varying(30)", false },
        { "document_no", "character varying(50)", false },
        { "invoice_date", "date", false },
        { "due_date", "date", true },
        { "currency", "character varying(3)", false, "TRY" },
        { "exchange_rate", "numeric(20,8)", false, "1" },
        { "subtotal", "numeric(20,2)", false, "0" },
        { "discount_total", "numeric(20,2)", false, "0" },
        { "vat_total", "numeric(20,2)", false, "0" },
        { "withholding_total", "numeric(20,2)", false, "0" },
        { "grand_total", "numeric(20,2)", false, "0" },
        { "paid_total", "numeric(20,2)", false, "0" },
        { "status", "character varying(20)", false, "draft" },
        { "notes", "text", true },
    } });
    static constexpr TableDef table { "invoices", columns };
};

// product_id may be null but description may not, so a line can bill something that is not a
// product and still has a text to print.
struct InvoiceLineModel {
    // Quantity and price keep four decimals and line_total two, so the total is rounded: 3.0000 at
    // 0.3333 is 0.9999 and is stored as 1.00. vat_rate defaults to 0 here but to 20 on products,
    // so a line has to be given the product's rate explicitly.
    static constexpr std::array columns = standard_columns<11>({ {
        { "invoice_id", "uuid", false },
        { "line_no", "integer", false },
        { "product_id", "uuid", true },
        { "description", "character varying(500)", false },
        { "quantity", "numeric(20,4)", false },
        { "unit_price", "numeric(20,4)", false },
        { "discount_rate", "numeric(8,4)", false, "0" },
        { "vat_rate", "numeric(8,4)", false, "0" },
        { "withholding_rate", "numeric(8,4)", false, "0" },
        { "line_total", "numeric(20,2)", false },
        { "warehouse_id", "uuid", true },
    } });
    static constexpr TableDef table { "invoice_lines", columns };
};

// direction defaults to sales and status to draft. valid_until may be null, so a check for expired
// offers has to decide what an offer without an end date means.
struct OfferModel {
    static constexpr std::array columns = standard_columns<10>({ {
        { "company_id", "uuid", false },
        { "party_id", "uuid", false },
        { "document_no", "character varying(50)", false },
        { "offer_date", "date", false },
        { "valid_until", "date", true },
        { "direction", "character varying(20)", false, "sales" },
        { "status", "character varying(20)", false, "draft" },
        { "currency", "character varying(3)", false, "TRY" },
        { "grand_total", "numeric(20,2)", false, "0" },
        { "notes", "text", true },
    } });
    static constexpr TableDef table { "offers", columns };
};

// Offer lines have no discount, VAT or withholding columns, so turning an offer into an invoice
// means getting those rates from somewhere else.
struct OfferLineModel {
    static constexpr std::array columns = standard_columns<7>({ {
        { "offer_id", "uuid", false },
        { "line_no", "integer", false },
        { "product_id", "uuid", true },
        { "description", "character varying(500)", false },
        { "quantity", "numeric(20,4)", false },
        { "unit_price", "numeric(20,4)", false },
        { "line_total", "numeric(20,2)", false },
    } });
    static constexpr TableDef table { "offer_lines", columns };
};

// Purchase and sales orders share this table. order_type has no default, unlike the direction of
// an offer, so each insert has to say which kind it is.
struct OrderModel {
    static constexpr std::array columns = standard_columns<10>({ {
        { "company_id", "uuid", false },
        { "party_id", "uuid", false },
        { "order_type", "character varying(20)", false },
        { "document_no", "character varying(50)", false },
        { "order_date", "date", false },
        { "delivery_date", "date", true },
        { "status", "character varying(30)", false, "draft" },
        { "currency", "character varying(3)", false, "TRY" },
        { "grand_total", "numeric(20,2)", false, "0" },
        { "notes", "text", true },
    } });
    static constexpr TableDef table { "orders", columns };
};

struct OrderLineModel {
    static constexpr std::array columns = standard_columns<8>({ {
        { "order_id", "uuid", false },
        { "line_no", "integer", false },
        { "product_id", "uuid", true },
        { "description", "character varying(500)", false },
        { "quantity", "numeric(20,4)", false },
        { "delivered_quantity", "numeric(20,4)", false, "0" },
        { "unit_price", "numeric(20,4)", false },
        { "line_total", "numeric(20,2)", false },
    } });
    static constexpr TableDef table { "order_lines", columns };
};

// order_id may be null, so a shipment can stand without an order. shipment_date keeps the time of
// day, while invoice_date and order_date are bare dates.
struct ShipmentModel {
    static constexpr std::array columns = standard_columns<8>({ {
        { "company_id", "uuid", false },
        { "party_id", "uuid", false },
        { "order_id", "uuid", true },
        { "document_no", "character varying(50)", false },
        { "shipment_date", "timestamp with time zone", false },
        { "direction", "character varying(20)", false },
        { "status", "character varying(20)", false, "draft" },
        { "notes", "text", true },
    } });
    static constexpr TableDef table { "shipments", columns };
};

// Unlike the other line tables, product_id is required here and there is no line_no, so the rows
// hold no line order of their own. order_line_id links a line to what was ordered and is null when
// there is no such line.
struct ShipmentLineModel {
    static constexpr std::array columns = standard_columns<5>({ {
        { "shipment_id", "uuid", false },
        { "product_id", "uuid", false },
        { "warehouse_id", "uuid", false },
        { "quantity", "numeric(20,4)", false },
        { "order_line_id", "uuid", true },
    } });
    static constexpr TableDef table { "shipment_lines", columns };
};

// rate and amount are both stored, so a later change of rate leaves the amount of existing rows
// alone. Read as a percentage, 2.5000 on 10000.00 gives 250.00. amount has no default and must be
// supplied, while rate falls back to 0.
struct SalesCommissionModel {
    static constexpr std::array columns = standard_columns<6>({ {
        { "company_id", "uuid", false },
        { "employee_id", "uuid", false },
        { "invoice_id", "uuid", false },
        { "rate", "numeric(8,4)", false, "0" },
        { "amount", "numeric(20,2)", false },
        { "status", "character varying(20)", false, "accrued" },
    } });
    static constexpr TableDef table { "sales_commissions", columns };
};

inline std::vector<TableDef> trade_tables()
{
    // shipment_lines comes after order_lines as well as shipments because it refers to both, and
    // sales_commissions comes after invoices for the same reason. New tables belong after the ones
    // they refer to.
    return {
        InvoiceModel::table,
        InvoiceLineModel::table,
        OfferModel::table,
        OfferLineModel::table,
        OrderModel::table,
        OrderLineModel::table,
        ShipmentModel::table,
        ShipmentLineModel::table,
        SalesCommissionModel::table,
    };
}

} // namespace erp::infrastructure::database::models
