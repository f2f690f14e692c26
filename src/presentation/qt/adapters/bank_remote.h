#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/bank/bank_callables.h"

namespace erp::presentation::adapters {

// The bank page's callables in central mode: the central server's bank accounts and company
// credit cards.
BankPageCallables bank_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
