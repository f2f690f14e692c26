/*
 * Prices one quote line and checks VAT rates, rounding half up at each step. Every amount is
 * computed from the already rounded ones before it, so a stored line adds up to the cent: net is
 * list total less discount, and gross is net plus VAT. The checks are interleaved with the
 * arithmetic because later steps rely on them, such as the division by a quantity known to be
 * positive. No state is kept between calls.
 */
#include "application/catalog_quotes/quote_pricing.h"

#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "core/exceptions.h"

namespace erp::application::catalog_quotes {

namespace {

using common::check_max_chars;
using common::checked_money;
using common::checked_number;
using common::cleaned;
using common::max_chars_text;
using common::too_large_text;
using core::Decimal;
using core::Rounding;

const char* const kVatRateRange = "KDV oranı 0 ile 1 arasında olmalıdır.";

// Columns of the quote tables that hold a 0.01 amount in NUMERIC(20, 4).
constexpr common::NumericColumn kUnitPriceColumn = common::kQuantityColumn;

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// An amount to 0.01 half up that must also fit a NUMERIC(20, 4) column.
Decimal checked_unit_price(const Decimal& value, const QString& label)
{
    // The amount check allows values below 10^18, but this column ends at 10^16, so a price of 2 x
    // 10^16 passes the first check and fails the second.
    const Decimal price = checked_money(value, label, Rounding::HalfUp);
    if (!common::fits_column(price, kUnitPriceColumn)) {
        throw core::ValidationError(too_large_text(label));
    }
    return price;
}

} // namespace

Decimal checked_vat_rate(const Decimal& value)
{
    // Rounded to four decimals before the range test: 1.00004 becomes 1.0000 and passes, 1.00005
    // becomes 1.0001 and is refused. The same sentence serves a rate too large for the column.
    const Decimal rate
        = checked_number(value, common::kPercentColumn, text(kVatRateRange), Rounding::HalfUp);
    if (rate.is_negative() || rate > 1) {
        throw core::ValidationError(kVatRateRange);
    }
    return rate;
}

CalculatedQuoteLine calculate_line(const QuoteLineInput& line)
{
    // Example: 3 x 10.55 with 10 percent off and VAT 0.20 gives list total 31.65, discount 3.165
    // rounded to 3.17, net 28.48, net unit price 9.4933, VAT 5.696 rounded to 5.70, and gross
    // 34.18.
    CalculatedQuoteLine priced;
    priced.description = common::required_text(line.description, "Hizmet açıklaması zorunludur.");
    check_max_chars(
        priced.description, 500, max_chars_text(QStringLiteral("Hizmet açıklaması"), 500));

    priced.quantity = checked_number(line.quantity, common::kQuantityColumn,
        too_large_text(QStringLiteral("Miktar")), Rounding::HalfUp);
    // Tested after rounding, so 0.00004 has become zero and is refused. The division by quantity
    // below depends on this.
    if (priced.quantity <= 0) {
        throw core::ValidationError(common::kQuantityNotPositiveText);
    }

    priced.list_unit_price
        = checked_unit_price(line.list_unit_price, QStringLiteral("Liste fiyatı"));
    if (priced.list_unit_price.is_negative()) {
        throw core::ValidationError("Liste fiyatı negatif olamaz.");
    }

    const char* const percent_range = "İndirim oranı 0 ile 100 arasında olmalıdır.";
    priced.discount_percent = checked_number(
        line.discount_percent, common::kPercentColumn, text(percent_range), Rounding::HalfUp);
    // Rounding can turn a tiny amount into zero: 0.004 becomes 0.00, and the percent then applies.
    const Decimal explicit_discount
        = checked_money(line.discount_amount, QStringLiteral("İndirim tutarı"), Rounding::HalfUp);
    if (priced.discount_percent.is_negative() || priced.discount_percent > 100) {
        throw core::ValidationError(percent_range);
    }

    // Both factors fit their columns, so the product stays within the decimal's range.
    priced.list_total = checked_money(priced.quantity * priced.list_unit_price,
        QStringLiteral("Satır toplamı"), Rounding::HalfUp);
    const Decimal percent_discount
        = (priced.list_total * priced.discount_percent).divide(100, 2, Rounding::HalfUp);
    // An explicit amount of zero or below is ignored; the percent stays as entered either way.
    priced.discount_amount = explicit_discount > 0 ? explicit_discount : percent_discount;
    // Only an explicit amount can fail here, since a percent of at most 100 cannot exceed the list
    // total. It keeps the net total from going negative.
    if (priced.discount_amount > priced.list_total) {
        throw core::ValidationError("İndirim tutarı satır toplamını aşamaz.");
    }
    priced.net_total = (priced.list_total - priced.discount_amount).quantize(2, Rounding::HalfUp);
    // Dividing by a small quantity can lift this above the list price: 0.0001 x 60 rounds to 0.01,
    // which gives 100 per unit. The column is therefore checked again.
    priced.net_unit_price
        = checked_number(priced.net_total.divide(priced.quantity, 4, Rounding::HalfUp),
            kUnitPriceColumn, too_large_text(QStringLiteral("Net birim fiyat")), Rounding::HalfUp);

    priced.vat_rate = checked_vat_rate(line.vat_rate);
    priced.vat_amount = (priced.net_total * priced.vat_rate).quantize(2, Rounding::HalfUp);
    // VAT can push a net total that fits past the limit, so the sum gets its own check.
    priced.gross_total = checked_money(
        priced.net_total + priced.vat_amount, QStringLiteral("Satır toplamı"), Rounding::HalfUp);

    priced.item_code = cleaned(line.item_code);
    check_max_chars(priced.item_code, 60, max_chars_text(QStringLiteral("Hizmet kodu"), 60));
    priced.detail = cleaned(line.detail);
    priced.unit = cleaned(line.unit).value_or(text(kDefaultUnit));
    check_max_chars(priced.unit, 40, max_chars_text(QStringLiteral("Birim"), 40));
    priced.service_item_id = line.service_item_id;
    return priced;
}

} // namespace erp::application::catalog_quotes
