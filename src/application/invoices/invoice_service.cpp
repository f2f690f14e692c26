/*
 * Turns a requested invoice into a checked, priced and totalled one and hands it to the
 * repository, and serves the lists an invoice is chosen from. Creation runs from the cheap checks
 * of the header to those that read storage, then locks stock, prices each line through the shared
 * pricing functions, compares sales with the stock on hand and sums the lines. The locks and the
 * held party last as long as the caller's unit of work, so creation has to run inside one. A
 * refusal leaves as an exception, before the repository is asked to write.
 */
#include "application/invoices/invoice_service.h"

#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "application/invoices/invoice_pricing.h"
#include "core/exceptions.h"

#include <QHash>
#include <algorithm>
#include <utility>

namespace erp::application::invoices {

namespace {

using common::kPercentColumn;
using common::kQuantityColumn;
using core::Decimal;

// One mode for checks and amounts alike, so that both treat a tie the same way: 0.00005 becomes
// 0.0001.
constexpr core::Rounding kHalfUp = core::Rounding::HalfUp;

// A party of type "both" passes for either kind of invoice. A type other than "sales" is taken as
// a purchase, so callers normalise it first.
bool allowed_party_type(const QString& invoice_type, const QString& party_type)
{
    const char* own = invoice_type == QLatin1String(kSalesInvoice) ? "customer" : "supplier";
    return party_type == QLatin1String(own) || party_type == QLatin1String("both");
}

QString line_text(int line_no, const char* rest)
{
    return QString::number(line_no) + QString::fromUtf8(rest);
}

// A rate to 0.0001 half up; ValidationError `text` outside 0..100 (also when its column could
// not hold it, which lies outside that range as well).
Decimal checked_rate(const Decimal& value, const QString& text)
{
    if (!common::fits_column(value, kPercentColumn, kHalfUp)) {
        throw core::ValidationError(text);
    }
    // The range is tested on the rounded rate, the one that is stored: 100.00004 becomes 100.0000
    // and passes, 100.00005 becomes 100.0001 and is refused.
    const Decimal rate = value.quantize(4, kHalfUp);
    if (rate < Decimal(0) || rate > Decimal(100)) {
        throw core::ValidationError(text);
    }
    return rate;
}

// Lets each line find its product or warehouse without a query of its own. Should an id come
// twice, the later option replaces the earlier.
template <typename Option> QHash<QUuid, Option> by_id(const std::vector<Option>& options)
{
    QHash<QUuid, Option> map;
    for (const Option& option : options) {
        map.insert(option.id, option);
    }
    return map;
}

// Keeps the order of first appearance. The scan is linear, which the limit on invoice lines keeps
// short.
template <typename T> void add_unique(std::vector<T>& values, const T& value)
{
    if (std::find(values.begin(), values.end(), value) == values.end()) {
        values.push_back(value);
    }
}

// Checks and prices one line, throwing at its first fault: product, warehouse, quantity and price,
// rates, then amounts. `line_no` counts from 1 and goes into the messages as well as the result.
// An id absent from a map counts as not found.
CalculatedInvoiceLine price_line(int line_no, const CreateInvoiceLineCommand& line,
    const QString& invoice_type, const QHash<QUuid, InvoiceProductOption>& products,
    const QHash<QUuid, InvoiceWarehouseOption>& warehouses)
{
    const auto product = products.constFind(line.product_id);
    if (product == products.constEnd()) {
        throw core::NotFoundError(line_text(line_no, ". satırdaki stok kartı bulunamadı."));
    }
    if (!product->is_active) {
        throw core::BusinessRuleError(product->name + QStringLiteral(" stok kartı pasiftir."));
    }
    const auto warehouse = warehouses.constFind(line.warehouse_id);
    if (warehouse == warehouses.constEnd()) {
        throw core::NotFoundError(line_text(line_no, ". satırdaki depo bulunamadı."));
    }
    if (!warehouse->is_active) {
        throw core::BusinessRuleError(warehouse->name + QStringLiteral(" deposu pasiftir."));
    }

    // Rounding comes before the sign tests, so a quantity of 0.00004 becomes 0.0000 and is refused
    // as not above zero.
    const Decimal quantity = common::checked_number(
        line.quantity, kQuantityColumn, common::too_large_text(QStringLiteral("Miktar")), kHalfUp);
    const Decimal unit_price = common::checked_number(line.unit_price, kQuantityColumn,
        common::too_large_text(QStringLiteral("Birim fiyat")), kHalfUp);
    if (quantity <= Decimal(0)) {
        throw core::ValidationError(
            line_text(line_no, ". satır miktarı sıfırdan büyük olmalıdır."));
    }
    // A price of zero is allowed on a line; only the check of the grand total stops an invoice
    // that is worth nothing as a whole.
    if (unit_price < Decimal(0)) {
        throw core::ValidationError(line_text(line_no, ". satır birim fiyatı negatif olamaz."));
    }
    const Decimal discount_rate = checked_rate(line.discount_rate,
        line_text(line_no, ". satır indirim oranı 0 ile 100 arasında olmalıdır."));
    const Decimal vat_rate = checked_rate(
        line.vat_rate, line_text(line_no, ". satır KDV oranı 0 ile 100 arasında olmalıdır."));

    // An amount beyond the decimal's range is reported with the same kind of error as one too
    // large for its column, so callers need not handle the overflow separately.
    const QString too_large = common::too_large_text(QStringLiteral("Tutar"));
    InvoiceLineAmounts amounts;
    try {
        amounts = line_amounts(quantity, unit_price, discount_rate, vat_rate);
    } catch (const core::DecimalOverflow&) {
        throw core::ValidationError(too_large);
    }
    // Every amount is at most the gross or the line total, so these two bound them all.
    common::checked_money(amounts.gross_amount, QStringLiteral("Tutar"), kHalfUp);
    common::checked_money(amounts.line_total, QStringLiteral("Tutar"), kHalfUp);

    // A purchased line enters stock at its price less discount, without VAT: 10.0000 at 15 % gives
    // 8.5000. A sold line carries the product's purchase price instead, since its own price is
    // what the customer pays, not what the goods cost.
    const Decimal stock_unit_cost = invoice_type == QLatin1String(kPurchaseInvoice)
        ? discounted_unit_cost(unit_price, discount_rate)
        : product->purchase_price.quantize(4, kHalfUp);

    // The rounded quantity, price and rates travel with the amounts, so that recomputing the
    // stored line from them gives the same figures.
    return CalculatedInvoiceLine {
        .line_no = line_no,
        .product_id = line.product_id,
        .warehouse_id = line.warehouse_id,
        .description = product->name,
        .unit_code = product->unit_code,
        .quantity = quantity,
        .unit_price = unit_price,
        .discount_rate = discount_rate,
        .vat_rate = vat_rate,
        .gross_amount = amounts.gross_amount,
        .discount_amount = amounts.discount_amount,
        .net_amount = amounts.net_amount,
        .vat_amount = amounts.vat_amount,
        .line_total = amounts.line_total,
        .stock_unit_cost = stock_unit_cost,
    };
}

} // namespace

QString normalized_invoice_type(const QString& invoice_type)
{
    const QString type = common::lower_code(invoice_type);
    common::check_one_of(type, kInvoiceTypes, QStringLiteral("Geçersiz fatura türü seçildi."));
    return type;
}

// The repository is held by reference and must outlive the service; the two ids are copied.
InvoiceService::InvoiceService(
    InvoiceRepository& repository, const QUuid& company_id, const QUuid& user_id)
    : repository_(repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

InvoiceOverview InvoiceService::overview()
{
    return InvoiceOverview { .invoices = repository_.list_invoices(company_id_) };
}

InvoiceDetails InvoiceService::get_details(const QUuid& invoice_id)
{
    return common::found_or(repository_.get_invoice_details(company_id_, invoice_id),
        QStringLiteral("Fatura bulunamadı."));
}

std::vector<InvoicePartyOption> InvoiceService::list_parties(const QString& invoice_type)
{
    // Done first, so that an invalid type throws before storage is read.
    const QString type = normalized_invoice_type(invoice_type);
    std::vector<InvoicePartyOption> parties;
    // The returned vector lives until the loop ends and belongs to nobody else, so its elements
    // can be moved out.
    for (InvoicePartyOption& party : repository_.list_parties(company_id_)) {
        if (party.is_active && allowed_party_type(type, party.party_type)) {
            parties.push_back(std::move(party));
        }
    }
    return parties;
}

std::vector<InvoiceProductOption> InvoiceService::list_products()
{
    std::vector<InvoiceProductOption> products = repository_.list_products(company_id_);
    // The remaining products keep the repository's order, by name then code.
    std::erase_if(products, [](const InvoiceProductOption& product) { return !product.is_active; });
    return products;
}

std::vector<InvoiceWarehouseOption> InvoiceService::list_warehouses()
{
    std::vector<InvoiceWarehouseOption> warehouses = repository_.list_warehouses(company_id_);
    std::erase_if(
        warehouses, [](const InvoiceWarehouseOption& warehouse) { return !warehouse.is_active; });
    return warehouses;
}

InvoiceDetails InvoiceService::create_invoice(const CreateInvoiceCommand& given)
{
    // 1. Normalise.
    CreateInvoiceCommand command = given;
    // The later steps compare the type and currency with exact constants, so they must use
    // `command` and not `given`.
    command.invoice_type = normalized_invoice_type(given.invoice_type);
    // A number with nothing left after cleaning becomes an empty string, which the next check
    // refuses.
    command.document_no = common::cleaned(given.document_no).value_or(QString());
    command.currency = common::upper_code(given.currency);
    command.notes = common::cleaned(given.notes);

    // 2-5. The header and the number of lines.
    if (command.document_no.isEmpty()) {
        throw core::ValidationError(kDocumentNoRequiredText);
    }
    common::check_max_chars(command.document_no, kMaxDocumentNoChars,
        QStringLiteral("Fatura numarası en fazla 50 karakter olabilir."));
    common::check_one_of(
        command.currency, kInvoiceCurrencies, QStringLiteral("Geçersiz para birimi seçildi."));
    common::check_date(command.invoice_date, QStringLiteral("Fatura tarihi"));
    common::check_date(command.due_date, QStringLiteral("Vade tarihi"));
    // A due date on the invoice date itself is accepted, and an invoice without one skips the
    // comparison.
    if (command.due_date && *command.due_date < command.invoice_date) {
        throw core::ValidationError(QStringLiteral("Vade tarihi fatura tarihinden önce olamaz."));
    }
    if (command.lines.empty()) {
        throw core::ValidationError(QStringLiteral("Faturaya en az bir ürün satırı eklenmelidir."));
    }
    if (command.lines.size() > static_cast<std::size_t>(kMaxInvoiceLines)) {
        throw core::ValidationError(QStringLiteral("Bir faturada en fazla 500 satır olabilir."));
    }

    // 6. The number within the fiscal period.
    if (repository_.document_no_exists(
            company_id_, command.invoice_type, command.document_no, command.invoice_date)) {
        // This gives a readable refusal in the usual case. Two desktops can still pass the check
        // together, and then the unique key on the number decides at the save.
        throw core::BusinessRuleError(QStringLiteral("'") + command.document_no
            + QStringLiteral("' numaralı ") + invoice_type_text(command.invoice_type).toLower()
            + QStringLiteral(" daha önce kaydedilmiş."));
    }

    // 7. The account.
    const InvoicePartyOption party
        = common::found_or(repository_.get_party(company_id_, command.party_id),
            QStringLiteral("Seçilen cari hesap bulunamadı."));
    // The repository holds the party to the end of the unit of work, so the flag and type tested
    // here still apply when the invoice is written.
    if (!party.is_active) {
        throw core::BusinessRuleError(QStringLiteral("Pasif cari hesaba fatura düzenlenemez."));
    }
    if (!allowed_party_type(command.invoice_type, party.party_type)) {
        const QString expected = command.invoice_type == QLatin1String(kSalesInvoice)
            ? QStringLiteral("müşteri")
            : QStringLiteral("tedarikçi");
        throw core::BusinessRuleError(
            QStringLiteral("Bu işlem için %1 türünde cari seçilmelidir.").arg(expected));
    }
    command.party_id = party.id;

    // The warehouses and products are locked before they are read, so that neither a level
    // checked below nor an active flag can change before this unit of work commits.
    std::vector<QUuid> warehouse_ids;
    std::vector<QUuid> product_ids;
    // Ids are collected once each: ten lines of one product in one warehouse lock and load one row
    // of each.
    for (const CreateInvoiceLineCommand& line : command.lines) {
        add_unique(warehouse_ids, line.warehouse_id);
        add_unique(product_ids, line.product_id);
    }
    repository_.lock_stock(company_id_, warehouse_ids, product_ids);
    // An id without a live row is simply missing from the map; price_line then reports it with its
    // line number.
    const QHash<QUuid, InvoiceProductOption> products
        = by_id(repository_.get_products(company_id_, product_ids));
    const QHash<QUuid, InvoiceWarehouseOption> warehouses
        = by_id(repository_.get_warehouses(company_id_, warehouse_ids));

    // 8. Every line priced in order; the first failing line stops.
    std::vector<CalculatedInvoiceLine> lines;
    lines.reserve(command.lines.size());
    for (const CreateInvoiceLineCommand& line : command.lines) {
        // The number comes from the lines already priced, so the first line gets 0 + 1 = 1.
        lines.push_back(price_line(
            static_cast<int>(lines.size()) + 1, line, command.invoice_type, products, warehouses));
    }

    // 9. Sales: the stock of each product in each warehouse, over all its lines.
    if (command.invoice_type == QLatin1String(kSalesInvoice)) {
        // `required[i]` is the quantity needed for `keys[i]`, so the two vectors must grow
        // together. Summing per key matters because lines of 3 and 4 would each pass against a
        // stock of 5, though together they need 7.
        std::vector<InvoiceStockKey> keys;
        std::vector<Decimal> required;
        for (const CalculatedInvoiceLine& line : lines) {
            const InvoiceStockKey key { line.product_id, line.warehouse_id };
            const auto found = std::find(keys.begin(), keys.end(), key);
            if (found == keys.end()) {
                keys.push_back(key);
                required.push_back(line.quantity);
            } else {
                required[static_cast<std::size_t>(found - keys.begin())] += line.quantity;
            }
        }
        // The levels come back in the order of the keys, which lets one index serve all three
        // vectors.
        const std::vector<Decimal> balances = repository_.get_stock_balances(company_id_, keys);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // price_line has already refused unknown products and warehouses; the size test covers
            // a repository that returns fewer levels than keys.
            const auto product = products.constFind(keys[i].product_id);
            const auto warehouse = warehouses.constFind(keys[i].warehouse_id);
            if (product == products.constEnd() || warehouse == warehouses.constEnd()
                || i >= balances.size()) {
                throw core::NotFoundError(
                    QStringLiteral("Fatura satırındaki stok kartı veya depo bulunamadı."));
            }
            const Decimal available = balances[i].quantize(4, kHalfUp);
            // Both sides are at 0.0001, and selling exactly what is on hand is allowed: 5.0000
            // against 5.0000 passes.
            if (required[i] > available) {
                throw core::BusinessRuleError(warehouse->name + QStringLiteral(" deposunda ")
                    + product->name + QStringLiteral(" için stok yetersiz. Mevcut: ")
                    + message_quantity(available) + u' ' + product->unit_code
                    + QStringLiteral(", gereken: ") + message_quantity(required[i]) + u' '
                    + product->unit_code);
            }
        }
    }

    // 10. Totals.
    Decimal subtotal;
    Decimal discount_total;
    Decimal vat_total;
    Decimal grand_total;
    // Sums the rounded line amounts rather than recomputing from the subtotal, so that the header
    // agrees with its lines. Two lines of net 0.33 at 20 % VAT carry 0.07 each and total 0.14,
    // where 20 % of 0.66 would round to 0.13.
    for (const CalculatedInvoiceLine& line : lines) {
        subtotal += line.gross_amount;
        discount_total += line.discount_amount;
        vat_total += line.vat_amount;
        grand_total += line.line_total;
    }
    const QString amount = QStringLiteral("Tutar");
    // Lines that each fit the money column can exceed it together, so the sums are checked again.
    const InvoiceTotals totals {
        .subtotal = common::checked_money(subtotal, amount, kHalfUp),
        .discount_total = common::checked_money(discount_total, amount, kHalfUp),
        .vat_total = common::checked_money(vat_total, amount, kHalfUp),
        .grand_total = common::checked_money(grand_total, amount, kHalfUp),
    };
    // Reached when every line is free or fully discounted, which the line checks allow.
    if (totals.grand_total <= Decimal(0)) {
        throw core::ValidationError(
            QStringLiteral("Fatura genel toplamı sıfırdan büyük olmalıdır."));
    }

    // 11. The storage, with the command as normalised and its lines as given.
    return repository_.add_invoice(company_id_, user_id_, command, lines, totals);
}

} // namespace erp::application::invoices
