/*
 * Holds the constructor and the two rounding helpers that turn optional database figures into
 * fixed-scale decimals.
 */
#include "infrastructure/repositories/backoffice_repository.h"

#include "infrastructure/database/session.h"

namespace erp::infrastructure::repositories {

SqlBackofficeRepository::SqlBackofficeRepository(database::Session& session)
    : session_(session)
{
}

core::Decimal SqlBackofficeRepository::_money(const std::optional<core::Decimal>& value)
{
    // Half to even sends ties to the even digit: 2.345 becomes 2.34, 2.355 becomes 2.36.
    return value.value_or(core::Decimal()).quantize(2, core::Rounding::HalfEven);
}

core::Decimal SqlBackofficeRepository::_qty(const std::optional<core::Decimal>& value)
{
    return value.value_or(core::Decimal()).quantize(4, core::Rounding::HalfEven);
}

} // namespace erp::infrastructure::repositories
