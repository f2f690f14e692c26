/*
 * Computes the amounts of an invoice line, its unit cost after discount and the text of a
 * quantity, rounding half up throughout.
 */
#include "application/invoices/invoice_pricing.h"

namespace erp::application::invoices {

namespace {

// Passed explicitly at each rounding, so no result here depends on the default of Decimal.
constexpr core::Rounding kHalfUp = core::Rounding::HalfUp;

core::Decimal percent_of(const core::Decimal& amount, const core::Decimal& rate)
{
    return (amount * rate).divide(core::Decimal(100), 2, kHalfUp);
}

} // namespace

// Each step uses the rounded result before it, so the parts add up to the total. 3 x 19.99 at 10%
// discount and 20% VAT: gross 59.97, discount 6.00, net 53.97, VAT 10.79, total 64.76.
InvoiceLineAmounts line_amounts(const core::Decimal& quantity, const core::Decimal& unit_price,
    const core::Decimal& discount_rate, const core::Decimal& vat_rate)
{
    const core::Decimal gross = (quantity * unit_price).quantize(2, kHalfUp);
    const core::Decimal discount = percent_of(gross, discount_rate);
    const core::Decimal net = (gross - discount).quantize(2, kHalfUp);
    const core::Decimal vat = percent_of(net, vat_rate);
    return InvoiceLineAmounts {
        .gross_amount = gross,
        .discount_amount = discount,
        .net_amount = net,
        .vat_amount = vat,
        .line_total = (net + vat).quantize(2, kHalfUp),
    };
}

// Rounded once, to four decimals: 19.99 at 10% gives 17.9910.
core::Decimal discounted_unit_cost(
    const core::Decimal& unit_price, const core::Decimal& discount_rate)
{
    return (unit_price * (core::Decimal(100) - discount_rate))
        .divide(core::Decimal(100), 4, kHalfUp);
}

QString message_quantity(const core::Decimal& quantity)
{
    QString text = quantity.quantize(4, kHalfUp).to_string();
    // Zeros are cut only after a decimal point, so 2.5000 gives "2,5" and 100.0000 gives "100".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) {
            text.chop(1);
        }
        if (text.endsWith(u'.')) {
            text.chop(1);
        }
    }
    // A tiny negative such as -0.00001 can round to a signed zero.
    if (text == QLatin1String("-0")) {
        text = QStringLiteral("0");
    }
    return text.replace(u'.', u',');
}

} // namespace erp::application::invoices
