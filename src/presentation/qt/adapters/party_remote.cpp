/*
 * Binds the party page's actions to single operations of the central client, with reads going out
 * directly and changes passing the write check first. Forms become the same commands as in local
 * mode, but no message for taken keys is attached here, so a refused code reaches the page as the
 * client's own error. The job fields are left out of the initializer and keep their defaults.
 */
#include "presentation/qt/adapters/party_remote.h"

#include "presentation/qt/adapters/party_commands.h"
#include "presentation/qt/adapters/shared_remote.h"

namespace erp::presentation::adapters {

using infrastructure::api::ErpApiClient;

PartyPageCallables party_remote_callables(const RemoteAdapter& api)
{
    return {
        .list_parties = remote_list_parties(api),
        .create_party =
            [api](const PartyFormData& form) {
                // The command is built before write runs its check, which costs only a copy of the
                // form; when the check throws, no request is sent.
                return api.write(&ErpApiClient::create_party, to_command(form));
            },
        .get_party_details
        = [api](const QUuid& id) { return api.read(&ErpApiClient::party_details, id); },
        .update_party =
            [api](const QUuid& id, const PartyFormData& form) {
                return api.write(&ErpApiClient::update_party, to_command(id, form));
            },
        .set_party_active
        = [api](const QUuid& id,
              bool active) { return api.write(&ErpApiClient::set_party_active, id, active); },
        .delete_party = [api](const QUuid& id) { api.write(&ErpApiClient::delete_party, id); },
        .restore_party
        = [api](const QUuid& id) { return api.write(&ErpApiClient::restore_party, id); },
        .add_party_contact =
            [api](const QUuid& id, const PartyContactFormData& form) {
                return api.write(&ErpApiClient::add_party_contact, to_command(id, form));
            },
        .delete_party_contact =
            [api](const QUuid& id, const QUuid& contact_id) {
                return api.write(&ErpApiClient::delete_party_contact, id, contact_id);
            },
        .add_party_transaction =
            [api](const QUuid& id, const PartyTransactionFormData& form) {
                // Both account ids follow the command, which has no fields for them. The page's
                // callable wants only the summary, so summary() picks it from the client's larger
                // answer.
                return api
                    .write(&ErpApiClient::add_party_transaction, to_command(id, form),
                        form.cash_account_id, form.bank_account_id)
                    .summary();
            },
        .list_cash_accounts = remote_list_cash_accounts(api),
        .list_bank_accounts = remote_list_bank_accounts(api),
    };
}

} // namespace erp::presentation::adapters
