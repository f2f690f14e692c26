#pragma once

#include "core/decimal.h"
#include "infrastructure/database/sql_row.h"

#include <string_view>

// How the repositories read the numbers of a row, so that every area brings an amount or a
// quantity back alike.
namespace erp::infrastructure::repositories {

// A money column: to 0.01, half to even; NULL is 0.00.
core::Decimal money_at(const database::SqlRow& row, std::string_view column);

// A quantity column: to 0.0001, half to even; NULL is 0.0000.
core::Decimal quantity_at(const database::SqlRow& row, std::string_view column);

} // namespace erp::infrastructure::repositories
