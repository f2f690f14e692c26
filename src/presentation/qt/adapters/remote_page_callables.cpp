#include "presentation/qt/adapters/remote_page_callables.h"

#include "presentation/qt/adapters/bank_remote.h"
#include "presentation/qt/adapters/cash_remote.h"
#include "presentation/qt/adapters/income_expense_remote.h"

namespace erp::presentation::adapters {

PageCallables remote_page_callables(const RemoteAdapter& api)
{
    return { .cash = cash_remote_callables(api),
        .bank = bank_remote_callables(api),
        .income_expense = income_expense_remote_callables(api) };
}

} // namespace erp::presentation::adapters
