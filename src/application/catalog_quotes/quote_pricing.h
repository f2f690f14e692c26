#pragma once

#include "application/catalog_quotes/catalog_quote_records.h"
#include "core/decimal.h"

// The arithmetic and checks of one quote line, shared by the service that stores it and the
// dialog that previews it, so that both price a line alike. This area rounds half up.
namespace erp::application::catalog_quotes {

// One line priced in the documented order, every step rounded half up: list total =
// quantity x list price, the discount (an explicit amount above zero, else the percent of the
// list total), net total, net unit price, VAT and gross total. Refuses with the area's
// ValidationError texts ("İndirim tutarı satır toplamını aşamaz." and the limits).
CalculatedQuoteLine calculate_line(const QuoteLineInput& line);

// A VAT rate as a fraction to 0.0001 half up, within 0..1 ("KDV oranı 0 ile 1 arasında
// olmalıdır."); catalogue items and quote lines alike.
core::Decimal checked_vat_rate(const core::Decimal& value);

} // namespace erp::application::catalog_quotes
