/*
 * Reads a nullable decimal column and replaces NULL with zero before rounding, so callers get a
 * plain Decimal.
 */
#include "infrastructure/repositories/row_numbers.h"

#include "application/common/normalize.h"

#include <optional>

namespace erp::infrastructure::repositories {

using database::SqlRow;

core::Decimal money_at(const SqlRow& row, std::string_view column)
{
    return application::common::money(
        row.get<std::optional<core::Decimal>>(column).value_or(core::Decimal()));
}

core::Decimal quantity_at(const SqlRow& row, std::string_view column)
{
    // A tie goes to the even last digit: 2.00005 becomes 2.0000, 2.00015 becomes 2.0002.
    return row.get<std::optional<core::Decimal>>(column)
        .value_or(core::Decimal())
        .quantize(4, core::Rounding::HalfEven);
}

} // namespace erp::infrastructure::repositories
