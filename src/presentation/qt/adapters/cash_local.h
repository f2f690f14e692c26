#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/cash/cash_callables.h"

namespace erp::presentation::adapters {

// The cash page's callables in local mode: the cash area's service over the local database.
CashPageCallables cash_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
