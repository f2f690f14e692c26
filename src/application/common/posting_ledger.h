#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::common {

// How other areas keep the movements of their own records (job collections, income and
// expense entries, reimbursements) in step with an account area's movement table, on the same
// unit of work. Rows are found again by their ledger link: `source_type` plus `source_id`.
// Nothing here checks a rule; the writer has. `Posting` is the account area's posting record;
// each account area (cash, bank, later cards and stock) names its ledger after itself.
template <typename Posting> class PostingLedger {
public:
    virtual ~PostingLedger() = default;

    // Inserts one movement row and returns its id.
    virtual QUuid post(const QUuid& company_id, const QUuid& user_id, const Posting& posting) = 0;
    // The first live row of the company (by creation) linked to `source_id` under one of
    // `source_types`.
    virtual std::optional<QUuid> find_posting(
        const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id)
        = 0;
    // Rewrites a live row in place (account, date, type, amount, currency, number,
    // description, source type); party and source id stay. False when there is no such row.
    virtual bool rewrite_posting(const QUuid& company_id, const QUuid& user_id,
        const QUuid& transaction_id, const Posting& posting)
        = 0;
    // Soft-deletes every live row of the company linked to `source_id` under one of
    // `source_types`, stamped `deleted_at`; returns how many.
    virtual int void_postings(const QUuid& company_id, const QUuid& user_id,
        const std::vector<QString>& source_types, const QUuid& source_id,
        const QDateTime& deleted_at)
        = 0;

protected:
    PostingLedger() = default;
    PostingLedger(const PostingLedger&) = default;
    PostingLedger& operator=(const PostingLedger&) = default;
};

} // namespace erp::application::common
