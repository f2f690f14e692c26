#pragma once

#include "presentation/qt/income_expense/income_expense_callables.h"
#include "presentation/qt/parties/party_callables.h"
#include "presentation/qt/payments/payments_callables.h"

namespace erp::presentation::adapters {

// The payments centre's callables in either mode, made of the party page's (the list with
// deleted cards, the boxes, the accounts and the movement with its settlement) and the income
// and expense page's overview: the same operations those pages run, never copies of them.
PaymentsPageCallables payments_callables(
    const PartyPageCallables& parties, const IncomeExpensePageCallables& income_expense);

} // namespace erp::presentation::adapters
