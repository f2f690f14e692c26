#pragma once

#include "application/credit_cards/credit_card_records.h"
#include "presentation/qt/credit_cards/credit_card_forms.h"

#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the card management calls, in local and central mode alike; no widget here.
struct CreditCardManagementCallables {
    using CreditCardSummary = application::credit_cards::CreditCardSummary;

    std::function<std::vector<CreditCardSummary>()> list_cards;
    std::function<CreditCardSummary(const CreditCardFormData&)> create_card;
    std::function<CreditCardSummary(const QUuid&, bool)> set_active;
    std::function<void(const QUuid&)> delete_card;
};
} // namespace erp::presentation
