#pragma once

#include "application/cash/cash_records.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::cash {

// How other areas keep the cash movements of their own records (job collections, income and
// expense entries, reimbursements) on the same unit of work. Rows are found again by their
// ledger link: `source_type` plus `source_id`. Nothing here checks a rule; the writer has.
class CashLedger {
public:
    virtual ~CashLedger() = default;

    // Inserts one movement row and returns its id.
    virtual QUuid post(const QUuid& company_id, const QUuid& user_id, const CashPosting& posting)
        = 0;
    // The first live row of the company (by creation) linked to `source_id` under one of
    // `source_types`.
    virtual std::optional<QUuid> find_posting(
        const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id)
        = 0;
    // Rewrites a live row in place (box, date, type, amount, currency, document number,
    // description, source type); party and source id stay. False when there is no such row.
    virtual bool rewrite_posting(const QUuid& company_id, const QUuid& user_id,
        const QUuid& transaction_id, const CashPosting& posting)
        = 0;
    // Soft-deletes every live row of the company linked to `source_id` under one of
    // `source_types`, stamped `deleted_at`; returns how many.
    virtual int void_postings(const QUuid& company_id, const QUuid& user_id,
        const std::vector<QString>& source_types, const QUuid& source_id,
        const QDateTime& deleted_at)
        = 0;
};

} // namespace erp::application::cash
