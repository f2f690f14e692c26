#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/bank/bank_callables.h"

namespace erp::presentation::adapters {

// The bank page's callables in local mode: the bank and credit card areas' services over the
// local database.
BankPageCallables bank_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
