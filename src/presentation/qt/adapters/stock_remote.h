#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/stock/stock_callables.h"

namespace erp::presentation::adapters {

// The stock page's callables in central mode: one request each; the server keeps the stock
// defaults, so the desktop writes none.
StockPageCallables stock_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
