/*
 * Turns the new card form into the create command; a command field missing from the named
 * initialiser list would be left at its default value.
 */
#include "presentation/qt/adapters/credit_card_commands.h"

namespace erp::presentation::adapters {

application::credit_cards::CreateCreditCardCommand to_command(const CreditCardFormData& form)
{
    return { .bank_name = form.bank_name,
        .card_name = form.card_name,
        .last_four = form.last_four,
        .card_holder = form.card_holder,
        .currency = form.currency,
        .credit_limit = form.credit_limit,
        .opening_debt = form.opening_debt,
        .is_active = form.is_active };
}

} // namespace erp::presentation::adapters
