#pragma once

#include "application/credit_cards/credit_card_records.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::credit_cards {

// How other areas keep the card movements of their own records (expense entries,
// reimbursements) on the same unit of work, found again by `source_type` plus `source_id`.
// Nothing here checks a rule; the writer has.
class CreditCardLedger {
public:
    virtual ~CreditCardLedger() = default;

    virtual QUuid post(
        const QUuid& company_id, const QUuid& user_id, const CreditCardPosting& posting)
        = 0;
    virtual std::optional<QUuid> find_posting(
        const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id)
        = 0;
    // Rewrites a live row in place (card, date, type, amount, currency, document number,
    // description, source type); party and source id stay. False when there is no such row.
    virtual bool rewrite_posting(const QUuid& company_id, const QUuid& user_id,
        const QUuid& transaction_id, const CreditCardPosting& posting)
        = 0;
    virtual int void_postings(const QUuid& company_id, const QUuid& user_id,
        const std::vector<QString>& source_types, const QUuid& source_id,
        const QDateTime& deleted_at)
        = 0;
};

} // namespace erp::application::credit_cards
