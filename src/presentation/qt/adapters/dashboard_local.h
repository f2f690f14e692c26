#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/dashboard/dashboard_callables.h"

#include <functional>

namespace erp::presentation::adapters {

// The dashboard's callables in local mode: the back office's snapshot, with the money figures
// zeroed while `finance_right` says no (asked at every read), and the calendar's reminder
// callables.
DashboardPageCallables dashboard_local_callables(
    const LocalAdapter& local, std::function<bool()> finance_right);

// The snapshot as a user without the finance right sees it: receivables, payables, cash,
// bank and the month's collections 0, everything else unchanged.
application::backoffice::DashboardSnapshot without_money(
    application::backoffice::DashboardSnapshot snapshot);

} // namespace erp::presentation::adapters
