#pragma once

#include "application/cash/cash_ledger.h"
#include "application/cash/cash_repository.h"
#include "infrastructure/repositories/ledger_postings.h"

#include <QUuid>
#include <optional>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::repositories {

// Cash boxes over cash_accounts and cash_transactions, on one session given at construction.
// Every statement runs at once (so later reads see earlier writes); the caller's unit of work
// commits or rolls back. Balances are summed in SQL on every read: the list is one statement
// for any number of boxes and rows, a box's statement is one statement with window sums.
// As CashLedger it is how other areas write their own movements into boxes; every movement
// row, the box's own ones too, is written through the shared ledger shape (LedgerPostings).
class SqlCashRepository final : public application::cash::CashRepository,
                                public application::cash::CashLedger {
public:
    explicit SqlCashRepository(database::Session& session);

    bool code_exists(const QUuid& company_id, const QString& code) override;
    std::vector<application::cash::CashAccountSummary> list_all(const QUuid& company_id) override;
    std::optional<application::cash::CashAccountSummary> get_summary(
        const QUuid& company_id, const QUuid& cash_account_id) override;
    std::optional<application::cash::CashAccountDetails> get_details(
        const QUuid& company_id, const QUuid& cash_account_id) override;
    application::cash::CashAccountSummary add_account(const QUuid& company_id, const QUuid& user_id,
        const application::cash::CreateCashAccountCommand& command) override;
    std::optional<application::cash::CashAccountSummary> set_active(const QUuid& company_id,
        const QUuid& user_id, const QUuid& cash_account_id, bool is_active) override;
    bool delete_account(
        const QUuid& company_id, const QUuid& user_id, const QUuid& cash_account_id) override;
    void add_transaction(const QUuid& company_id, const QUuid& user_id,
        const application::cash::CreateCashTransactionCommand& command) override;
    void add_transfer(const QUuid& company_id, const QUuid& user_id,
        const application::cash::CreateCashTransferCommand& command) override;
    std::optional<core::Decimal> get_balance(
        const QUuid& company_id, const QUuid& cash_account_id) override;
    // SELECT ... FOR UPDATE on the live party.
    bool lock_party(const QUuid& company_id, const QUuid& party_id) override;
    // SELECT ... FOR UPDATE on the live boxes, in id order.
    void lock_accounts(
        const QUuid& company_id, const std::vector<QUuid>& cash_account_ids) override;

    QUuid post(const QUuid& company_id, const QUuid& user_id,
        const application::cash::CashPosting& posting) override;
    std::optional<QUuid> find_posting(const QUuid& company_id,
        const std::vector<QString>& source_types, const QUuid& source_id) override;
    bool rewrite_posting(const QUuid& company_id, const QUuid& user_id, const QUuid& transaction_id,
        const application::cash::CashPosting& posting) override;
    int void_postings(const QUuid& company_id, const QUuid& user_id,
        const std::vector<QString>& source_types, const QUuid& source_id,
        const QDateTime& deleted_at) override;

private:
    struct Box {
        QUuid id;
        QString name;
        QString currency;
    };
    // The live box of the company.
    std::optional<Box> box(const QUuid& company_id, const QUuid& cash_account_id);
    std::optional<application::cash::CashAccountSummary> summary(
        const QUuid& company_id, const QUuid& cash_account_id);

    database::Session& session_;
    LedgerPostings ledger_; // every movement row is written through it
};

} // namespace erp::infrastructure::repositories
