// Report and dashboard figures: the repository computes them, the service passes them on.
#include "application/backoffice/backoffice_service.h"

namespace erp::application::backoffice {

ReportSnapshot BackofficeService::report_snapshot()
{
    return repository_.report_snapshot(company_id_);
}

DashboardSnapshot BackofficeService::dashboard_snapshot()
{
    return repository_.dashboard_snapshot(company_id_);
}

} // namespace erp::application::backoffice
