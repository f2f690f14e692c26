#pragma once

#include "application/parties/party_records.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::parties {

// How other areas (jobs, invoices, cheques and notes) keep the party-ledger rows of their own
// records on the same unit of work. Rows are found again by their link: `document_type` plus
// `document_id`. Nothing here checks a rule; the writer has.
class PartyLedger {
public:
    virtual ~PartyLedger() = default;

    // Inserts one ledger row (exchange rate 1) and returns its id.
    virtual QUuid post(const QUuid& company_id, const QUuid& user_id, const PartyPosting& posting)
        = 0;
    // The first live row of the company (by creation) linked to `document_id` under one of
    // `document_types`.
    virtual std::optional<QUuid> find_posting(const QUuid& company_id,
        const std::vector<QString>& document_types, const QUuid& document_id)
        = 0;
    // Rewrites a live row in place (party, type, date, document number, description, debit,
    // credit, currency, due date); the document id stays. False when there is no such row.
    virtual bool rewrite_posting(const QUuid& company_id, const QUuid& user_id,
        const QUuid& transaction_id, const PartyPosting& posting)
        = 0;
    // Soft-deletes every live row of the company linked to `document_id` under one of
    // `document_types`, stamped `deleted_at`; returns how many.
    virtual int void_postings(const QUuid& company_id, const QUuid& user_id,
        const std::vector<QString>& document_types, const QUuid& document_id,
        const QDateTime& deleted_at)
        = 0;
};

} // namespace erp::application::parties
