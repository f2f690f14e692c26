#pragma once

#include "core/decimal.h"

#include <QString>

namespace erp::application::common {

// A quantity in the Turkish form, the one way the program writes a quantity for reading: at
// most four decimals (half to even), "." between thousands, "," before the decimals, trailing
// zeros and a bare comma dropped: 1234.5 -> "1.234,5", 1000 -> "1.000", 0.0001 -> "0,0001",
// -2.5 -> "-2,5", -0.00004 -> "0". Screens and the stock area's messages alike.
QString quantity_text(const core::Decimal& value);

} // namespace erp::application::common
