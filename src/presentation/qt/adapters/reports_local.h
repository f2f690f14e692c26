#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/reports/reports_callables.h"

namespace erp::presentation::adapters {

// The reports page's snapshot in local mode: the back office's report figures in one unit of
// work.
ReportsPageCallables reports_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
