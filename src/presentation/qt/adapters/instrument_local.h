#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/instruments/instrument_callables.h"

namespace erp::presentation::adapters {

// The cheques and notes page's callables in local mode: the instrument area's service over
// the local database. Central mode offers no such page.
InstrumentPageCallables instrument_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
