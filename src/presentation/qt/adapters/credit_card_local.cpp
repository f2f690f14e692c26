#include "presentation/qt/adapters/credit_card_local.h"

#include "application/credit_cards/credit_card_service.h"
#include "infrastructure/repositories/credit_card_repository.h"
#include "presentation/qt/adapters/credit_card_commands.h"

namespace erp::presentation::adapters {

using namespace application::credit_cards;

namespace {

// The service sees live cards only; the unique key uq_credit_cards_company_id on bank, card
// name and last four digits also holds removed ones, and a card like a removed one ends here.
const TakenKeys kCardTaken { QStringLiteral("Bu kredi kartı daha önce eklenmiş."),
    { "uq_credit_cards_company_id" } };

} // namespace

CreditCardManagementCallables credit_card_local_callables(const LocalAdapter& local)
{
    const auto cards
        = local.over<infrastructure::repositories::SqlCreditCardRepository, CreditCardService>();
    return {
        .list_cards = [cards] { return cards.read(&CreditCardService::list_cards); },
        .create_card =
            [cards](const CreditCardFormData& form) {
                return cards.create(kCardTaken, &CreditCardService::create_card, to_command(form));
            },
        .set_active
        = [cards](const QUuid& id,
              bool active) { return cards.write(&CreditCardService::set_active, id, active); },
        .delete_card
        = [cards](const QUuid& id) { cards.write(&CreditCardService::delete_card, id); },
    };
}

} // namespace erp::presentation::adapters
