#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/parties/party_callables.h"

namespace erp::presentation::adapters {

// The party page's callables in central mode: the central server's customer and supplier
// cards. A collection or payment goes to the server with both account ids, and the server
// decides how it is posted; there are no job callables, so the account card has no jobs tab.
PartyPageCallables party_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
