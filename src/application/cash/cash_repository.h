#pragma once

#include "application/cash/cash_records.h"
#include "core/decimal.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::cash {

// Storage of cash boxes and their movements. Every operation takes the company first and the
// writing ones the acting user next; reads see live rows of that company only. An
// implementation works inside its caller's unit of work: it writes and flushes, never commits.
class CashRepository {
public:
    virtual ~CashRepository() = default;

    // Whether a live box of the company has exactly this code.
    virtual bool code_exists(const QUuid& company_id, const QString& code) = 0;
    // Live boxes, active and inactive, by code, with their totals.
    virtual std::vector<CashAccountSummary> list_all(const QUuid& company_id) = 0;
    // The live box with its totals, without its statement, or no value.
    virtual std::optional<CashAccountSummary> get_summary(
        const QUuid& company_id, const QUuid& cash_account_id)
        = 0;
    // The live box with its statement, or no value.
    virtual std::optional<CashAccountDetails> get_details(
        const QUuid& company_id, const QUuid& cash_account_id)
        = 0;
    virtual CashAccountSummary add_account(
        const QUuid& company_id, const QUuid& user_id, const CreateCashAccountCommand& command)
        = 0;
    // No value when the company has no such live box.
    virtual std::optional<CashAccountSummary> set_active(
        const QUuid& company_id, const QUuid& user_id, const QUuid& cash_account_id, bool is_active)
        = 0;
    // Soft delete of the box (its rows stay); false when there was no such live box.
    virtual bool delete_account(
        const QUuid& company_id, const QUuid& user_id, const QUuid& cash_account_id)
        = 0;
    // One movement row; writes nothing when the box does not exist.
    virtual void add_transaction(
        const QUuid& company_id, const QUuid& user_id, const CreateCashTransactionCommand& command)
        = 0;
    // The two legs of a transfer; writes nothing when either box does not exist.
    virtual void add_transfer(
        const QUuid& company_id, const QUuid& user_id, const CreateCashTransferCommand& command)
        = 0;
    virtual std::optional<core::Decimal> get_balance(
        const QUuid& company_id, const QUuid& cash_account_id)
        = 0;
    // Holds the live party `party_id` of the company to the end of the unit of work and tells
    // whether there is one: the check of a movement's party, taken before the box (the party
    // comes first in the lock order).
    virtual bool lock_party(const QUuid& company_id, const QUuid& party_id) = 0;
    // Holds the live boxes `cash_account_ids` of the company to the end of the unit of work,
    // taken in id order, so that a balance read after it stays true until the write commits
    // while other desktops write into the same boxes. Storage that no one else shares may
    // leave it empty.
    virtual void lock_accounts(
        const QUuid& /*company_id*/, const std::vector<QUuid>& /*cash_account_ids*/)
    {
    }
};

} // namespace erp::application::cash
