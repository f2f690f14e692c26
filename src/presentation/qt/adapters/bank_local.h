#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/bank/bank_page.h"

namespace erp::presentation::adapters {

// The bank page's account callables in local mode: the bank area's service over the local
// database. `open_credit_cards` is left to the caller.
BankPage::Callables bank_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
