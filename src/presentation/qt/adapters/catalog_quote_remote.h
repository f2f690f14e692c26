#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/catalog_quotes/catalog_quote_callables.h"

namespace erp::presentation::adapters {

// The catalogue page's and the quote page's callables in central mode: the central server's
// catalogue, quotes and customers.
ServiceCatalogPageCallables service_catalog_remote_callables(const RemoteAdapter& api);
QuotePageCallables quote_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
