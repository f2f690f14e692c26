#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/orders/order_callables.h"

#include <QString>

namespace erp::presentation::adapters {

// The order page's callables in central mode for `order_type`: the server's orders of that
// type and its order choices (parties of that kind, products, warehouses).
OrderPageCallables order_remote_callables(const RemoteAdapter& api, const QString& order_type);

} // namespace erp::presentation::adapters
