/*
 * Builds the dashboard's table from two sources: the back office service for the figures, and the
 * calendar's table for the four reminder and party entries, which are moved over as they are. Each
 * snapshot read fetches the full figures first and then decides whether the money part may be
 * shown.
 */
#include "presentation/qt/adapters/dashboard_local.h"

#include "application/backoffice/backoffice_service.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "presentation/qt/adapters/calendar_local.h"

#include <utility>

namespace erp::presentation::adapters {

using application::backoffice::BackofficeService;
using application::backoffice::DashboardSnapshot;
using infrastructure::repositories::SqlBackofficeRepository;

// Works on its own copy, taken by value, so the caller's snapshot keeps its figures unless it was
// moved in.
DashboardSnapshot without_money(DashboardSnapshot snapshot)
{
    snapshot.receivables = {};
    snapshot.payables = {};
    snapshot.cash_total = {};
    snapshot.bank_total = {};
    snapshot.month_collections = {};
    return snapshot;
}

DashboardPageCallables dashboard_local_callables(
    const LocalAdapter& local, std::function<bool()> finance_right)
{
    const auto office = local.over<SqlBackofficeRepository, BackofficeService>();
    CalendarPageCallables reminders = calendar_local_callables(local);
    return {
        .get_snapshot =
            [office, finance_right = std::move(finance_right)] {
                // The right is asked again at each call, so a change shows at the next refresh. An
                // empty finance_right is not called, which would throw, but counts as a no: the
                // money figures are then cleared.
                DashboardSnapshot snapshot = office.read(&BackofficeService::dashboard_snapshot);
                return finance_right && finance_right() ? snapshot
                                                        : without_money(std::move(snapshot));
            },
        .list_reminders = std::move(reminders.list_reminders),
        .list_parties = std::move(reminders.list_parties),
        .create_reminder = std::move(reminders.create_reminder),
        .complete_reminder = std::move(reminders.complete_reminder),
    };
}

} // namespace erp::presentation::adapters
