/*
 * Serves the income and expense page from the central server. Forms are turned into the same
 * commands as in local mode and sent through the adapter's write, while the overview and the
 * categories are read. The cash, bank and card lists come from the shared remote helpers.
 */
#include "presentation/qt/adapters/income_expense_remote.h"

#include "presentation/qt/adapters/income_expense_commands.h"
#include "presentation/qt/adapters/shared_remote.h"

namespace erp::presentation::adapters {

using infrastructure::api::ErpApiClient;

IncomeExpensePageCallables income_expense_remote_callables(const RemoteAdapter& api)
{
    return {
        .get_overview = [api] { return api.read(&ErpApiClient::income_expense_overview); },
        .list_categories
        = [api] { return api.read(&ErpApiClient::list_income_expense_categories); },
        .list_cash_accounts = remote_list_cash_accounts(api),
        .list_bank_accounts = remote_list_bank_accounts(api),
        .list_credit_cards = remote_list_credit_cards(api),
        .create_category =
            [api](const IncomeExpenseCategoryFormData& form) {
                // The conversion is done before the call, and the temporary command lives until
                // the call returns.
                return api.write(&ErpApiClient::create_income_expense_category, to_command(form));
            },
        .create_entry =
            [api](const IncomeExpenseEntryFormData& form) {
                return api.write(&ErpApiClient::create_income_expense_entry, to_command(form));
            },
        .update_entry =
            [api](const QUuid& id, const IncomeExpenseEntryFormData& form) {
                // The entry id travels inside the command, so the client gets one argument, while
                // the deletion below passes the bare id.
                return api.write(&ErpApiClient::update_income_expense_entry, to_command(id, form));
            },
        .delete_entry =
            [api](const QUuid& id) {
                return api.write(&ErpApiClient::delete_income_expense_entry, id);
            },
        .reimburse_personal_expense =
            [api](const QUuid& id, const PersonalExpenseReimbursementFormData& form) {
                // The id selects the expense, and the form supplies the date, the amount and the
                // account or card.
                return api.write(&ErpApiClient::reimburse_personal_expense, to_command(id, form));
            },
    };
}

} // namespace erp::presentation::adapters
