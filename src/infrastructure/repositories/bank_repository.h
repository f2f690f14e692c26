#pragma once

#include "application/bank/bank_ledger.h"
#include "application/bank/bank_repository.h"
#include "infrastructure/repositories/ledger_postings.h"

#include <QUuid>
#include <optional>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::repositories {

// Bank accounts over bank_accounts and bank_transactions, on one session given at
// construction. Every statement runs at once (so later reads see earlier writes); the caller's
// unit of work commits or rolls back. Balances, fees included, are summed in SQL on every
// read: the list is one statement for any number of accounts and rows, an account's statement
// is one statement with window sums. As BankLedger it is how other areas write their own
// movements into accounts; every movement row, the account's own ones too, is written through
// the shared ledger shape (LedgerPostings) with the fee as the table's further column.
class SqlBankRepository final : public application::bank::BankRepository,
                                public application::bank::BankLedger {
public:
    explicit SqlBankRepository(database::Session& session);

    bool iban_exists(const QUuid& company_id, const QString& iban) override;
    std::vector<application::bank::BankAccountSummary> list_all(const QUuid& company_id) override;
    std::optional<application::bank::BankAccountSummary> get_summary(
        const QUuid& company_id, const QUuid& bank_account_id) override;
    std::optional<application::bank::BankAccountDetails> get_details(
        const QUuid& company_id, const QUuid& bank_account_id) override;
    application::bank::BankAccountSummary add_account(const QUuid& company_id, const QUuid& user_id,
        const application::bank::CreateBankAccountCommand& command) override;
    std::optional<application::bank::BankAccountSummary> set_active(const QUuid& company_id,
        const QUuid& user_id, const QUuid& bank_account_id, bool is_active) override;
    bool delete_account(
        const QUuid& company_id, const QUuid& user_id, const QUuid& bank_account_id) override;
    void add_transaction(const QUuid& company_id, const QUuid& user_id,
        const application::bank::CreateBankTransactionCommand& command) override;
    void add_transfer(const QUuid& company_id, const QUuid& user_id,
        const application::bank::CreateBankTransferCommand& command) override;
    std::optional<core::Decimal> get_balance(
        const QUuid& company_id, const QUuid& bank_account_id) override;
    // SELECT ... FOR UPDATE on the live party.
    bool lock_party(const QUuid& company_id, const QUuid& party_id) override;
    // SELECT ... FOR UPDATE on the live accounts, in id order.
    void lock_accounts(
        const QUuid& company_id, const std::vector<QUuid>& bank_account_ids) override;

    QUuid post(const QUuid& company_id, const QUuid& user_id,
        const application::bank::BankPosting& posting) override;
    std::optional<QUuid> find_posting(const QUuid& company_id,
        const std::vector<QString>& source_types, const QUuid& source_id) override;
    bool rewrite_posting(const QUuid& company_id, const QUuid& user_id, const QUuid& transaction_id,
        const application::bank::BankPosting& posting) override;
    int void_postings(const QUuid& company_id, const QUuid& user_id,
        const std::vector<QString>& source_types, const QUuid& source_id,
        const QDateTime& deleted_at) override;

private:
    struct Account {
        QUuid id;
        QString account_name; // "B · ****1234"
        QString currency;
    };
    // The live account of the company.
    std::optional<Account> account(const QUuid& company_id, const QUuid& bank_account_id);
    std::optional<application::bank::BankAccountSummary> summary(
        const QUuid& company_id, const QUuid& bank_account_id);

    database::Session& session_;
    LedgerPostings ledger_; // every movement row is written through it
};

} // namespace erp::infrastructure::repositories
