#pragma once

#include "application/credit_cards/credit_card_records.h"
#include "presentation/qt/credit_cards/credit_card_forms.h"

// The new card form as the card area's command, for the local and the central adapter alike:
// every field copied into the command field of the same name, no value changed.
namespace erp::presentation::adapters {

application::credit_cards::CreateCreditCardCommand to_command(const CreditCardFormData& form);

} // namespace erp::presentation::adapters
