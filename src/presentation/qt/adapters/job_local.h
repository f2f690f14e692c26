#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/jobs/job_callables.h"

namespace erp::presentation::adapters {

// The job page's callables in local mode: the job area's service, the back office's customer
// and staff lists, the catalogue's active items and the cash and bank boxes, each over the
// local database in a unit of work of its own.
JobPageCallables job_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
