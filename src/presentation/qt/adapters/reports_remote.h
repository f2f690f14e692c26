#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/reports/reports_callables.h"

namespace erp::presentation::adapters {

// The reports page's snapshot in central mode: the server's report, as it comes.
ReportsPageCallables reports_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
