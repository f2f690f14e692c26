#pragma once

#include "application/credit_cards/credit_card_records.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::credit_cards {

// Storage of company credit cards and their movements. Every operation takes the company first
// and the writing ones the acting user next; reads see live rows of that company only. An
// implementation works inside its caller's unit of work: it writes and flushes, never commits.
class CreditCardRepository {
public:
    virtual ~CreditCardRepository() = default;

    // Live cards, active and inactive, by bank name then card name, with their totals.
    virtual std::vector<CreditCardSummary> list_all(const QUuid& company_id) = 0;
    // The live card with its totals, without its statement, or no value.
    virtual std::optional<CreditCardSummary> get_summary(
        const QUuid& company_id, const QUuid& credit_card_id)
        = 0;
    // The live card with its statement, or no value.
    virtual std::optional<CreditCardDetails> get_details(
        const QUuid& company_id, const QUuid& credit_card_id)
        = 0;
    // Whether a live card of the company has exactly these three values (case counts).
    virtual bool card_exists(const QUuid& company_id, const QString& bank_name,
        const QString& card_name, const QString& last_four)
        = 0;
    virtual CreditCardSummary add_card(
        const QUuid& company_id, const QUuid& user_id, const CreateCreditCardCommand& command)
        = 0;
    // Writes the flag even when it is unchanged; no value when there is no such live card.
    virtual std::optional<CreditCardSummary> set_active(
        const QUuid& company_id, const QUuid& user_id, const QUuid& credit_card_id, bool is_active)
        = 0;
    // Soft delete of the card (its rows stay); false when there was no such live card.
    virtual bool delete_card(
        const QUuid& company_id, const QUuid& user_id, const QUuid& credit_card_id)
        = 0;
    // One movement row; writes nothing when the card does not exist.
    virtual void add_transaction(const QUuid& company_id, const QUuid& user_id,
        const CreateCreditCardTransactionCommand& command)
        = 0;
    // Locks the live card row to the end of the unit of work, so that a debt or limit read
    // after it stays true until the movement is written.
    virtual void lock_card(const QUuid& company_id, const QUuid& credit_card_id) = 0;
    // Locks the company's live party a movement names, to the end of the unit of work, and
    // tells whether there is one. Taken before lock_card (the lock order).
    virtual bool lock_party(const QUuid& company_id, const QUuid& party_id) = 0;
};

} // namespace erp::application::credit_cards
