/*
 * Keeps the service catalogue and the sales quotes with their lines, and writes an audit row for
 * each change made to them. A new quote or revision passes through the same steps: lock the party,
 * lock the number series, check the linked services, insert the head and then its lines, read the
 * head back and write the audit row. Locks are taken in a fixed order, the party before the number
 * series or the quote, so that concurrent work does not block itself. Nothing here commits, so
 * locks, data and audit rows stand or fall with the caller's transaction.
 */
#include "infrastructure/repositories/catalog_quote_repository.h"

#include "application/parties/linked_party.h"
#include "core/date_time.h"
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/catalog_quotes.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/ledger_postings.h"
#include "infrastructure/repositories/row_locks.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <string>

namespace erp::infrastructure::repositories {

namespace {

using application::catalog_quotes::CalculatedQuoteLine;
using application::catalog_quotes::CompanyQuoteProfile;
using application::catalog_quotes::CreateServiceCatalogItemCommand;
using application::catalog_quotes::PricedSalesQuote;
using application::catalog_quotes::SalesQuoteDetails;
using application::catalog_quotes::SalesQuoteLineSummary;
using application::catalog_quotes::SalesQuoteSummary;
using application::catalog_quotes::ServiceCatalogItemSummary;
using application::catalog_quotes::UpdateServiceCatalogItemCommand;
using core::Decimal;
using database::ColumnValues;
using database::SqlRow;
using database::models::AuditLogModel;
using database::models::PartyModel;
using database::models::SalesQuoteLineModel;
using database::models::SalesQuoteModel;
using database::models::ServiceCatalogItemModel;

// Names the number series that is locked. Numbering, creation and revision must use the same name,
// or they would no longer wait for one another.
const char* const kQuoteSeries = "quote";
// These two names are stored in the audit rows as the entity type. Changing one would split the
// history of existing records from their later changes.
const char* const kQuoteEntity = "sales_quote";
const char* const kCatalogEntity = "service_catalog_item";

// Inactive items are included; list_catalog_items adds a condition to leave them out. The text
// ends inside its WHERE clause, so callers can append conditions or an order.
constexpr std::string_view kItemSelect = R"sql(
SELECT id, code, category, name, description, min_price, max_price, unit, currency, vat_rate,
       billing_period, revision_limit, extra_revision_price, notes, requires_manual_price,
       is_active
FROM service_catalog_items
WHERE company_id = $1 AND is_deleted = false
)sql";

// The account is joined by party_id alone: a quote stays readable when its account is removed.
constexpr std::string_view kQuoteSelect = R"sql(
SELECT q.id, q.party_id, q.document_no, q.revision_no, q.quote_date, q.valid_until,
       p.code AS party_code, COALESCE(NULLIF(p.legal_name, ''), p.name) AS party_name,
       p.authorized_person, p.phone, p.email, p.tax_office, p.tax_number,
       q.status, q.currency, q.subtotal, q.discount_total, q.vat_total, q.grand_total,
       q.payment_plan, q.price_display, q.notes, q.terms, q.pdf_path,
       q.approval_channel, q.approver_name, q.approved_at
FROM sales_quotes q
JOIN parties p ON p.id = q.party_id
WHERE q.company_id = $1 AND q.is_deleted = false
)sql";

// Filters by quote id alone, without the company. The caller must first have found the quote
// within its company, as get_quote does.
constexpr std::string_view kLineSelect = R"sql(
SELECT id, line_no, service_item_id, item_code, description, detail, quantity, unit,
       list_unit_price, discount_percent, discount_amount, net_unit_price, vat_rate,
       list_total, net_total, vat_amount, gross_total
FROM sales_quote_lines
WHERE quote_id = $1 AND is_deleted = false
ORDER BY line_no
)sql";

// The highest whole-number suffix (after the last "-") of the live numbers with the prefix.
// Suffixes too long for a decimal are skipped: a number above them cannot collide with them.
constexpr std::string_view kHighestSerial = R"sql(
SELECT MAX(CAST(suffix AS numeric)) AS highest
FROM (SELECT substring(document_no FROM '[^-]*$') AS suffix
      FROM sales_quotes
      WHERE company_id = $1 AND is_deleted = false AND left(document_no, length($2::text)) = $2::text) s
WHERE suffix ~ '^[0-9]+$' AND length(ltrim(suffix, '0')) <= 30
)sql";

// The source of a revision and the highest live revision of its number.
constexpr std::string_view kRevisionSource = R"sql(
SELECT s.id, s.document_no, s.parent_quote_id,
       (SELECT MAX(r.revision_no) FROM sales_quotes r
        WHERE r.company_id = s.company_id AND r.document_no = s.document_no
          AND r.is_deleted = false) AS highest
FROM sales_quotes s
WHERE s.company_id = $1 AND s.id = $2 AND s.is_deleted = false
)sql";

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The audit table takes entity ids as text. One fixed form without braces is needed so that the
// rows of one record can be found by comparing that text.
QString uuid_text(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

// A stored number at the scale the records carry; the columns hold them exactly.
Decimal at(const SqlRow& row, std::string_view column, int scale)
{
    // Fixes the number of decimals as well as the value: 12.5 read at scale 2 becomes 12.50.
    return row.get<Decimal>(column).quantize(scale, core::Rounding::HalfUp);
}

// A NULL stays absent and does not turn into 0.00, so an item without an extra revision price
// differs from one whose extra revision is free.
std::optional<Decimal> optional_at(const SqlRow& row, std::string_view column, int scale)
{
    const std::optional<Decimal> value = row.get<std::optional<Decimal>>(column);
    if (!value) {
        return std::nullopt;
    }
    return value->quantize(scale, core::Rounding::HalfUp);
}

// A missing value becomes an explicit JSON null, so its key stays in the audit data and shows that
// nothing was given.
QJsonValue json_text(const std::optional<QString>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Prices are read with two decimals and the VAT rate with four. NULL is accepted only for the
// fields read as optional, so one of the other columns becoming nullable would need a change here.
ServiceCatalogItemSummary item_from(const SqlRow& row)
{
    return ServiceCatalogItemSummary {
        .id = row.get<QUuid>("id"),
        .code = row.get<QString>("code"),
        .category = row.get<QString>("category"),
        .name = row.get<QString>("name"),
        .description = row.get<std::optional<QString>>("description"),
        .min_price = at(row, "min_price", 2),
        .max_price = at(row, "max_price", 2),
        .unit = row.get<QString>("unit"),
        .currency = row.get<QString>("currency"),
        .vat_rate = at(row, "vat_rate", 4),
        .billing_period = row.get<QString>("billing_period"),
        .revision_limit = row.get<std::optional<int>>("revision_limit"),
        .extra_revision_price = optional_at(row, "extra_revision_price", 2),
        .notes = row.get<std::optional<QString>>("notes"),
        .requires_manual_price = row.get<bool>("requires_manual_price"),
        .is_active = row.get<bool>("is_active"),
    };
}

// The party's name, contact and tax data come from its card through the join, so they show the
// card as it is now and not as it was on the quote date. The name is the legal name, or the plain
// name when the legal one is NULL or empty. The query selects no address, so that field stays
// empty.
SalesQuoteSummary quote_from(const SqlRow& row)
{
    return SalesQuoteSummary {
        .id = row.get<QUuid>("id"),
        .party_id = row.get<QUuid>("party_id"),
        .document_no = row.get<QString>("document_no"),
        .revision_no = row.get<int>("revision_no"),
        .quote_date = row.get<QDate>("quote_date"),
        .valid_until = row.get<QDate>("valid_until"),
        .party_code = row.get<QString>("party_code"),
        .party_name = row.get<QString>("party_name"),
        .party_authorized_person = row.get<std::optional<QString>>("authorized_person"),
        .party_phone = row.get<std::optional<QString>>("phone"),
        .party_email = row.get<std::optional<QString>>("email"),
        .party_address = std::nullopt,
        .party_tax_office = row.get<std::optional<QString>>("tax_office"),
        .party_tax_number = row.get<std::optional<QString>>("tax_number"),
        .status = row.get<QString>("status"),
        .currency = row.get<QString>("currency"),
        .subtotal = at(row, "subtotal", 2),
        .discount_total = at(row, "discount_total", 2),
        .vat_total = at(row, "vat_total", 2),
        .grand_total = at(row, "grand_total", 2),
        .payment_plan = row.get<QString>("payment_plan"),
        .price_display = row.get<QString>("price_display"),
        .notes = row.get<std::optional<QString>>("notes"),
        .terms = row.get<std::optional<QString>>("terms"),
        .pdf_path = row.get<std::optional<QString>>("pdf_path"),
        .approval_channel = row.get<std::optional<QString>>("approval_channel"),
        .approver_name = row.get<std::optional<QString>>("approver_name"),
        .approved_at = row.get<std::optional<QDateTime>>("approved_at"),
    };
}

// Amounts have two decimals, while quantity, rates and the net unit price have four. The stored
// totals are read as they are; multiplying the unit price again could differ from them by a
// rounding step.
SalesQuoteLineSummary line_from(const SqlRow& row)
{
    return SalesQuoteLineSummary {
        .id = row.get<QUuid>("id"),
        .line_no = row.get<int>("line_no"),
        .service_item_id = row.get<std::optional<QUuid>>("service_item_id"),
        .item_code = row.get<std::optional<QString>>("item_code"),
        .description = row.get<QString>("description"),
        .detail = row.get<std::optional<QString>>("detail"),
        .quantity = at(row, "quantity", 4),
        .unit = row.get<QString>("unit"),
        .list_unit_price = at(row, "list_unit_price", 2),
        .discount_percent = at(row, "discount_percent", 4),
        .discount_amount = at(row, "discount_amount", 2),
        .net_unit_price = at(row, "net_unit_price", 4),
        .vat_rate = at(row, "vat_rate", 4),
        .list_total = at(row, "list_total", 2),
        .net_total = at(row, "net_total", 2),
        .vat_amount = at(row, "vat_amount", 2),
        .gross_total = at(row, "gross_total", 2),
    };
}

// Before and after data of a catalogue update.
QJsonObject catalog_audit_data(const ServiceCatalogItemSummary& item)
{
    // Prices go in as text because a JSON number in Qt is a double, which cannot hold every
    // decimal amount exactly. An update builds both its before and after data here, so the two
    // objects have the same keys and can be compared directly.
    return QJsonObject {
        { "code", item.code },
        { "category", item.category },
        { "name", item.name },
        { "min_price", item.min_price.to_string() },
        { "max_price", item.max_price.to_string() },
        { "is_active", item.is_active },
    };
}

// One audit row for a change already written; no data is stored as NULL.
void write_audit(database::Session& session, const QUuid& company_id, const QUuid& user_id,
    const char* action, const char* entity_type, const QUuid& entity_id,
    const std::optional<QJsonObject>& before = std::nullopt,
    const std::optional<QJsonObject>& after = std::nullopt)
{
    // Keeps absent data apart from an empty object: the first is stored as SQL NULL, the second
    // would be stored as "{}".
    const auto json = [](const std::optional<QJsonObject>& data) -> database::SqlValue {
        if (!data) {
            return nullptr;
        }
        return QJsonDocument(*data).toJson(QJsonDocument::Compact);
    };
    // The acting user is given as a column value here, not as the insert's last argument as for
    // the business tables.
    database::Base<AuditLogModel>::insert(session,
        {
            { "company_id", company_id },
            { "user_id", user_id },
            { "action", action },
            { "entity_type", entity_type },
            { "entity_id", uuid_text(entity_id) },
            { "before_data", json(before) },
            { "after_data", json(after) },
            { "ip_address", nullptr },
            { "correlation_id", nullptr },
            // To the microsecond, so that the changes of one record keep their order.
            { "created_at", core::DateTime::now_utc() },
        });
}

// Copies the calculated amounts without computing them again, so the stored line is the one the
// pricing produced. The service id and item code may be absent, for a line that is not tied to a
// catalogue item.
ColumnValues line_values(const QUuid& quote_id, int line_no, const CalculatedQuoteLine& line)
{
    return {
        { "quote_id", quote_id },
        { "line_no", line_no },
        { "service_item_id", line.service_item_id },
        { "item_code", line.item_code },
        { "description", line.description },
        { "detail", line.detail },
        { "quantity", line.quantity },
        { "unit", line.unit },
        { "list_unit_price", line.list_unit_price },
        { "discount_percent", line.discount_percent },
        { "discount_amount", line.discount_amount },
        { "net_unit_price", line.net_unit_price },
        { "vat_rate", line.vat_rate },
        { "list_total", line.list_total },
        { "net_total", line.net_total },
        { "vat_amount", line.vat_amount },
        { "gross_total", line.gross_total },
    };
}

} // namespace

SqlCatalogQuoteRepository::SqlCatalogQuoteRepository(database::Session& session)
    : session_(session)
{
}

// --- catalogue --------------------------------------------------------------------------------

std::vector<ServiceCatalogItemSummary> SqlCatalogQuoteRepository::list_catalog_items(
    const QUuid& company_id, bool include_inactive)
{
    std::string sql(kItemSelect);
    // Filtering in SQL keeps inactive items from being read at all. The code comes last in the
    // order, to settle items with the same category and name.
    if (!include_inactive) {
        sql += " AND is_active = true";
    }
    sql += " ORDER BY category, name, code";
    return session_.exec(sql, { company_id }).records(item_from);
}

// Also finds inactive items, which set_catalog_item_active needs in order to switch one on again.
// Items that are removed or belong to another company give an empty result.
std::optional<ServiceCatalogItemSummary> SqlCatalogQuoteRepository::catalog_item(
    const QUuid& company_id, const QUuid& item_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kItemSelect) + " AND id = $2", { company_id, item_id });
    if (!row) {
        return std::nullopt;
    }
    return item_from(*row);
}

// A new item starts active, whatever the caller intends for it later. The result is put together
// from the command and the new id, without reading the row again, so its values are as the caller
// gave them.
ServiceCatalogItemSummary SqlCatalogQuoteRepository::create_catalog_item(
    const QUuid& company_id, const QUuid& user_id, const CreateServiceCatalogItemCommand& command)
{
    const QUuid id = database::Base<ServiceCatalogItemModel>::insert(session_,
        {
            { "company_id", company_id },
            { "code", command.code },
            { "category", command.category },
            { "name", command.name },
            { "description", command.description },
            { "min_price", command.min_price },
            { "max_price", command.max_price },
            { "unit", command.unit },
            { "currency", command.currency },
            { "vat_rate", command.vat_rate },
            { "billing_period", command.billing_period },
            { "revision_limit", command.revision_limit },
            { "extra_revision_price", command.extra_revision_price },
            { "notes", command.notes },
            { "requires_manual_price", command.requires_manual_price },
            { "is_active", true },
        },
        user_id);
    // Follows the insert because the audit row needs the new id. Creation stores no before or
    // after data.
    write_audit(session_, company_id, user_id, "create", kCatalogEntity, id);
    return ServiceCatalogItemSummary {
        .id = id,
        .code = command.code,
        .category = command.category,
        .name = command.name,
        .description = command.description,
        .min_price = command.min_price,
        .max_price = command.max_price,
        .unit = command.unit,
        .currency = command.currency,
        .vat_rate = command.vat_rate,
        .billing_period = command.billing_period,
        .revision_limit = command.revision_limit,
        .extra_revision_price = command.extra_revision_price,
        .notes = command.notes,
        .requires_manual_price = command.requires_manual_price,
        .is_active = true,
    };
}

std::optional<ServiceCatalogItemSummary> SqlCatalogQuoteRepository::update_catalog_item(
    const QUuid& company_id, const QUuid& user_id, const UpdateServiceCatalogItemCommand& command)
{
    // This read serves two purposes. It ties the item to the company, as the update below goes by
    // id alone, and it keeps the old values for the audit row.
    const std::optional<ServiceCatalogItemSummary> before
        = catalog_item(company_id, command.item_id);
    if (!before) {
        return std::nullopt;
    }
    // The code and the active flag are not among the changed columns: the code stays as created,
    // and the flag has its own method with its own audit action.
    database::Base<ServiceCatalogItemModel>::update(session_, command.item_id,
        {
            { "category", command.category },
            { "name", command.name },
            { "description", command.description },
            { "min_price", command.min_price },
            { "max_price", command.max_price },
            { "unit", command.unit },
            { "currency", command.currency },
            { "vat_rate", command.vat_rate },
            { "billing_period", command.billing_period },
            { "revision_limit", command.revision_limit },
            { "extra_revision_price", command.extra_revision_price },
            { "notes", command.notes },
            { "requires_manual_price", command.requires_manual_price },
        },
        user_id);
    // Starting from the old record carries over the id, code and active flag. A new editable field
    // must be added both to the update above and to the assignments below, or the returned record
    // would show its old value.
    ServiceCatalogItemSummary after = *before;
    after.category = command.category;
    after.name = command.name;
    after.description = command.description;
    after.min_price = command.min_price;
    after.max_price = command.max_price;
    after.unit = command.unit;
    after.currency = command.currency;
    after.vat_rate = command.vat_rate;
    after.billing_period = command.billing_period;
    after.revision_limit = command.revision_limit;
    after.extra_revision_price = command.extra_revision_price;
    after.notes = command.notes;
    after.requires_manual_price = command.requires_manual_price;
    // Prices here may differ in the number of decimals between the two sides, since the old ones
    // were read at a fixed scale and the new ones are as given in the command.
    write_audit(session_, company_id, user_id, "update", kCatalogEntity, command.item_id,
        catalog_audit_data(*before), catalog_audit_data(after));
    return after;
}

std::optional<ServiceCatalogItemSummary> SqlCatalogQuoteRepository::set_catalog_item_active(
    const QUuid& company_id, const QUuid& user_id, const QUuid& item_id, bool is_active)
{
    // Ties the item to the company before the update by id, and supplies the rest of the record
    // that is returned.
    std::optional<ServiceCatalogItemSummary> item = catalog_item(company_id, item_id);
    if (!item) {
        return std::nullopt;
    }
    // Written also when the flag already has the value, as every change is audited.
    database::Base<ServiceCatalogItemModel>::update(
        session_, item_id, { { "is_active", is_active } }, user_id);
    // The old flag must be saved before the next line overwrites it, or the audit row would show
    // the new value on both sides.
    const bool was_active = item->is_active;
    item->is_active = is_active;
    write_audit(session_, company_id, user_id, is_active ? "activate" : "deactivate",
        kCatalogEntity, item_id, QJsonObject { { "is_active", was_active } },
        QJsonObject { { "is_active", is_active } });
    return item;
}

// --- numbering --------------------------------------------------------------------------------

QString SqlCatalogQuoteRepository::next_quote_no(const QUuid& company_id, int year)
{
    // Must come before the query for the highest number. Otherwise two transactions could read the
    // same highest number and both offer the one after it. The number is not reserved in any
    // table, so the quote has to be inserted in the same transaction.
    lock_number_series(session_, company_id, text(kQuoteSeries));
    // The year is part of the prefix, so each year counts from 1 again: 2024 gives "TEK-2024-".
    const QString prefix = QStringLiteral("TEK-%1-").arg(year);
    // MAX without a matching row still returns one row, holding NULL. That is why exactly one row
    // is expected while the value is optional.
    const std::optional<Decimal> highest = session_.exec_one(kHighestSerial, { company_id, prefix })
                                               .get<std::optional<Decimal>>("highest");
    // With "0041" as the highest suffix the cast gives 41 and the next number is 42; with no
    // earlier number it is 1. Comparing as numbers matters after 9999, since as text "10000" would
    // sort below it.
    const Decimal next = highest.value_or(Decimal(0)) + 1;
    // Pads to at least four digits, so 42 becomes "0042". Longer numbers are not cut: 10000 keeps
    // its five digits.
    return prefix + next.to_string().rightJustified(4, QLatin1Char('0'));
}

// --- quotes -----------------------------------------------------------------------------------

std::vector<SalesQuoteSummary> SqlCatalogQuoteRepository::list_quotes(const QUuid& company_id)
{
    // Newest first. Creation time and then the id settle quotes of the same date, so the order
    // stays the same from one call to the next.
    return session_
        .exec(
            std::string(kQuoteSelect) + " ORDER BY q.quote_date DESC, q.created_at DESC, q.id DESC",
            { company_id })
        .records(quote_from);
}

// Also used after a write to return the stored state, including the party fields that only the
// join supplies.
std::optional<SalesQuoteSummary> SqlCatalogQuoteRepository::quote_summary(
    const QUuid& company_id, const QUuid& quote_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kQuoteSelect) + " AND q.id = $2", { company_id, quote_id });
    if (!row) {
        return std::nullopt;
    }
    return quote_from(*row);
}

std::optional<SalesQuoteDetails> SqlCatalogQuoteRepository::get_quote(
    const QUuid& company_id, const QUuid& quote_id)
{
    // Must come before the lines are read: this is the step that checks the company and the
    // deletion flag of the quote, and the line query relies on it.
    std::optional<SalesQuoteSummary> quote = quote_summary(company_id, quote_id);
    if (!quote) {
        return std::nullopt;
    }
    SalesQuoteDetails details { .quote = std::move(*quote), .lines = {} };
    for (const SqlRow& row : session_.exec(kLineSelect, { quote_id })) {
        details.lines.push_back(line_from(row));
    }
    return details;
}

void SqlCatalogQuoteRepository::check_links(const QUuid& company_id, const PricedSalesQuote& quote)
{
    // Held, so that the card's removal either waits for this quote or is seen here.
    if (!lock_live_row(session_, PartyModel::table, company_id, quote.party_id)) {
        throw core::NotFoundError(application::parties::kPartyNotFoundText);
    }
    // Collects the services to be checked. Lines with no service id, or with a null one, are free
    // lines and need no catalogue item.
    std::vector<QUuid> items;
    for (const CalculatedQuoteLine& line : quote.lines) {
        if (line.service_item_id && !line.service_item_id->isNull()) {
            items.push_back(*line.service_item_id);
        }
    }
    // unique removes only neighbouring duplicates, so equal ids must be brought together first.
    // Which order the sort uses does not matter for the result.
    std::sort(items.begin(), items.end(),
        [](const QUuid& a, const QUuid& b) { return a.toString() < b.toString(); });
    // The count below finds each item once, however many lines use it. For lines with the services
    // A, B and A the list becomes A and B, and 2 found matches 2 wanted; with the duplicate left
    // in, 2 against 3 would refuse a valid quote.
    items.erase(std::unique(items.begin(), items.end()), items.end());
    // Without this return a quote of free lines would produce "IN ()", which PostgreSQL rejects.
    if (items.empty()) {
        return;
    }
    // A line's service must be an item of this company: the key alone would take any company's.
    database::SqlParams params { company_id };
    // The company is already bound as $1, so the ids go on from there: two of them give "$2, $3".
    // Only placeholders enter the SQL text, the ids themselves travel as parameters.
    std::string placeholders;
    for (const QUuid& id : items) {
        placeholders += (placeholders.empty() ? "" : ", ") + params.bind(id);
    }
    // Inactive items count as found, so a quote may still refer to a service that has been
    // switched off. Removed items and those of another company do not count.
    const long long found = session_.exec_scalar<long long>(
        "SELECT count(*) FROM service_catalog_items WHERE company_id = $1 AND is_deleted = false"
        " AND id IN ("
            + placeholders + ")",
        params);
    // A smaller count means at least one service is missing. The whole quote is refused before its
    // head or any line is inserted.
    if (found != static_cast<long long>(items.size())) {
        throw core::BusinessRuleError("Hizmet kaydı bulunamadı.");
    }
}

// Writes the head and lines for both a new quote and a revision. It expects the caller to have
// checked the links and to hold the number series, and it leaves the audit row to the caller, as
// the two cases record different data.
QUuid SqlCatalogQuoteRepository::insert_quote(const QUuid& company_id, const QUuid& user_id,
    const PricedSalesQuote& quote, const QString& document_no, int revision_no,
    const std::optional<QUuid>& parent_quote_id)
{
    // Sums of values already at 0.01; no further rounding.
    Decimal subtotal = Decimal(0).quantize(2);
    // The other totals start from the same zero with two decimals, so a quote without lines would
    // store 0.00 in all four.
    Decimal discount_total = subtotal;
    Decimal vat_total = subtotal;
    Decimal grand_total = subtotal;
    // The subtotal is the list value before discount. Lines with list 100.00, discount 10.00, VAT
    // 18.00, gross 108.00 and list 50.00, discount 0.00, VAT 10.00, gross 60.00 give a subtotal of
    // 150.00, discount 10.00, VAT 28.00 and grand total 168.00.
    for (const CalculatedQuoteLine& line : quote.lines) {
        subtotal += line.list_total;
        discount_total += line.discount_amount;
        vat_total += line.vat_amount;
        grand_total += line.gross_total;
    }
    // The head goes first because the lines need its id. A quote starts as a draft here, also when
    // it revises one that was already accepted.
    const QUuid quote_id = database::Base<SalesQuoteModel>::insert(session_,
        {
            { "company_id", company_id },
            { "party_id", quote.party_id },
            { "document_no", document_no },
            { "revision_no", revision_no },
            { "parent_quote_id", parent_quote_id },
            { "quote_date", quote.quote_date },
            { "valid_until", quote.valid_until },
            { "status", application::catalog_quotes::kDraft },
            { "currency", quote.currency },
            { "subtotal", subtotal },
            { "discount_total", discount_total },
            { "vat_total", vat_total },
            { "grand_total", grand_total },
            { "payment_plan", quote.payment_plan },
            { "price_display", quote.price_display },
            { "notes", quote.notes },
            { "terms", quote.terms },
        },
        user_id);
    std::vector<ColumnValues> lines;
    lines.reserve(quote.lines.size());
    // Numbers follow the position in the quote, starting at 1 because the counter is raised before
    // use. kLineSelect sorts by this number, which gives the lines back in the order they were
    // entered.
    int line_no = 0;
    for (const CalculatedQuoteLine& line : quote.lines) {
        lines.push_back(line_values(quote_id, ++line_no, line));
    }
    database::Base<SalesQuoteLineModel>::insert_all(session_, lines, user_id);
    return quote_id;
}

SalesQuoteSummary SqlCatalogQuoteRepository::create_quote(
    const QUuid& company_id, const QUuid& user_id, const PricedSalesQuote& quote)
{
    // The party before the number (the lock order), then checked with the links.
    check_links(company_id, quote);
    // Held to the end of the unit of work: a number taken in it stays this quote's.
    lock_number_series(session_, company_id, text(kQuoteSeries));
    // A first quote has revision 1 and no parent; the empty parent marks it as the start of its
    // chain.
    const QUuid quote_id = insert_quote(company_id, user_id, quote, quote.document_no, 1, {});
    // The result can be used without a test: the row was inserted just above on this session, and
    // check_links has found the party that the join needs.
    SalesQuoteSummary created = *quote_summary(company_id, quote_id);
    // Uses the record read back, so the audit data shows the stored number and the total with two
    // decimals.
    write_audit(session_, company_id, user_id, "create", kQuoteEntity, quote_id, std::nullopt,
        QJsonObject {
            { "document_no", created.document_no },
            { "party_id", uuid_text(created.party_id) },
            { "grand_total", created.grand_total.to_string() },
        });
    return created;
}

SalesQuoteSummary SqlCatalogQuoteRepository::create_quote_revision(const QUuid& company_id,
    const QUuid& user_id, const QUuid& source_quote_id, const PricedSalesQuote& quote)
{
    // The party before the number (the lock order); it is checked with the links below.
    lock_rows(session_, PartyModel::table, company_id, { quote.party_id });
    // Revisions share their number, so they are numbered under the same lock.
    lock_number_series(session_, company_id, text(kQuoteSeries));
    // Read only after the series is locked, so the highest revision cannot be raised by another
    // transaction between this read and the insert.
    const std::optional<SqlRow> source
        = session_.exec_optional(kRevisionSource, { company_id, source_quote_id });
    if (!source) {
        throw core::BusinessRuleError("Kaynak teklif bulunamadı.");
    }
    // A revision keeps the number of its source; a number carried by the priced quote itself is
    // not used.
    const QString document_no = source->get<QString>("document_no");
    // Counts on from the highest live revision, not from the source's own. If a number has
    // revisions 1, 2 and 3, revising number 1 gives 4, where adding one to the source would repeat
    // 2.
    const int revision_no = source->get<std::optional<int>>("highest").value_or(1) + 1;
    // Every revision points at the first quote of its chain.
    const QUuid parent
        = source->get<std::optional<QUuid>>("parent_quote_id").value_or(source->get<QUuid>("id"));
    // The party lock is already held by this transaction, so asking for it again does not wait.
    // This call adds the checks that throw: a live party and services of this company.
    check_links(company_id, quote);
    // Revising revision 3 of a chain passes on the parent stored in it, which is the first quote,
    // so chains stay one level deep. The source row itself is not changed by this method.
    const QUuid quote_id
        = insert_quote(company_id, user_id, quote, document_no, revision_no, parent);
    SalesQuoteSummary created = *quote_summary(company_id, quote_id);
    // The audit row belongs to the new revision and names the quote it was made from, which may
    // differ from the stored parent.
    write_audit(session_, company_id, user_id, "create_revision", kQuoteEntity, quote_id,
        std::nullopt,
        QJsonObject {
            { "source_quote_id", uuid_text(source_quote_id) },
            { "document_no", document_no },
            { "revision_no", revision_no },
        });
    return created;
}

std::optional<SalesQuoteSummary> SqlCatalogQuoteRepository::set_quote_status(
    const QUuid& company_id, const QUuid& user_id, const QUuid& quote_id, const QString& status,
    const std::optional<QString>& approval_channel, const std::optional<QString>& approver_name,
    const std::optional<QDateTime>& approved_at)
{
    // Checks that the quote is a live one of this company and keeps the old status for the audit
    // row. Which status may follow which is not decided here, so callers have to settle that
    // before the call.
    const std::optional<SqlRow> current = session_.exec_optional(
        "SELECT status FROM sales_quotes WHERE company_id = $1 AND id = $2 AND is_deleted = false",
        { company_id, quote_id });
    if (!current) {
        return std::nullopt;
    }
    ColumnValues values { { "status", status } };
    // The approval columns are written only on acceptance. For another status they are left out of
    // the update and keep what they hold.
    if (status == QLatin1String(application::catalog_quotes::kAccepted)) {
        // Read once, so that without a given approval time the approval and the lock get the same
        // moment. A given time, such as an approval noted later, sets approved_at only; locked_at
        // remains the time of this call.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        values.push_back({ "approved_at", approved_at.value_or(now) });
        values.push_back({ "approval_channel", approval_channel });
        values.push_back({ "approver_name", approver_name });
        values.push_back({ "locked_at", now });
    }
    database::Base<SalesQuoteModel>::update(session_, quote_id, values, user_id);
    // Records the channel and approver as passed in, whatever the status, with null for a missing
    // one. The approval time is not part of this data.
    write_audit(session_, company_id, user_id, "status_change", kQuoteEntity, quote_id,
        QJsonObject { { "status", current->get<QString>("status") } },
        QJsonObject {
            { "status", status },
            { "approval_channel", json_text(approval_channel) },
            { "approver_name", json_text(approver_name) },
        });
    // Read after the update, so the caller gets the approval fields as stored, including a time
    // filled in above.
    return quote_summary(company_id, quote_id);
}

std::optional<SalesQuoteSummary> SqlCatalogQuoteRepository::set_quote_pdf_path(
    const QUuid& company_id, const QUuid& user_id, const QUuid& quote_id, const QString& pdf_path)
{
    // The update goes by id alone, so this check is what limits it to live quotes of the company.
    if (!is_live_row(session_, SalesQuoteModel::table, company_id, quote_id)) {
        return std::nullopt;
    }
    database::Base<SalesQuoteModel>::update(
        session_, quote_id, { { "pdf_path", pdf_path } }, user_id);
    // Repeated exports each leave their own audit row, while the quote itself keeps only the
    // latest path.
    write_audit(session_, company_id, user_id, "pdf_export", kQuoteEntity, quote_id, std::nullopt,
        QJsonObject { { "pdf_path", pdf_path } });
    return quote_summary(company_id, quote_id);
}

CompanyQuoteProfile SqlCatalogQuoteRepository::get_company_quote_profile(const QUuid& company_id)
{
    // By id alone, whatever the row's deletion flag.
    const std::optional<SqlRow> row = session_.exec_optional(
        "SELECT legal_name, trade_name, tax_office, tax_number, phone, email, address, logo_path"
        " FROM companies WHERE id = $1",
        { company_id });
    // Throws where the other reads return an empty result: a quote document cannot be headed
    // without its company.
    if (!row) {
        throw core::BusinessRuleError("Firma bilgileri bulunamadı.");
    }
    // Only the legal name is required. The other fields may be NULL in the table and reach the
    // caller as absent.
    return CompanyQuoteProfile {
        .legal_name = row->get<QString>("legal_name"),
        .trade_name = row->get<std::optional<QString>>("trade_name"),
        .tax_office = row->get<std::optional<QString>>("tax_office"),
        .tax_number = row->get<std::optional<QString>>("tax_number"),
        .phone = row->get<std::optional<QString>>("phone"),
        .email = row->get<std::optional<QString>>("email"),
        .address = row->get<std::optional<QString>>("address"),
        .logo_path = row->get<std::optional<QString>>("logo_path"),
    };
}

void SqlCatalogQuoteRepository::lock_quote(const QUuid& company_id, const QUuid& quote_id)
{
    // The party first: a conversion goes on to post onto it.
    session_.exec("SELECT id FROM parties WHERE company_id = $1"
                  " AND id = (SELECT party_id FROM sales_quotes WHERE company_id = $1 AND id = $2)"
                  " FOR UPDATE",
        { company_id, quote_id });
    // With an unknown quote the inner select above gives NULL, no party matches and no error is
    // raised. The method returns nothing either, so the caller must read the quote after this
    // call, which also makes sure it sees the state it has locked.
    lock_rows(session_, SalesQuoteModel::table, company_id, { quote_id });
}

} // namespace erp::infrastructure::repositories
