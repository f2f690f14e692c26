#include "presentation/qt/adapters/remote_page_callables.h"

#include "presentation/qt/adapters/bank_remote.h"
#include "presentation/qt/adapters/calendar_remote.h"
#include "presentation/qt/adapters/cash_remote.h"
#include "presentation/qt/adapters/dashboard_remote.h"
#include "presentation/qt/adapters/invoice_remote.h"
#include "presentation/qt/adapters/job_remote.h"
#include "presentation/qt/adapters/party_remote.h"

namespace erp::presentation::adapters {

PageCallables remote_page_callables(const RemoteAdapter& api)
{
    return { .dashboard = dashboard_remote_callables(api),
        .calendar = calendar_remote_callables(api),
        .cash = cash_remote_callables(api),
        .bank = bank_remote_callables(api),
        .invoices = invoice_remote_callables(api),
        .jobs = job_remote_callables(api),
        .parties = party_remote_callables(api) };
}

} // namespace erp::presentation::adapters
