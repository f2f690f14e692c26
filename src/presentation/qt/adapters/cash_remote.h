#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/cash/cash_callables.h"

namespace erp::presentation::adapters {

// The cash page's callables in central mode: the central server's cash boxes.
CashPageCallables cash_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
