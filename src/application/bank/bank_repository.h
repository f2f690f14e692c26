#pragma once

#include "application/bank/bank_records.h"
#include "core/decimal.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::bank {

// Storage of bank accounts and their movements. Every operation takes the company first and the
// writing ones the acting user next; reads see live rows of that company only. An
// implementation works inside its caller's unit of work: it writes and flushes, never commits.
class BankRepository {
public:
    virtual ~BankRepository() = default;

    // Whether a live account of the company has exactly this IBAN.
    virtual bool iban_exists(const QUuid& company_id, const QString& iban) = 0;
    // Live accounts, active and inactive, by bank name, then IBAN, with their totals.
    virtual std::vector<BankAccountSummary> list_all(const QUuid& company_id) = 0;
    // The live account with its totals, without its statement, or no value.
    virtual std::optional<BankAccountSummary> get_summary(
        const QUuid& company_id, const QUuid& bank_account_id)
        = 0;
    // The live account with its statement, or no value.
    virtual std::optional<BankAccountDetails> get_details(
        const QUuid& company_id, const QUuid& bank_account_id)
        = 0;
    virtual BankAccountSummary add_account(
        const QUuid& company_id, const QUuid& user_id, const CreateBankAccountCommand& command)
        = 0;
    // No value when the company has no such live account.
    virtual std::optional<BankAccountSummary> set_active(
        const QUuid& company_id, const QUuid& user_id, const QUuid& bank_account_id, bool is_active)
        = 0;
    // Soft delete of the account (its rows stay); false when there was no such live account.
    virtual bool delete_account(
        const QUuid& company_id, const QUuid& user_id, const QUuid& bank_account_id)
        = 0;
    // One movement row; writes nothing when the account does not exist.
    virtual void add_transaction(
        const QUuid& company_id, const QUuid& user_id, const CreateBankTransactionCommand& command)
        = 0;
    // The two legs of a transfer; writes nothing when either account does not exist.
    virtual void add_transfer(
        const QUuid& company_id, const QUuid& user_id, const CreateBankTransferCommand& command)
        = 0;
    virtual std::optional<core::Decimal> get_balance(
        const QUuid& company_id, const QUuid& bank_account_id)
        = 0;
    // Holds the live party `party_id` of the company to the end of the unit of work and tells
    // whether there is one: the check of a movement's party, taken before the account (the party
    // comes first in the lock order).
    virtual bool lock_party(const QUuid& company_id, const QUuid& party_id) = 0;
    // Holds the live accounts `bank_account_ids` of the company to the end of the unit of
    // work, taken in id order, so that a balance read after it stays true until the write
    // commits while other desktops write into the same accounts. Storage that no one else
    // shares may leave it empty.
    virtual void lock_accounts(
        const QUuid& /*company_id*/, const std::vector<QUuid>& /*bank_account_ids*/)
    {
    }
};

} // namespace erp::application::bank
