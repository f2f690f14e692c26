#pragma once

#include "application/cash/cash_records.h"
#include "application/cash/cash_repository.h"

#include <QUuid>
#include <utility>
#include <vector>

namespace erp::application::cash {

// The rules of cash boxes, built for one operation over a repository on that operation's
// session, the company and the acting user. Each operation normalises its command, runs its
// checks in a fixed order (the first failure ends it before anything is written) and makes its
// repository calls. Every box it names is read first (its totals only), so a box that is
// missing, deleted or of another company is always NotFoundError "Kasa hesabı bulunamadı.".
// A write never reads a box's statement, neither before nor after it writes.
// A movement, a transfer and a removal first hold the boxes they name (lock_accounts), so the
// balance they check is still the balance when their unit of work commits.
class CashService {
public:
    CashService(CashRepository& repository, const QUuid& company_id, const QUuid& user_id);

    std::vector<CashAccountSummary> list_accounts();
    CashAccountDetails get_details(const QUuid& cash_account_id);
    CashAccountSummary create_account(const CreateCashAccountCommand& command);
    // Writes nothing when the flag already has the asked value.
    CashAccountSummary set_active(const QUuid& cash_account_id, bool is_active);
    // Only at a balance of exactly zero.
    void delete_account(const QUuid& cash_account_id);
    // Returns the box's totals after the write, without its statement.
    CashAccountSummary add_transaction(const CreateCashTransactionCommand& command);
    // Returns the totals of source and target after the write, without their statements.
    std::pair<CashAccountSummary, CashAccountSummary> transfer(
        const CreateCashTransferCommand& command);

    // The totals alone, without the statement: what a check before a write reads.
    CashAccountSummary summary_of(const QUuid& cash_account_id);

private:
    CashRepository& repository_;
    QUuid company_id_;
    QUuid user_id_;
};

} // namespace erp::application::cash
