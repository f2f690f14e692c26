#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/jobs/job_callables.h"

namespace erp::presentation::adapters {

// The job page's callables in central mode: one request of the central client each; the
// dialogs' job commands go unchanged and the server posts every collection.
JobPageCallables job_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
