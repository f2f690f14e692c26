#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/orders/order_callables.h"

#include <QString>

namespace erp::presentation::adapters {

// The order page's callables in local mode for `order_type` ("purchase" or "sales"): the back
// office's orders of that type, its parties of that kind, its products and warehouses.
OrderPageCallables order_local_callables(const LocalAdapter& local, const QString& order_type);

// The sales page's: the sales orders and the back office's offers.
SalesPageCallables sales_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
