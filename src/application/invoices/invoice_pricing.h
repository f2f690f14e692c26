#pragma once

#include "core/decimal.h"

#include <QString>

// The arithmetic of one invoice line, shared by the service that stores it, the storage that
// reads it back and the dialog that previews it, so that all three show the same amounts.
// Everything rounds half up.
namespace erp::application::invoices {

struct InvoiceLineAmounts {
    core::Decimal gross_amount; // 0.01
    core::Decimal discount_amount;
    core::Decimal net_amount;
    core::Decimal vat_amount;
    core::Decimal line_total;

    friend bool operator==(const InvoiceLineAmounts&, const InvoiceLineAmounts&) = default;
};

// Gross = quantity x price, discount = gross x rate / 100, net = gross - discount,
// VAT = net x VAT rate / 100, total = net + VAT, each to 0.01 as soon as it is computed. The
// inputs are at 0.0001 already. Throws core::DecimalOverflow beyond the decimal's range.
InvoiceLineAmounts line_amounts(const core::Decimal& quantity, const core::Decimal& unit_price,
    const core::Decimal& discount_rate, const core::Decimal& vat_rate);

// The cost a purchased line enters stock at: the price less its discount, to 0.0001.
core::Decimal discounted_unit_cost(
    const core::Decimal& unit_price, const core::Decimal& discount_rate);

// A quantity in a message: up to four decimals, trailing zeros and point dropped, a comma as
// decimal sign, no grouping: 4.5000 -> "4,5", 5.0000 -> "5".
QString message_quantity(const core::Decimal& quantity);

} // namespace erp::application::invoices
