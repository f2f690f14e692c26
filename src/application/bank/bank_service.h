#pragma once

#include "application/bank/bank_records.h"
#include "application/bank/bank_repository.h"

#include <QString>
#include <QUuid>
#include <utility>
#include <vector>

namespace erp::application::bank {

// The rules of bank accounts, built for one operation over a repository on that operation's
// session, the company and the acting user. Each operation normalises its command, runs its
// checks in a fixed order (the first failure ends it before anything is written) and makes its
// repository calls. Every account it names is read first (its totals only), so an account
// that is missing, deleted or of another company is always NotFoundError
// "Banka hesabı bulunamadı.". A write never reads an account's statement, neither before nor
// after it writes. A movement, a transfer and a removal first hold the accounts they name
// (lock_accounts), so the balance they check is still the balance when their unit of work
// commits.
class BankService {
public:
    BankService(BankRepository& repository, const QUuid& company_id, const QUuid& user_id);

    std::vector<BankAccountSummary> list_accounts();
    BankAccountDetails get_details(const QUuid& bank_account_id);
    BankAccountSummary create_account(const CreateBankAccountCommand& command);
    // Writes nothing when the flag already has the asked value.
    BankAccountSummary set_active(const QUuid& bank_account_id, bool is_active);
    // Only at a balance of exactly zero.
    void delete_account(const QUuid& bank_account_id);
    // Returns the account's totals after the write, without its statement.
    BankAccountSummary add_transaction(const CreateBankTransactionCommand& command);
    // Returns the totals of source and target after the write, without their statements.
    std::pair<BankAccountSummary, BankAccountSummary> transfer(
        const CreateBankTransferCommand& command);

    // Blanks removed anywhere, upper-cased.
    static QString normalize_iban(const QString& iban);
    // Two letters, two digits, 11 to 30 letters or digits; check digits are not verified.
    static bool is_valid_iban(const QString& normalized_iban);

    // The totals alone, without the statement: what a check before a write reads.
    BankAccountSummary summary_of(const QUuid& bank_account_id);

private:
    BankRepository& repository_;
    QUuid company_id_;
    QUuid user_id_;
};

} // namespace erp::application::bank
