/*
 * Connects the cash page to the central server's API client, filling the same set of callables as
 * local mode and using the same to_command functions. The account list comes from a helper shared
 * with other remote adapters.
 */
#include "presentation/qt/adapters/cash_remote.h"

#include "presentation/qt/adapters/cash_commands.h"
#include "presentation/qt/adapters/shared_remote.h"

namespace erp::presentation::adapters {

using infrastructure::api::ErpApiClient;

CashPageCallables cash_remote_callables(const RemoteAdapter& api)
{
    return {
        .list_accounts = remote_list_cash_accounts(api),
        .create_account =
            [api](const CashAccountFormData& form) {
                return api.write(&ErpApiClient::create_cash_account, to_command(form));
            },
        .get_details
        = [api](const QUuid& id) { return api.read(&ErpApiClient::cash_account_details, id); },
        .set_active =
            [api](const QUuid& id, bool active) {
                return api.write(&ErpApiClient::set_cash_account_active, id, active);
            },
        .delete_account
        = [api](const QUuid& id) { api.write(&ErpApiClient::delete_cash_account, id); },
        .add_transaction =
            [api](const QUuid& id, const CashTransactionFormData& form) {
                // The reply is passed through account_of to give the result the page expects,
                // while set_active and create_account return theirs directly.
                return account_of(
                    api.write(&ErpApiClient::add_cash_transaction, to_command(id, form)));
            },
        .transfer =
            [api](const QUuid& source, const CashTransferFormData& form) {
                // A transfer concerns two boxes, hence the plural accounts_of.
                return accounts_of(
                    api.write(&ErpApiClient::transfer_cash, to_command(source, form)));
            },
    };
}

} // namespace erp::presentation::adapters
