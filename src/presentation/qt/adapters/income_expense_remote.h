#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/income_expense/income_expense_callables.h"

namespace erp::presentation::adapters {

// The income and expense page's callables in central mode: the central server's entries,
// categories and reimbursements; the server does every posting.
IncomeExpensePageCallables income_expense_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
