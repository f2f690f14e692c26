#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/parties/party_callables.h"

namespace erp::presentation::adapters {

// The party page's callables in local mode: the party area's service over the local database,
// the settlement services for a collection or payment (the party row and the box's or
// account's row in one unit of work), the cash and bank lists and the job area's three.
PartyPageCallables party_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
