#pragma once

#include "application/credit_cards/credit_card_records.h"
#include "application/credit_cards/credit_card_repository.h"

#include <QUuid>
#include <vector>

namespace erp::application::credit_cards {

// The rules of company credit cards, built for one operation over a repository on that
// operation's session, the company and the acting user. Checks run in a fixed order and the
// first failure ends the operation before anything is written.
class CreditCardService {
public:
    CreditCardService(
        CreditCardRepository& repository, const QUuid& company_id, const QUuid& user_id);

    std::vector<CreditCardSummary> list_cards();
    CreditCardDetails get_details(const QUuid& credit_card_id);
    CreditCardSummary create_card(const CreateCreditCardCommand& command);
    // Writes the flag even when it already has the asked value.
    CreditCardSummary set_active(const QUuid& credit_card_id, bool is_active);
    // Only at an outstanding debt of exactly zero.
    void delete_card(const QUuid& credit_card_id);
    // Returns the card's totals after the write, without its statement.
    CreditCardSummary add_transaction(const CreateCreditCardTransactionCommand& command);

    // The totals alone, without the statement: what a check before a write reads.
    CreditCardSummary summary_of(const QUuid& credit_card_id);

private:
    CreditCardRepository& repository_;
    QUuid company_id_;
    QUuid user_id_;
};

} // namespace erp::application::credit_cards
