/*
 * Builds the dashboard's table for the central server: the snapshot is one read through the API
 * client, passed on without masking any figure here, and the reminder and party entries are moved
 * out of the calendar's remote table, so both pages share one implementation.
 */
#include "presentation/qt/adapters/dashboard_remote.h"

#include "presentation/qt/adapters/calendar_remote.h"

#include <utility>

namespace erp::presentation::adapters {

using infrastructure::api::ErpApiClient;

DashboardPageCallables dashboard_remote_callables(const RemoteAdapter& api)
{
    CalendarPageCallables reminders = calendar_remote_callables(api);
    return {
        .get_snapshot = [api] { return api.read(&ErpApiClient::dashboard_snapshot); },
        .list_reminders = std::move(reminders.list_reminders),
        .list_parties = std::move(reminders.list_parties),
        .create_reminder = std::move(reminders.create_reminder),
        .complete_reminder = std::move(reminders.complete_reminder),
    };
}

} // namespace erp::presentation::adapters
