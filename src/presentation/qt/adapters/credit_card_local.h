#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/credit_cards/credit_card_callables.h"

namespace erp::presentation::adapters {

// The card management's callables in local mode: the card area's service over the local
// database.
CreditCardManagementCallables credit_card_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
