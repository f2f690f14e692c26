/*
 * Connects the bank page to the central server's API client, filling the same set of callables as
 * local mode, so the page need not know which mode it runs in. Forms become commands through the
 * to_command functions that local mode also uses, and each callable keeps its own copy of the
 * adapter.
 */
#include "presentation/qt/adapters/bank_remote.h"

#include "presentation/qt/adapters/bank_commands.h"
#include "presentation/qt/adapters/credit_card_remote.h"
#include "presentation/qt/adapters/shared_remote.h"

namespace erp::presentation::adapters {

using infrastructure::api::ErpApiClient;

BankPageCallables bank_remote_callables(const RemoteAdapter& api)
{
    // The card entries below come from this set, as they do in local mode.
    const CreditCardManagementCallables cards = credit_card_remote_callables(api);
    return {
        .list_accounts = remote_list_bank_accounts(api),
        .create_account =
            [api](const BankAccountFormData& form) {
                return api.write(&ErpApiClient::create_bank_account, to_command(form));
            },
        .get_details
        = [api](const QUuid& id) { return api.read(&ErpApiClient::bank_account_details, id); },
        .set_active =
            [api](const QUuid& id, bool active) {
                return api.write(&ErpApiClient::set_bank_account_active, id, active);
            },
        .delete_account
        = [api](const QUuid& id) { api.write(&ErpApiClient::delete_bank_account, id); },
        .add_transaction =
            [api](const QUuid& id, const BankTransactionFormData& form) {
                // The reply goes through account_of to give the result the page expects;
                // create_account returns its reply as it is.
                return account_of(
                    api.write(&ErpApiClient::add_bank_transaction, to_command(id, form)));
            },
        .transfer =
            [api](const QUuid& source, const BankTransferFormData& form) {
                // The plural form is used because a transfer concerns two accounts, source and
                // target.
                return accounts_of(
                    api.write(&ErpApiClient::transfer_bank, to_command(source, form)));
            },
        .list_credit_cards = cards.list_cards,
        .create_credit_card = cards.create_card,
        .set_credit_card_active = cards.set_active,
        .delete_credit_card = cards.delete_card,
    };
}

} // namespace erp::presentation::adapters
