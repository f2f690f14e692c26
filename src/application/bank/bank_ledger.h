#pragma once

#include "application/bank/bank_records.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::bank {

// How other areas keep the bank movements of their own records (job collections, income and
// expense entries, reimbursements) on the same unit of work. Rows are found again by their
// ledger link: `source_type` plus `source_id`. Nothing here checks a rule; the writer has.
class BankLedger {
public:
    virtual ~BankLedger() = default;

    // Inserts one movement row with fee 0 and returns its id.
    virtual QUuid post(const QUuid& company_id, const QUuid& user_id, const BankPosting& posting)
        = 0;
    // The first live row of the company (by creation) linked to `source_id` under one of
    // `source_types`.
    virtual std::optional<QUuid> find_posting(
        const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id)
        = 0;
    // Rewrites a live row in place (account, date, type, amount, currency, reference number,
    // description, source type); fee, party and source id stay. False when there is no such row.
    virtual bool rewrite_posting(const QUuid& company_id, const QUuid& user_id,
        const QUuid& transaction_id, const BankPosting& posting)
        = 0;
    // Soft-deletes every live row of the company linked to `source_id` under one of
    // `source_types`, stamped `deleted_at`; returns how many.
    virtual int void_postings(const QUuid& company_id, const QUuid& user_id,
        const std::vector<QString>& source_types, const QUuid& source_id,
        const QDateTime& deleted_at)
        = 0;
};

} // namespace erp::application::bank
