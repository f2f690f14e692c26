/*
 * Gives the reports page its snapshot through one client read, without the write check.
 */
#include "presentation/qt/adapters/reports_remote.h"

namespace erp::presentation::adapters {

using infrastructure::api::ErpApiClient;

ReportsPageCallables reports_remote_callables(const RemoteAdapter& api)
{
    return { .get_snapshot = [api] { return api.read(&ErpApiClient::report_snapshot); } };
}

} // namespace erp::presentation::adapters
