#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/stock/stock_callables.h"

#include <functional>

namespace erp::presentation::adapters {

// The stock page's callables in local mode: one operation of the stock area each, in one unit
// of work.
StockPageCallables stock_local_callables(const LocalAdapter& local);

// What the stock page factory runs before it builds the page: the unit "ADET" and the category
// "GENEL" written when missing, in a unit of work of their own and without the write check
// (a viewer's first opening of "Stok" needs them as well).
std::function<void()> stock_local_defaults(const LocalAdapter& local);

} // namespace erp::presentation::adapters
