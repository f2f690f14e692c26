/*
 * Assembles the payments page's set from callables that two other pages already have. Each is
 * copied, so both arguments may be temporaries, as they are in remote_page_callables.
 */
#include "presentation/qt/adapters/payments_callables.h"

namespace erp::presentation::adapters {

PaymentsPageCallables payments_callables(
    const PartyPageCallables& parties, const IncomeExpensePageCallables& income_expense)
{
    return { .list_parties = parties.list_parties,
        .get_overview = income_expense.get_overview,
        .list_cash_accounts = parties.list_cash_accounts,
        .list_bank_accounts = parties.list_bank_accounts,
        .add_party_transaction = parties.add_party_transaction };
}

} // namespace erp::presentation::adapters
