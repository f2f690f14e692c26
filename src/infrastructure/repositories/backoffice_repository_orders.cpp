// Orders and offers: their rows and lines, receipt and dispatch through the stock ledger, and
// the conversion of an offer into a sales order.
#include "application/inventory/inventory_records.h"
#include "application/inventory/inventory_service.h"
#include "application/parties/linked_party.h"
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/models/trade.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/inventory_repository.h"
#include "infrastructure/repositories/ledger_postings.h"
#include "infrastructure/repositories/row_locks.h"
#include "infrastructure/repositories/row_numbers.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace erp::infrastructure::repositories {

using application::backoffice::CreateOfferCommand;
using application::backoffice::CreateOrderCommand;
using application::backoffice::OfferSummary;
using application::backoffice::OrderDetails;
using application::backoffice::OrderLineInput;
using application::backoffice::OrderLineSummary;
using application::backoffice::OrderSummary;
using application::backoffice::ReceiveOrderCommand;
using database::SqlRow;
namespace models = database::models;
namespace inventory = application::inventory;

namespace {

// The party and stock areas' own texts for a card that is not there.
const char* const kPartyNotFound = application::parties::kPartyNotFoundText;
const char* const kProductNotFound = "Stok kartı bulunamadı.";

constexpr std::string_view kSelectOrders
    = "SELECT o.id, o.order_type, o.document_no, o.order_date, o.delivery_date,"
      " p.code AS party_code, COALESCE(NULLIF(p.legal_name, ''), p.name) AS party_name,"
      " o.status, o.currency, o.grand_total, o.notes"
      " FROM orders o JOIN parties p ON p.id = o.party_id"
      " WHERE o.company_id = $1 AND o.is_deleted = false";

// The product's code and name when its row exists (also when it was deleted since).
constexpr std::string_view kSelectOrderLines
    = "SELECT l.id, l.line_no, l.product_id, pr.code AS product_code, pr.name AS product_name,"
      " l.description, l.quantity, l.delivered_quantity, l.unit_price, l.line_total"
      " FROM order_lines l"
      " LEFT JOIN products pr ON pr.id = l.product_id AND pr.company_id = $2"
      " WHERE l.order_id = $1 AND l.is_deleted = false ORDER BY l.line_no, l.id";

constexpr std::string_view kSelectOffers
    = "SELECT f.id, f.document_no, f.offer_date, f.valid_until,"
      " p.code AS party_code, COALESCE(NULLIF(p.legal_name, ''), p.name) AS party_name,"
      " f.status, f.currency, f.grand_total, f.notes"
      " FROM offers f JOIN parties p ON p.id = f.party_id"
      " WHERE f.company_id = $1 AND f.is_deleted = false AND f.direction = 'sales'";

// An exact line amount and the grand total as the exact sum of the unrounded amounts; both
// kept at two decimals.
core::Decimal line_amount(const OrderLineInput& line)
{
    return line.quantity * line.unit_price;
}

core::Decimal grand_total(const std::vector<OrderLineInput>& lines)
{
    core::Decimal total;
    for (const OrderLineInput& line : lines) {
        total += line_amount(line);
    }
    return SqlBackofficeRepository::_money(total);
}

// The lines of order or offer `parent_id`, numbered from 1 in the given order.
std::vector<database::ColumnValues> line_rows(std::string_view parent_column,
    const QUuid& parent_id, const std::vector<OrderLineInput>& lines)
{
    std::vector<database::ColumnValues> rows;
    int line_no = 0;
    for (const OrderLineInput& line : lines) {
        rows.push_back({
            { parent_column, parent_id },
            { "line_no", ++line_no },
            { "product_id", line.product_id },
            { "description", line.description },
            { "quantity", line.quantity },
            { "unit_price", line.unit_price },
            { "line_total", SqlBackofficeRepository::_money(line_amount(line)) },
        });
    }
    return rows;
}

// Refuses unless every product is a row of the company that is not deleted. One statement.
void check_products(
    database::Session& session, const QUuid& company_id, const std::vector<QUuid>& products)
{
    std::vector<QUuid> ids;
    for (const QUuid& id : products) {
        if (id.isNull()) {
            throw core::NotFoundError(kProductNotFound);
        }
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
    if (ids.empty()) {
        return;
    }
    const int found = session.exec_scalar<int>(
        "SELECT count(*)::integer FROM products"
        " WHERE company_id = $1 AND is_deleted = false AND id = ANY($2::uuid[])",
        { company_id, uuid_array(ids) });
    if (found != static_cast<int>(ids.size())) {
        throw core::NotFoundError(kProductNotFound);
    }
}

// The party and the lines' products must be rows of the company that are not deleted (the
// party's type and active flag are not examined); the party is held to the end of the unit of
// work, before any product (the lock order). Two statements.
void check_party_and_products(database::Session& session, const QUuid& company_id,
    const QUuid& party_id, const std::vector<OrderLineInput>& lines)
{
    if (!lock_live_row(session, models::PartyModel::table, company_id, party_id)) {
        throw core::NotFoundError(kPartyNotFound);
    }
    std::vector<QUuid> products;
    for (const OrderLineInput& line : lines) {
        products.push_back(line.product_id);
    }
    check_products(session, company_id, products);
}

OrderSummary order_from(const SqlRow& row)
{
    return OrderSummary {
        .id = row.get<QUuid>("id"),
        .order_type = row.get<QString>("order_type"),
        .document_no = row.get<QString>("document_no"),
        .order_date = row.get<QDate>("order_date"),
        .delivery_date = row.get<std::optional<QDate>>("delivery_date"),
        .party_code = row.get<QString>("party_code"),
        .party_name = row.get<QString>("party_name"),
        .status = row.get<QString>("status"),
        .currency = row.get<QString>("currency"),
        .grand_total = money_at(row, "grand_total"),
        .notes = row.get<std::optional<QString>>("notes"),
    };
}

OfferSummary offer_from(const SqlRow& row)
{
    return OfferSummary {
        .id = row.get<QUuid>("id"),
        .document_no = row.get<QString>("document_no"),
        .offer_date = row.get<QDate>("offer_date"),
        .valid_until = row.get<std::optional<QDate>>("valid_until"),
        .party_code = row.get<QString>("party_code"),
        .party_name = row.get<QString>("party_name"),
        .status = row.get<QString>("status"),
        .currency = row.get<QString>("currency"),
        .grand_total = money_at(row, "grand_total"),
        .notes = row.get<std::optional<QString>>("notes"),
    };
}

} // namespace

std::vector<OrderSummary> SqlBackofficeRepository::list_orders(
    const QUuid& company_id, const QString& order_type)
{
    return session_
        .exec(std::string(kSelectOrders)
                + " AND o.order_type = $2 ORDER BY o.order_date DESC, o.created_at DESC, o.id",
            { company_id, order_type })
        .records(order_from);
}

OrderDetails SqlBackofficeRepository::create_order(
    const QUuid& company_id, const QUuid& user_id, const CreateOrderCommand& command)
{
    check_party_and_products(session_, company_id, command.party_id, command.lines);
    const QUuid id = database::Base<models::OrderModel>::insert(session_,
        {
            { "company_id", company_id },
            { "party_id", command.party_id },
            { "order_type", command.order_type },
            { "document_no", command.document_no },
            { "order_date", command.order_date },
            { "delivery_date", command.delivery_date },
            { "status", QStringLiteral("draft") },
            { "currency", command.currency },
            { "grand_total", grand_total(command.lines) },
            { "notes", command.notes },
        },
        user_id);
    if (!command.lines.empty()) {
        database::Base<models::OrderLineModel>::insert_all(
            session_, line_rows("order_id", id, command.lines), user_id);
    }
    return *get_order(company_id, id);
}

std::optional<OrderDetails> SqlBackofficeRepository::get_order(
    const QUuid& company_id, const QUuid& order_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kSelectOrders) + " AND o.id = $2", { company_id, order_id });
    if (!row) {
        return std::nullopt;
    }
    OrderDetails details { .order = order_from(*row), .lines = {} };
    for (const SqlRow& line : session_.exec(kSelectOrderLines, { order_id, company_id })) {
        details.lines.push_back(OrderLineSummary {
            .id = line.get<QUuid>("id"),
            .line_no = line.get<int>("line_no"),
            .product_id = line.get<std::optional<QUuid>>("product_id"),
            .product_code = line.get<std::optional<QString>>("product_code"),
            .product_name = line.get<std::optional<QString>>("product_name"),
            .description = line.get<QString>("description"),
            .quantity = quantity_at(line, "quantity"),
            .delivered_quantity = quantity_at(line, "delivered_quantity"),
            .unit_price = quantity_at(line, "unit_price"),
            .line_total = money_at(line, "line_total"),
        });
    }
    return details;
}

bool SqlBackofficeRepository::lock_order(const QUuid& company_id, const QUuid& order_id)
{
    return session_
        .exec_optional("SELECT id FROM orders WHERE company_id = $1 AND id = $2"
                       " AND is_deleted = false FOR UPDATE",
            { company_id, order_id })
        .has_value();
}

std::optional<OrderDetails> SqlBackofficeRepository::set_order_status(
    const QUuid& company_id, const QUuid& user_id, const QUuid& order_id, const QString& status)
{
    const bool updated = session_
                             .exec("UPDATE orders SET status = $3, updated_by_id = $4,"
                                   " version = version + 1"
                                   " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
                                 { company_id, order_id, status, user_id })
                             .affected_rows()
        > 0;
    if (!updated) {
        return std::nullopt;
    }
    return get_order(company_id, order_id);
}

std::optional<OrderDetails> SqlBackofficeRepository::receive_or_dispatch_order(
    const QUuid& company_id, const QUuid& user_id, const ReceiveOrderCommand& command)
{
    const std::optional<SqlRow> order = session_.exec_optional(
        "SELECT order_type, notes FROM orders"
        " WHERE company_id = $1 AND id = $2 AND is_deleted = false FOR UPDATE",
        { company_id, command.order_id });
    if (!order) {
        return std::nullopt;
    }
    const bool is_sales = order->get<QString>("order_type") == QLatin1String("sales");

    struct OpenLine {
        QUuid product_id;
        QString description;
        core::Decimal remaining;
        core::Decimal unit_price;
        QString unit_code; // the product's, for a shortage's sentence
    };
    std::vector<OpenLine> open;
    std::vector<QUuid> products;
    for (const SqlRow& line : session_.exec(
             "SELECT l.product_id, l.description, l.quantity, l.delivered_quantity, l.unit_price,"
             " COALESCE(u.code, '') AS unit_code"
             " FROM order_lines l"
             " LEFT JOIN products p ON p.id = l.product_id"
             " LEFT JOIN units u ON u.id = p.unit_id"
             " WHERE l.order_id = $1 AND l.is_deleted = false ORDER BY l.line_no, l.id",
             { command.order_id })) {
        const core::Decimal remaining
            = quantity_at(line, "quantity") - quantity_at(line, "delivered_quantity");
        const QUuid product_id = line.get<std::optional<QUuid>>("product_id").value_or(QUuid());
        // A line without a product has nothing to move; it is completed with the rest.
        if (remaining <= 0 || product_id.isNull()) {
            continue;
        }
        open.push_back({ product_id, line.get<QString>("description"), remaining,
            quantity_at(line, "unit_price"), line.get<QString>("unit_code") });
        if (std::find(products.begin(), products.end(), product_id) == products.end()) {
            products.push_back(product_id);
        }
    }

    // Lock before the checks read: the warehouse row guards its levels and its closing.
    SqlInventoryRepository ledger(session_);
    ledger.lock_stock(company_id, { command.warehouse_id }, products);
    if (!session_
             .exec_optional("SELECT 1 FROM warehouses WHERE company_id = $1 AND id = $2"
                            " AND is_active = true AND is_deleted = false",
                 { company_id, command.warehouse_id })
             .has_value()) {
        throw core::BusinessRuleError("Aktif depo bulunamadı.");
    }
    // A product removed since the order was made takes no stock.
    check_products(session_, company_id, products);

    if (is_sales && !products.empty()) {
        // All lines of one product together against its level, as invoices do.
        std::map<QUuid, core::Decimal> needed;
        for (const OpenLine& line : open) {
            needed[line.product_id] += line.remaining;
        }
        std::vector<inventory::StockKey> keys;
        for (const QUuid& product_id : products) {
            keys.push_back({ product_id, command.warehouse_id });
        }
        std::map<QUuid, core::Decimal> level;
        for (const inventory::StockLevel& stock : ledger.levels(company_id, keys)) {
            level[stock.product_id] = stock.quantity;
        }
        for (const OpenLine& line : open) {
            const core::Decimal available = _qty(level[line.product_id]);
            if (needed[line.product_id] > available) {
                throw core::BusinessRuleError(
                    QStringLiteral("'%1' için depo stoğu yetersiz. ").arg(line.description)
                    + inventory::available_stock_text(available, line.unit_code));
            }
        }
    }

    std::vector<inventory::StockPosting> postings;
    const std::optional<QString> description
        = command.notes ? command.notes : order->get<std::optional<QString>>("notes");
    const core::Decimal zero = _qty(core::Decimal());
    for (const OpenLine& line : open) {
        postings.push_back(inventory::StockPosting {
            .product_id = line.product_id,
            .warehouse_id = command.warehouse_id,
            .movement_type
            = is_sales ? QStringLiteral("sales_order_out") : QStringLiteral("purchase_order_in"),
            .movement_date = command.operation_date,
            .quantity_in = is_sales ? zero : line.remaining,
            .quantity_out = is_sales ? line.remaining : zero,
            .unit_cost = line.unit_price,
            .document_no = command.document_no,
            .description = description,
            .source_type = QStringLiteral("order"),
            .source_id = command.order_id,
        });
    }
    if (!postings.empty()) {
        ledger.post(company_id, user_id, postings);
    }
    session_.exec("UPDATE order_lines SET delivered_quantity = quantity, updated_by_id = $2,"
                  " version = version + 1"
                  " WHERE order_id = $1 AND is_deleted = false AND quantity > delivered_quantity",
        { command.order_id, user_id });
    session_.exec("UPDATE orders SET status = 'completed', updated_by_id = $3,"
                  " version = version + 1 WHERE company_id = $1 AND id = $2",
        { company_id, command.order_id, user_id });
    return get_order(company_id, command.order_id);
}

std::vector<OfferSummary> SqlBackofficeRepository::list_offers(const QUuid& company_id)
{
    return session_
        .exec(std::string(kSelectOffers) + " ORDER BY f.offer_date DESC, f.created_at DESC, f.id",
            { company_id })
        .records(offer_from);
}

OfferSummary SqlBackofficeRepository::create_offer(
    const QUuid& company_id, const QUuid& user_id, const CreateOfferCommand& command)
{
    check_party_and_products(session_, company_id, command.party_id, command.lines);
    const QUuid id = database::Base<models::OfferModel>::insert(session_,
        {
            { "company_id", company_id },
            { "party_id", command.party_id },
            { "document_no", command.document_no },
            { "offer_date", command.offer_date },
            { "valid_until", command.valid_until },
            { "direction", QStringLiteral("sales") },
            { "status", QStringLiteral("draft") },
            { "currency", command.currency },
            { "grand_total", grand_total(command.lines) },
            { "notes", command.notes },
        },
        user_id);
    if (!command.lines.empty()) {
        database::Base<models::OfferLineModel>::insert_all(
            session_, line_rows("offer_id", id, command.lines), user_id);
    }
    return offer_from(
        session_.exec_one(std::string(kSelectOffers) + " AND f.id = $2", { company_id, id }));
}

std::optional<OrderDetails> SqlBackofficeRepository::convert_offer_to_order(
    const QUuid& company_id, const QUuid& user_id, const QUuid& offer_id, const QString& order_no)
{
    // Locked, so that two desktops never convert one offer twice; its party first (the lock
    // order), as the order made from it holds the party.
    session_.exec("SELECT id FROM parties WHERE company_id = $1"
                  " AND id = (SELECT party_id FROM offers WHERE company_id = $1 AND id = $2)"
                  " FOR UPDATE",
        { company_id, offer_id });
    const std::optional<SqlRow> offer = session_.exec_optional(
        "SELECT party_id, document_no, status, currency, notes FROM offers"
        " WHERE company_id = $1 AND id = $2 AND is_deleted = false FOR UPDATE",
        { company_id, offer_id });
    if (!offer) {
        return std::nullopt;
    }
    if (offer->get<QString>("status") != QLatin1String("draft")) {
        throw core::BusinessRuleError("Yalnızca taslak teklif siparişe dönüştürülebilir.");
    }
    CreateOrderCommand order {
        .order_type = QStringLiteral("sales"),
        .party_id = offer->get<QUuid>("party_id"),
        .document_no = order_no,
        .order_date = QDate::currentDate(),
        .delivery_date = std::nullopt,
        .currency = offer->get<QString>("currency"),
        .notes
        = (offer->get<QString>("document_no") + QStringLiteral(" numaralı tekliften oluşturuldu. ")
            + offer->get<std::optional<QString>>("notes").value_or(QString()))
              .trimmed(),
        .lines = {},
    };
    for (const SqlRow& line :
        session_.exec("SELECT product_id, description, quantity, unit_price FROM offer_lines"
                      " WHERE offer_id = $1 AND is_deleted = false ORDER BY line_no, id",
            { offer_id })) {
        order.lines.push_back({
            .product_id = line.get<std::optional<QUuid>>("product_id").value_or(QUuid()),
            .description = line.get<QString>("description"),
            .quantity = quantity_at(line, "quantity"),
            .unit_price = quantity_at(line, "unit_price"),
        });
    }
    const OrderDetails created = create_order(company_id, user_id, order);
    session_.exec("UPDATE offers SET status = 'converted', updated_by_id = $3,"
                  " version = version + 1 WHERE company_id = $1 AND id = $2",
        { company_id, offer_id, user_id });
    return created;
}

} // namespace erp::infrastructure::repositories
