#pragma once

#include "application/backoffice/figure_records.h"

#include <functional>

namespace erp::presentation {

// What the reports page calls, in local and central mode alike (adapters/reports_local.*,
// adapters/reports_remote.*); no widget here.
struct ReportsPageCallables {
    using ReportSnapshot = application::backoffice::ReportSnapshot;

    std::function<ReportSnapshot()> get_snapshot;
};

} // namespace erp::presentation
