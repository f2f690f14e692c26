#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/credit_cards/credit_card_callables.h"

namespace erp::presentation::adapters {

// The card management's callables in central mode: the central server's company credit cards.
CreditCardManagementCallables credit_card_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
