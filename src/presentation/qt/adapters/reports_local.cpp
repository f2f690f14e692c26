/*
 * Gives the reports page its one callable, a read of the back office service's snapshot. The
 * adapter is captured by value, and the figures are read afresh at each call.
 */
#include "presentation/qt/adapters/reports_local.h"

#include "application/backoffice/backoffice_service.h"
#include "infrastructure/repositories/backoffice_repository.h"

namespace erp::presentation::adapters {

using application::backoffice::BackofficeService;
using infrastructure::repositories::SqlBackofficeRepository;

ReportsPageCallables reports_local_callables(const LocalAdapter& local)
{
    const auto office = local.over<SqlBackofficeRepository, BackofficeService>();
    return { .get_snapshot
        = [office] { return office.read(&BackofficeService::report_snapshot); } };
}

} // namespace erp::presentation::adapters
