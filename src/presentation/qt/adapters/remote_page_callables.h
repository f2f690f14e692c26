#pragma once

#include "presentation/qt/adapters/page_callables.h"
#include "presentation/qt/adapters/remote_adapter.h"

namespace erp::presentation::adapters {

// Every page's callables in central mode, over one remote adapter. The settings page of
// central mode has callables of its own and is not built yet.
PageCallables remote_page_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
