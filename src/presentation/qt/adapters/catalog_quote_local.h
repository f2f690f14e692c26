#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/catalog_quotes/catalog_quote_callables.h"

namespace erp::presentation::adapters {

// The catalogue page's and the quote page's callables in local mode: the catalogue-quote
// service over the local database; the quote page's customers are the party page's own
// callables, and a conversion runs the quote and job services on one unit of work.
ServiceCatalogPageCallables service_catalog_local_callables(const LocalAdapter& local);
QuotePageCallables quote_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
