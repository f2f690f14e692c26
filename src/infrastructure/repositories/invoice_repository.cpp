/*
 * Saves priced invoices with their ledger effects, and reads invoices and the parties, products
 * and warehouses they can use back as application records. Saving finds or creates the fiscal
 * period, inserts header and lines, posts to the party's account and to stock, then rereads the
 * invoice through the same query that serves its details. The party and inventory repositories are
 * built over the same session, so one transaction covers all of it. Locks and balance reads are
 * separate methods for the caller to run before add_invoice, the party first and the stock after
 * it.
 */
#include "infrastructure/repositories/invoice_repository.h"

#include "application/inventory/inventory_records.h"
#include "application/invoices/invoice_pricing.h"
#include "application/parties/party_records.h"
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/models/trade.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/inventory_repository.h"
#include "infrastructure/repositories/ledger_postings.h"
#include "infrastructure/repositories/party_options.h"
#include "infrastructure/repositories/party_repository.h"
#include "infrastructure/repositories/row_locks.h"

#include <QTimeZone>
#include <stdexcept>
#include <string>

namespace erp::infrastructure::repositories {

namespace invoices = application::invoices;

using core::Decimal;
using database::SqlRow;
using database::models::FiscalPeriodModel;
using database::models::InvoiceLineModel;
using database::models::InvoiceModel;
using invoices::CalculatedInvoiceLine;
using invoices::CreateInvoiceCommand;
using invoices::InvoiceDetails;
using invoices::InvoiceLineRow;
using invoices::InvoicePartyOption;
using invoices::InvoiceProductOption;
using invoices::InvoiceStockKey;
using invoices::InvoiceSummary;
using invoices::InvoiceTotals;
using invoices::InvoiceWarehouseOption;

namespace {

// Read back half up, as the area computes: money to 0.01, quantities, prices and rates to
// 0.0001; NULL is 0.
Decimal decimal_at(const SqlRow& row, std::string_view column, int scale)
{
    // Reading an optional is what lets NULL become 0. With half up, 12.345 at scale 2 gives 12.35,
    // where rounding half to even would give 12.34 and differ from the computed amounts.
    return row.get<std::optional<Decimal>>(column).value_or(Decimal()).quantize(
        scale, core::Rounding::HalfUp);
}

Decimal money_up(const SqlRow& row, std::string_view column)
{
    return decimal_at(row, column, 2);
}

Decimal fourth(const SqlRow& row, std::string_view column)
{
    return decimal_at(row, column, 4);
}

// Live invoices with their account's code and name (whatever the account's deletion flag) and
// the number of their live lines.
constexpr std::string_view kSummarySelect = R"sql(
SELECT i.id, i.invoice_type, i.document_no, i.invoice_date, i.due_date, i.party_id,
       p.code AS party_code, p.name AS party_name, p.tax_number AS party_tax_number, i.currency,
       c.line_count, i.subtotal, i.discount_total, i.vat_total, i.grand_total, i.paid_total,
       i.status, i.notes
FROM invoices i
JOIN parties p ON p.id = i.party_id
CROSS JOIN LATERAL (
    SELECT count(*)::integer AS line_count FROM invoice_lines l
    WHERE l.invoice_id = i.id AND l.is_deleted = false
) c
WHERE i.company_id = $1 AND i.is_deleted = false
)sql";

// The LEFT JOINs keep a line that has no product, unit or warehouse row; inner joins would drop it
// from the details while the summary still counted it. Deletion flags of the joined tables are not
// tested, so a removed product still shows its code and name. There is no company condition: the
// caller must first have found the invoice under its company.
constexpr std::string_view kLinesSelect = R"sql(
SELECT l.line_no, pr.code AS product_code, pr.name AS product_name, w.code AS warehouse_code,
       w.name AS warehouse_name, u.code AS unit_code, l.quantity, l.unit_price, l.discount_rate,
       l.vat_rate, l.line_total
FROM invoice_lines l
LEFT JOIN products pr ON pr.id = l.product_id
LEFT JOIN units u ON u.id = pr.unit_id
LEFT JOIN warehouses w ON w.id = l.warehouse_id
WHERE l.invoice_id = $1 AND l.is_deleted = false
ORDER BY l.line_no, l.id
)sql";

// Ends inside the WHERE clause so that callers can append a further AND or an ORDER BY. Appended
// columns need the p. prefix, since units has an id and a code too. Inactive products are included
// and flagged, which leaves the decision to the caller.
constexpr std::string_view kProductSelect
    = "SELECT p.id, p.code, p.name, u.code AS unit_code, p.product_type, p.purchase_price,"
      " p.sales_price, p.vat_rate, p.is_active FROM products p JOIN units u ON u.id = p.unit_id"
      " WHERE p.company_id = $1 AND p.is_deleted = false";

// Open ended like kProductSelect, but without an alias, so appended conditions use bare column
// names. Inactive warehouses come back as well.
constexpr std::string_view kWarehouseSelect = "SELECT id, code, name, is_active FROM warehouses"
                                              " WHERE company_id = $1 AND is_deleted = false";

// The live period holding a date; the latest starting one should periods overlap.
constexpr std::string_view kPeriodSelect
    = "SELECT id, is_closed FROM fiscal_periods"
      " WHERE company_id = $1 AND is_deleted = false AND start_date <= $2 AND end_date >= $2"
      " ORDER BY start_date DESC, id LIMIT 1";

// A number is taken per company, invoice type and fiscal period, so the same number may return in
// another period. The inner query must choose the period exactly as kPeriodSelect does, or the
// check would look in a different period from the one add_invoice writes to. If no period holds
// the date, the inner query gives NULL, the comparison is not true and the answer is false, which
// is right because no invoice can yet belong to that period.
constexpr std::string_view kNumberExists = R"sql(
SELECT EXISTS (
    SELECT 1 FROM invoices i
    WHERE i.company_id = $1 AND i.is_deleted = false AND i.invoice_type = $2
      AND i.document_no = $3
      AND i.fiscal_period_id = (
          SELECT f.id FROM fiscal_periods f
          WHERE f.company_id = $1 AND f.is_deleted = false AND f.start_date <= $4
            AND f.end_date >= $4
          ORDER BY f.start_date DESC, f.id LIMIT 1)
) AS found
)sql";

// Takes a kSummarySelect row. That query also returns notes and party_tax_number, which are left
// out here and read from the same row by get_invoice_details.
InvoiceSummary summary_from(const SqlRow& row)
{
    return InvoiceSummary {
        .id = row.get<QUuid>("id"),
        .invoice_type = row.get<QString>("invoice_type"),
        .document_no = row.get<QString>("document_no"),
        .invoice_date = row.get<QDate>("invoice_date"),
        .due_date = row.get<std::optional<QDate>>("due_date"),
        .party_id = row.get<QUuid>("party_id"),
        .party_code = row.get<QString>("party_code"),
        .party_name = row.get<QString>("party_name"),
        .currency = row.get<QString>("currency"),
        .line_count = row.get<int>("line_count"),
        .subtotal = money_up(row, "subtotal"),
        .discount_total = money_up(row, "discount_total"),
        .vat_total = money_up(row, "vat_total"),
        .grand_total = money_up(row, "grand_total"),
        .paid_total = money_up(row, "paid_total"),
        .status = row.get<QString>("status"),
    };
}

InvoiceProductOption product_from(const SqlRow& row)
{
    return InvoiceProductOption {
        .id = row.get<QUuid>("id"),
        .code = row.get<QString>("code"),
        .name = row.get<QString>("name"),
        .unit_code = row.get<QString>("unit_code"),
        .product_type = row.get<QString>("product_type"),
        .purchase_price = fourth(row, "purchase_price"),
        .sales_price = fourth(row, "sales_price"),
        .vat_rate = fourth(row, "vat_rate"),
        .is_active = row.get<bool>("is_active"),
    };
}

InvoiceWarehouseOption warehouse_from(const SqlRow& row)
{
    return InvoiceWarehouseOption {
        .id = row.get<QUuid>("id"),
        .code = row.get<QString>("code"),
        .name = row.get<QString>("name"),
        .is_active = row.get<bool>("is_active"),
    };
}

// The query returns no gross, discount, net or VAT amount, so they are worked out again from the
// stored quantity, price and rates. line_total comes from its column instead. A change to the
// rounding in line_amounts would therefore alter the first four on old invoices and leave the
// total as it was saved.
InvoiceLineRow line_from(const SqlRow& row)
{
    const Decimal quantity = fourth(row, "quantity");
    const Decimal unit_price = fourth(row, "unit_price");
    const Decimal discount_rate = fourth(row, "discount_rate");
    const Decimal vat_rate = fourth(row, "vat_rate");
    const invoices::InvoiceLineAmounts amounts
        = invoices::line_amounts(quantity, unit_price, discount_rate, vat_rate);
    // The five joined texts are read as optional because the LEFT JOINs give NULL for a missing
    // product, unit or warehouse; such a text becomes an empty string.
    return InvoiceLineRow {
        .line_no = row.get<int>("line_no"),
        .product_code = row.get<std::optional<QString>>("product_code").value_or(QString()),
        .product_name = row.get<std::optional<QString>>("product_name").value_or(QString()),
        .warehouse_code = row.get<std::optional<QString>>("warehouse_code").value_or(QString()),
        .warehouse_name = row.get<std::optional<QString>>("warehouse_name").value_or(QString()),
        .unit_code = row.get<std::optional<QString>>("unit_code").value_or(QString()),
        .quantity = quantity,
        .unit_price = unit_price,
        .discount_rate = discount_rate,
        .vat_rate = vat_rate,
        .gross_amount = amounts.gross_amount,
        .discount_amount = amounts.discount_amount,
        .net_amount = amounts.net_amount,
        .vat_amount = amounts.vat_amount,
        .line_total = money_up(row, "line_total"),
    };
}

} // namespace

// An empty clock is replaced by the system's local time, because calling an empty std::function
// throws std::bad_function_call. A caller can pass a fixed clock to make posting times
// predictable.
SqlInvoiceRepository::SqlInvoiceRepository(
    database::Session& session, std::function<QDateTime()> clock)
    : session_(session)
    , clock_(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
{
}

// Newest invoice date first. created_at orders invoices of the same date, and id settles remaining
// ties so the order does not shift between reads.
std::vector<InvoiceSummary> SqlInvoiceRepository::list_invoices(const QUuid& company_id)
{
    return session_
        .exec(std::string(kSummarySelect)
                + " ORDER BY i.invoice_date DESC, i.created_at DESC, i.id DESC",
            { company_id })
        .records(summary_from);
}

std::optional<InvoiceDetails> SqlInvoiceRepository::get_invoice_details(
    const QUuid& company_id, const QUuid& invoice_id)
{
    // The company condition sits in this query, so an id that belongs to another company yields no
    // header and its lines are never read.
    const std::optional<SqlRow> header = session_.exec_optional(
        std::string(kSummarySelect) + " AND i.id = $2", { company_id, invoice_id });
    if (!header) {
        return std::nullopt;
    }
    InvoiceDetails details {
        .invoice = summary_from(*header),
        .notes = header->get<std::optional<QString>>("notes"),
        .lines = {},
        .party_tax_number = header->get<std::optional<QString>>("party_tax_number"),
    };
    // The invoice id alone is enough here because the header above has already tied it to the
    // company.
    for (const SqlRow& row : session_.exec(kLinesSelect, { invoice_id })) {
        details.lines.push_back(line_from(row));
    }
    // Replaces the count from the header query with the number of lines actually read, so the two
    // agree even if another transaction commits a change between the statements.
    details.invoice.line_count = static_cast<int>(details.lines.size());
    return details;
}

// As in the two lists below, id closes the ORDER BY so that entries with equal name and code keep
// a steady order.
std::vector<InvoicePartyOption> SqlInvoiceRepository::list_parties(const QUuid& company_id)
{
    return session_
        .exec(std::string(kPartyOptionSelect) + " ORDER BY name, code, id", { company_id })
        .records(party_option_from<InvoicePartyOption>);
}

std::vector<InvoiceProductOption> SqlInvoiceRepository::list_products(const QUuid& company_id)
{
    return session_
        .exec(std::string(kProductSelect) + " ORDER BY p.name, p.code, p.id", { company_id })
        .records(product_from);
}

std::vector<InvoiceWarehouseOption> SqlInvoiceRepository::list_warehouses(const QUuid& company_id)
{
    return session_.exec(std::string(kWarehouseSelect) + " ORDER BY name, code, id", { company_id })
        .records(warehouse_from);
}

// Meant for the saving transaction, not for display: FOR UPDATE holds the row until commit or
// rollback and makes other writers of that card wait. list_parties reads without such a lock.
std::optional<InvoicePartyOption> SqlInvoiceRepository::get_party(
    const QUuid& company_id, const QUuid& party_id)
{
    // Held before the stock is locked (the lock order): the card's removal waits for the
    // invoice's posting, or the invoice finds the card removed.
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kPartyOptionSelect) + " AND id = $2 FOR UPDATE", { company_id, party_id });
    return row ? std::optional(party_option_from<InvoicePartyOption>(*row)) : std::nullopt;
}

// A plain read without a row lock, unlike get_party. An unknown or deleted product, or one of
// another company, gives nullopt.
std::optional<InvoiceProductOption> SqlInvoiceRepository::get_product(
    const QUuid& company_id, const QUuid& product_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kProductSelect) + " AND p.id = $2", { company_id, product_id });
    return row ? std::optional(product_from(*row)) : std::nullopt;
}

std::optional<InvoiceWarehouseOption> SqlInvoiceRepository::get_warehouse(
    const QUuid& company_id, const QUuid& warehouse_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kWarehouseSelect) + " AND id = $2", { company_id, warehouse_id });
    return row ? std::optional(warehouse_from(*row)) : std::nullopt;
}

// The result has no fixed order and may be shorter than the input: unknown, deleted or foreign ids
// are left out, and a repeated id gives one row. Ids A, B, A return at most two products, so
// callers must match by id and not by position.
std::vector<InvoiceProductOption> SqlInvoiceRepository::get_products(
    const QUuid& company_id, const std::vector<QUuid>& product_ids)
{
    std::vector<InvoiceProductOption> products;
    // An empty array would match no row anyway; returning here saves the round trip.
    if (product_ids.empty()) {
        return products;
    }
    for (const SqlRow& row :
        session_.exec(std::string(kProductSelect) + " AND p.id = ANY($2::uuid[])",
            { company_id, uuid_array(product_ids) })) {
        products.push_back(product_from(row));
    }
    return products;
}

// Follows the same rules as get_products: match the results by id, and treat an absent id as not
// found.
std::vector<InvoiceWarehouseOption> SqlInvoiceRepository::get_warehouses(
    const QUuid& company_id, const std::vector<QUuid>& warehouse_ids)
{
    std::vector<InvoiceWarehouseOption> warehouses;
    if (warehouse_ids.empty()) {
        return warehouses;
    }
    for (const SqlRow& row :
        session_.exec(std::string(kWarehouseSelect) + " AND id = ANY($2::uuid[])",
            { company_id, uuid_array(warehouse_ids) })) {
        warehouses.push_back(warehouse_from(row));
    }
    return warehouses;
}

bool SqlInvoiceRepository::document_no_exists(const QUuid& company_id, const QString& invoice_type,
    const QString& document_no, const QDate& invoice_date)
{
    return session_.exec_scalar<bool>(
        kNumberExists, { company_id, invoice_type, document_no, invoice_date });
}

// Asks for a list of one key. at(0) throws std::out_of_range should no level come back, instead of
// reading past the end.
Decimal SqlInvoiceRepository::get_stock_balance(
    const QUuid& company_id, const QUuid& product_id, const QUuid& warehouse_id)
{
    return get_stock_balances(company_id, { { product_id, warehouse_id } }).at(0);
}

// Balances carry no ids, so the caller pairs them with keys by position; this holds as long as
// levels answers in the order of wanted. Take lock_stock first when the balance decides whether a
// sale may be saved, as the read itself reserves nothing.
std::vector<Decimal> SqlInvoiceRepository::get_stock_balances(
    const QUuid& company_id, const std::vector<InvoiceStockKey>& keys)
{
    std::vector<application::inventory::StockKey> wanted;
    for (const InvoiceStockKey& key : keys) {
        wanted.push_back({ key.product_id, key.warehouse_id });
    }
    SqlInventoryRepository stock(session_);
    std::vector<Decimal> balances;
    for (const application::inventory::StockLevel& level : stock.levels(company_id, wanted)) {
        balances.push_back(level.quantity.quantize(4, core::Rounding::HalfUp));
    }
    return balances;
}

// Delegates so that an invoice takes the same locks as other users of the inventory repository.
// Call it after get_party, since two saves taking these locks in opposite orders could deadlock.
void SqlInvoiceRepository::lock_stock(const QUuid& company_id,
    const std::vector<QUuid>& warehouse_ids, const std::vector<QUuid>& product_ids)
{
    SqlInventoryRepository(session_).lock_stock(company_id, warehouse_ids, product_ids);
}

// Returns the period holding the date and creates one for the calendar year if there is none. For
// 2024-03-15 without a period it inserts code 2024, from 2024-01-01 to 2024-12-31, and returns the
// new id directly, since that period starts open.
QUuid SqlInvoiceRepository::fiscal_period_for(
    const QUuid& company_id, const QUuid& user_id, const QDate& date)
{
    std::optional<SqlRow> period = session_.exec_optional(kPeriodSelect, { company_id, date });
    if (!period) {
        // Two first invoices of a year saved at once: the second waits here, then finds the
        // period the first created instead of failing on its code.
        const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
        // The name joins company and four-digit year, so saves for another company or another year
        // do not wait for each other.
        lock_named(session_,
            QStringLiteral("fiscal_period:%1:%2")
                .arg(company_id.toString(QUuid::WithoutBraces), year));
        // The second read helps because it can see a row committed during the wait. That needs an
        // isolation level such as READ COMMITTED, where each statement takes a new snapshot; under
        // REPEATABLE READ the old view would remain.
        period = session_.exec_optional(kPeriodSelect, { company_id, date });
        if (!period) {
            return database::Base<FiscalPeriodModel>::insert(session_,
                {
                    { "company_id", company_id },
                    { "code", year },
                    { "start_date", QDate(date.year(), 1, 1) },
                    { "end_date", QDate(date.year(), 12, 31) },
                    { "is_closed", false },
                },
                user_id);
        }
    }
    // Applies both to a period found at once and to one found after the wait. add_invoice comes
    // through here before its first insert, so a closed period stops the save before any invoice
    // row exists.
    if (period->get<bool>("is_closed")) {
        throw core::BusinessRuleError(QStringLiteral("Kapalı mali döneme fatura kaydedilemez."));
    }
    return period->get<QUuid>("id");
}

// Joins the invoice's date with the clock's present time of day and converts to UTC. At UTC+3, an
// invoice dated 2024-03-15 and saved at 14:30 is posted at 11:30 UTC that day, but saved at 01:00
// it is posted at 22:00 UTC on 2024-03-14. Code that needs the invoice's day must convert back to
// local time first.
QDateTime SqlInvoiceRepository::posting_time(const QDate& invoice_date) const
{
    // Read once, so that time of day and zone belong to the same instant.
    const QDateTime now = clock_();
    return QDateTime(invoice_date, now.time(), now.timeZone()).toUTC();
}

// Stores lines and totals as they are passed and recomputes neither, so they must already agree. A
// failure at any step leaves as an exception with the earlier rows still in the open transaction;
// the caller has to roll back.
InvoiceDetails SqlInvoiceRepository::add_invoice(const QUuid& company_id, const QUuid& user_id,
    const CreateInvoiceCommand& command, const std::vector<CalculatedInvoiceLine>& lines,
    const InvoiceTotals& totals)
{
    const QUuid period_id = fiscal_period_for(company_id, user_id, command.invoice_date);
    const Decimal zero = Decimal(0).quantize(2);
    // The header goes in first because the lines, the party posting and the stock movements all
    // refer to its id. paid_total starts at zero.
    const QUuid invoice_id = database::Base<InvoiceModel>::insert(session_,
        {
            { "company_id", company_id },
            { "branch_id", std::nullopt },
            { "fiscal_period_id", period_id },
            { "party_id", command.party_id },
            { "invoice_type", command.invoice_type },
            { "document_no", command.document_no },
            { "invoice_date", command.invoice_date },
            { "due_date", command.due_date },
            { "currency", command.currency },
            { "exchange_rate", Decimal(1) },
            { "subtotal", totals.subtotal },
            { "discount_total", totals.discount_total },
            { "vat_total", totals.vat_total },
            { "withholding_total", zero },
            { "grand_total", totals.grand_total },
            { "paid_total", zero },
            { "status", invoices::kPostedStatus },
            { "notes", command.notes },
        },
        user_id);

    // Only the inputs of each line and its total are kept. The amounts in between are not written,
    // which is why line_from computes them on reading.
    std::vector<database::ColumnValues> rows;
    for (const CalculatedInvoiceLine& line : lines) {
        rows.push_back({
            { "invoice_id", invoice_id },
            { "line_no", line.line_no },
            { "product_id", line.product_id },
            { "description", line.description },
            { "quantity", line.quantity },
            { "unit_price", line.unit_price },
            { "discount_rate", line.discount_rate },
            { "vat_rate", line.vat_rate },
            { "line_total", line.line_total },
            { "warehouse_id", line.warehouse_id },
        });
    }
    database::Base<InvoiceLineModel>::insert_all(session_, rows, user_id);

    // This flag picks the side in both ledgers below. Any type other than the sales one is booked
    // the opposite way.
    const bool sales = command.invoice_type == QLatin1String(invoices::kSalesInvoice);
    // The same text serves as document type in the party ledger and as movement and source type in
    // the stock ledger. Together with the invoice id it is the key for finding these rows later,
    // so changing what invoice_link returns would cut existing rows off from their invoices.
    const QString link = invoices::invoice_link(command.invoice_type);
    const QString description
        = invoices::invoice_type_text(command.invoice_type) + u' ' + command.document_no;
    // Computed once so that the party row and all stock rows carry the same moment.
    const QDateTime posted_at = posting_time(command.invoice_date);

    // The whole invoice becomes one entry on the party's account. With a grand total of 120.00, a
    // sales invoice gives debit 120.00 and credit 0.00; otherwise the two are swapped.
    SqlPartyRepository(session_).post(company_id, user_id,
        application::parties::PartyPosting {
            .party_id = command.party_id,
            .document_type = link,
            .document_id = invoice_id,
            .transaction_date = posted_at,
            .document_no = command.document_no,
            .description = description,
            .debit = sales ? totals.grand_total : zero,
            .credit = sales ? zero : totals.grand_total,
            .currency = command.currency,
            .due_date = command.due_date,
        });

    // Zero at the four decimals used for quantities, as opposed to the two-decimal zero for money.
    const Decimal no_quantity = Decimal(0).quantize(4);
    std::vector<application::inventory::StockPosting> movements;
    // One movement per line with no merging, so a product on two lines gets two rows. Selling 5
    // gives in 0 and out 5; a purchase of 5 gives in 5 and out 0. The cost is the line's
    // stock_unit_cost, prepared by the caller, not the unit_price printed on the invoice.
    for (const CalculatedInvoiceLine& line : lines) {
        movements.push_back(application::inventory::StockPosting {
            .product_id = line.product_id,
            .warehouse_id = line.warehouse_id,
            .movement_type = link,
            .movement_date = posted_at,
            .quantity_in = sales ? no_quantity : line.quantity,
            .quantity_out = sales ? line.quantity : no_quantity,
            .unit_cost = line.stock_unit_cost,
            .document_no = command.document_no,
            .description = description,
            .source_type = link,
            .source_id = invoice_id,
        });
    }
    SqlInventoryRepository(session_).post(company_id, user_id, movements);

    // Reading back returns the values as the database holds them, along with the party and product
    // names the command lacks. It works before commit because a transaction sees its own writes.
    std::optional<InvoiceDetails> saved = get_invoice_details(company_id, invoice_id);
    // A logic_error and not a BusinessRuleError, because the user cannot cause or correct this:
    // the row was inserted moments ago on the same session.
    if (!saved) {
        throw std::logic_error("Kaydedilen fatura yeniden okunamadı.");
    }
    // Moves the record out of the optional, which spares a copy of its lines.
    return std::move(*saved);
}

} // namespace erp::infrastructure::repositories
