/*
 * Builds the card management's table over the API client: the list comes from the shared remote
 * helper, which the income and expense page uses as well, and the changes are lambdas that go
 * through the adapter's write.
 */
#include "presentation/qt/adapters/credit_card_remote.h"

#include "presentation/qt/adapters/credit_card_commands.h"
#include "presentation/qt/adapters/shared_remote.h"

namespace erp::presentation::adapters {

using infrastructure::api::ErpApiClient;

CreditCardManagementCallables credit_card_remote_callables(const RemoteAdapter& api)
{
    return {
        .list_cards = remote_list_credit_cards(api),
        .create_card =
            [api](const CreditCardFormData& form) {
                // The command is a temporary that lives until the write call has returned.
                return api.write(&ErpApiClient::create_credit_card, to_command(form));
            },
        .set_active
        = [api](const QUuid& id,
              bool active) { return api.write(&ErpApiClient::set_credit_card_active, id, active); },
        .delete_card = [api](const QUuid& id) { api.write(&ErpApiClient::delete_credit_card, id); },
    };
}

} // namespace erp::presentation::adapters
