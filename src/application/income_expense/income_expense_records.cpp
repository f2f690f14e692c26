/*
 * Works out the open debt of an entry as its amount less what was already reimbursed, held at zero
 * from below: 100.00 with 30.00 reimbursed leaves 70.00.
 */
#include "application/income_expense/income_expense_records.h"

#include <algorithm>

namespace erp::application::income_expense {

core::Decimal IncomeExpenseEntrySummary::personal_outstanding() const
{
    const core::Decimal zero = core::Decimal::parse("0.00");
    const bool owed = entry_type == QLatin1String(kExpense)
        && (payment_channel == QLatin1String(kChannelPayable)
            || payment_channel == QLatin1String(kChannelPersonal));
    if (!owed) {
        return zero;
    }
    return std::max(zero, amount - reimbursed_amount);
}

} // namespace erp::application::income_expense
