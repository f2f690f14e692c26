#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/income_expense/income_expense_callables.h"
#include "presentation/qt/payments/payments_callables.h"

namespace erp::presentation::adapters {

// The income and expense page's callables in local mode: the area's service over the local
// database, built with the cash, bank and card repositories of the same unit of work, so an
// entry and its movement are committed together; the box, account and card lists.
IncomeExpensePageCallables income_expense_local_callables(const LocalAdapter& local);

// The payments centre's callables in local mode: the party page's list and movement (the
// settlement route) and the personal payables alone instead of the income and expense overview.
PaymentsPageCallables payments_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
