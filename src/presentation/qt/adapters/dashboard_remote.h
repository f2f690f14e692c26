#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/dashboard/dashboard_callables.h"

namespace erp::presentation::adapters {

// The dashboard's callables in central mode: the server's snapshot as it sends it (the server
// decides what a user without the finance right sees) and the calendar's reminder callables.
DashboardPageCallables dashboard_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
