// Orders and offers: normalised lines, the status moves, receipt and dispatch, conversion.
#include "application/backoffice/backoffice_service.h"
#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "core/exceptions.h"

#include <algorithm>

namespace erp::application::backoffice {

namespace {

// Shared by reading an order, changing its status and carrying out its stock movement.
const QString kOrderNotFound = QStringLiteral("Sipariş bulunamadı.");
// Widths of the columns the commands are stored in.
constexpr qsizetype kDocumentNoWidth = 50;
// The number of a receipt or dispatch has a wider column than that of an order or offer, so it is
// checked apart from document_number.
constexpr qsizetype kMovementDocumentNoWidth = 80;
constexpr qsizetype kDescriptionWidth = 500;

// Trimmed and upper-cased, required and within the column.
QString document_number(const QString& value, const char* required_text, const char* label)
{
    const QString number = common::upper_code(value);
    // Tested after normalising, so a number made only of spaces counts as missing.
    if (number.isEmpty()) {
        throw core::ValidationError(required_text);
    }
    // Measured on the upper-cased text, since that is what gets stored and upper-casing can
    // lengthen a text.
    common::check_max_chars(number, kDocumentNoWidth,
        common::max_chars_text(QString::fromUtf8(label), kDocumentNoWidth));
    return number;
}

} // namespace

// Shared by orders and offers. The first bad line throws, so a caller gets either all the lines or
// none. An empty list gives an empty result, which is why both callers refuse it beforehand.
std::vector<OrderLineInput> BackofficeService::_normalize_lines(
    const std::vector<OrderLineInput>& lines)
{
    std::vector<OrderLineInput> normalized;
    normalized.reserve(lines.size());
    // Serves only as a limit check and is not returned. Lines of 2 x 10.00 and 3 x 5.00 take it to
    // 20.00 and then 35.00.
    core::Decimal total;
    for (const OrderLineInput& line : lines) {
        const core::Decimal quantity = common::checked_number(line.quantity,
            common::kQuantityColumn, common::too_large_text(QStringLiteral("Miktar")));
        const core::Decimal unit_price = common::checked_number(line.unit_price,
            common::kQuantityColumn, common::too_large_text(QStringLiteral("Birim fiyat")));
        // The two limits differ: a quantity of 0 is refused, while a price of 0 passes and gives a
        // line worth nothing.
        if (quantity <= 0 || unit_price.is_negative()) {
            throw core::ValidationError(
                "Miktar sıfırdan büyük, fiyat negatif olmayan değer olmalıdır.");
        }
        const QString description = common::cleaned(line.description).value_or(QString());
        if (description.isEmpty()) {
            throw core::ValidationError("Satır açıklaması zorunludur.");
        }
        common::check_max_chars(description, kDescriptionWidth,
            common::max_chars_text(QStringLiteral("Satır açıklaması"), kDescriptionWidth));
        // Two factors that each fit their column can still have a product too large for Decimal.
        // That overflow is turned into the ordinary validation message, so the user sees a refused
        // line amount and not an arithmetic error.
        try {
            const core::Decimal amount = quantity * unit_price;
            // Called only for its range check; the total adds the product itself, not the value
            // returned here.
            common::checked_money(amount, QStringLiteral("Satır tutarı"));
            total += amount;
        } catch (const core::DecimalOverflow&) {
            throw core::ValidationError(common::too_large_text(QStringLiteral("Satır tutarı")));
        }
        // Checked after each line. No line amount is negative, so a total that has passed the
        // limit could not come back under it through later lines.
        common::checked_money(total, QStringLiteral("Genel toplam"));
        normalized.push_back({ .product_id = line.product_id,
            .description = description,
            .quantity = quantity,
            .unit_price = unit_price });
    }
    return normalized;
}

// Starts from an empty command, so a field reaches the repository only if it is assigned here. A
// field added to CreateOrderCommand must be added here too, or it is silently dropped.
CreateOrderCommand BackofficeService::_normalize_order(const CreateOrderCommand& command)
{
    CreateOrderCommand normalized;
    normalized.order_type = _order_type(command.order_type);
    normalized.document_no
        = document_number(command.document_no, "Sipariş numarası zorunludur.", "Sipariş numarası");
    if (command.lines.empty()) {
        throw core::ValidationError("En az bir sipariş satırı eklenmelidir.");
    }
    common::check_date(command.order_date, QStringLiteral("Sipariş tarihi"));
    common::check_date(command.delivery_date, QStringLiteral("Teslim tarihi"));
    // An order without a delivery date skips this rule, and delivery on the order date itself
    // passes.
    if (command.delivery_date && *command.delivery_date < command.order_date) {
        throw core::ValidationError("Teslim tarihi sipariş tarihinden önce olamaz.");
    }
    normalized.party_id = command.party_id;
    normalized.order_date = command.order_date;
    normalized.delivery_date = command.delivery_date;
    normalized.currency = _currency(command.currency);
    normalized.notes = _clean(command.notes);
    // The lines come last, so a mistake in the order's header is reported before one in a line.
    normalized.lines = _normalize_lines(command.lines);
    return normalized;
}

std::vector<OrderSummary> BackofficeService::list_orders(const QString& order_type)
{
    // The filter goes through the same _order_type as a new order, so both use one form of the
    // type.
    return repository_.list_orders(company_id_, _order_type(order_type));
}

OrderDetails BackofficeService::create_order(const CreateOrderCommand& command)
{
    // Normalising throws before the repository is called, so a refused order writes nothing.
    return repository_.create_order(company_id_, user_id_, _normalize_order(command));
}

OrderDetails BackofficeService::get_order(const QUuid& order_id)
{
    return common::found_or(repository_.get_order(company_id_, order_id), kOrderNotFound);
}

OrderDetails BackofficeService::set_order_status(const QUuid& order_id, const QString& status)
{
    // Read under the row's lock, so that the move checked is the move made.
    repository_.lock_order(company_id_, order_id);
    const OrderDetails current = get_order(order_id);
    // Only the requested status is lower-cased; the current one is compared as stored. A request
    // for "Approved" is therefore judged and saved as "approved".
    const QString requested = common::lower_code(status);
    // The rule looks at the pair of statuses, so the same target can be allowed from one status
    // and refused from another.
    if (!order_move_allowed(current.order.status, requested)) {
        throw core::BusinessRuleError(QStringLiteral("'%1' durumundan '%2' durumuna geçilemez.")
                                          .arg(current.order.status, requested));
    }
    return common::found_or(
        repository_.set_order_status(company_id_, user_id_, order_id, requested), kOrderNotFound);
}

OrderDetails BackofficeService::receive_or_dispatch(const ReceiveOrderCommand& command)
{
    // Read under the row's lock: two desktops never carry out one order twice.
    repository_.lock_order(company_id_, command.order_id);
    const OrderDetails current = get_order(command.order_id);
    // The status must be exactly "approved". It is read after the lock, so a desktop that waited
    // sees what the other one left behind.
    if (current.order.status != QLatin1String("approved")) {
        throw core::BusinessRuleError("Stok işlemi için sipariş onaylanmış olmalıdır.");
    }
    ReceiveOrderCommand normalized;
    normalized.document_no = common::upper_code(command.document_no);
    if (normalized.document_no.isEmpty()) {
        throw core::ValidationError("İrsaliye / işlem belge numarası zorunludur.");
    }
    common::check_max_chars(normalized.document_no, kMovementDocumentNoWidth,
        common::max_chars_text(QStringLiteral("Belge numarası"), kMovementDocumentNoWidth));
    // One line still short is enough to go on: delivered 10 of 10 and 4 of 6 proceeds, 10 of 10
    // and 6 of 6 is refused. An order with no lines also counts as complete, because all_of is
    // true for an empty range.
    const bool all_delivered = std::all_of(current.lines.begin(), current.lines.end(),
        [](const OrderLineSummary& line) { return line.delivered_quantity >= line.quantity; });
    if (all_delivered) {
        throw core::BusinessRuleError("Sipariş daha önce tamamen tamamlanmış.");
    }
    common::check_date(command.operation_date, QStringLiteral("İşlem tarihi"));
    // Without a zone: the computer's local time, with the offset it has on that day.
    normalized.operation_date = common::with_assumed_offset(
        command.operation_date, command.operation_date.offsetFromUtc());
    normalized.order_id = command.order_id;
    normalized.warehouse_id = command.warehouse_id;
    // Assigned field by field to an empty command, as in _normalize_order, so a new field has to
    // be copied here as well.
    normalized.notes = _clean(command.notes);
    return common::found_or(
        repository_.receive_or_dispatch_order(company_id_, user_id_, normalized), kOrderNotFound);
}

std::vector<OfferSummary> BackofficeService::list_offers()
{
    return repository_.list_offers(company_id_);
}

OfferSummary BackofficeService::create_offer(const CreateOfferCommand& command)
{
    CreateOfferCommand normalized;
    normalized.document_no
        = document_number(command.document_no, "Teklif numarası zorunludur.", "Teklif numarası");
    // Has to be refused here, as _normalize_lines accepts an empty list.
    if (command.lines.empty()) {
        throw core::ValidationError("En az bir teklif satırı eklenmelidir.");
    }
    common::check_date(command.offer_date, QStringLiteral("Teklif tarihi"));
    common::check_date(command.valid_until, QStringLiteral("Geçerlilik tarihi"));
    // An offer may end on the day it is made: 5 March to 5 March passes, to 4 March does not.
    // Without an end date the rule is skipped.
    if (command.valid_until && *command.valid_until < command.offer_date) {
        throw core::ValidationError("Geçerlilik tarihi teklif tarihinden önce olamaz.");
    }
    // Unlike in an order, the lines are checked before the currency, so a bad line is the first of
    // the two to be reported.
    normalized.lines = _normalize_lines(command.lines);
    normalized.party_id = command.party_id;
    normalized.offer_date = command.offer_date;
    normalized.valid_until = command.valid_until;
    normalized.currency = _currency(command.currency);
    normalized.notes = _clean(command.notes);
    return repository_.create_offer(company_id_, user_id_, normalized);
}

OrderDetails BackofficeService::convert_offer_to_order(
    const QUuid& offer_id, const QString& order_no)
{
    // The new order's number follows the same rules as one typed for create_order, and is checked
    // before the offer is looked up.
    const QString number
        = document_number(order_no, "Sipariş numarası zorunludur.", "Sipariş numarası");
    return common::found_or(
        repository_.convert_offer_to_order(company_id_, user_id_, offer_id, number),
        QStringLiteral("Teklif bulunamadı."));
}

} // namespace erp::application::backoffice
