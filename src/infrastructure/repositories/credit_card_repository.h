#pragma once

#include "application/credit_cards/credit_card_ledger.h"
#include "application/credit_cards/credit_card_repository.h"
#include "infrastructure/repositories/ledger_postings.h"

#include <QUuid>
#include <optional>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::repositories {

// Company credit cards over credit_cards and credit_card_transactions, on one session given at
// construction. Every statement runs at once; the caller's unit of work commits or rolls back.
// Debts are summed in SQL on every read: the list is one statement for any number of cards and
// rows, a card's statement one statement with window sums. As CreditCardLedger it is how other
// areas write their own movements onto cards.
class SqlCreditCardRepository final : public application::credit_cards::CreditCardRepository,
                                      public application::credit_cards::CreditCardLedger {
public:
    explicit SqlCreditCardRepository(database::Session& session);

    std::vector<application::credit_cards::CreditCardSummary> list_all(
        const QUuid& company_id) override;
    std::optional<application::credit_cards::CreditCardSummary> get_summary(
        const QUuid& company_id, const QUuid& credit_card_id) override;
    std::optional<application::credit_cards::CreditCardDetails> get_details(
        const QUuid& company_id, const QUuid& credit_card_id) override;
    bool card_exists(const QUuid& company_id, const QString& bank_name, const QString& card_name,
        const QString& last_four) override;
    application::credit_cards::CreditCardSummary add_card(const QUuid& company_id,
        const QUuid& user_id,
        const application::credit_cards::CreateCreditCardCommand& command) override;
    std::optional<application::credit_cards::CreditCardSummary> set_active(const QUuid& company_id,
        const QUuid& user_id, const QUuid& credit_card_id, bool is_active) override;
    bool delete_card(
        const QUuid& company_id, const QUuid& user_id, const QUuid& credit_card_id) override;
    void add_transaction(const QUuid& company_id, const QUuid& user_id,
        const application::credit_cards::CreateCreditCardTransactionCommand& command) override;
    void lock_card(const QUuid& company_id, const QUuid& credit_card_id) override;
    bool lock_party(const QUuid& company_id, const QUuid& party_id) override;

    QUuid post(const QUuid& company_id, const QUuid& user_id,
        const application::credit_cards::CreditCardPosting& posting) override;
    std::optional<QUuid> find_posting(const QUuid& company_id,
        const std::vector<QString>& source_types, const QUuid& source_id) override;
    bool rewrite_posting(const QUuid& company_id, const QUuid& user_id, const QUuid& transaction_id,
        const application::credit_cards::CreditCardPosting& posting) override;
    int void_postings(const QUuid& company_id, const QUuid& user_id,
        const std::vector<QString>& source_types, const QUuid& source_id,
        const QDateTime& deleted_at) override;

private:
    std::optional<application::credit_cards::CreditCardSummary> summary(
        const QUuid& company_id, const QUuid& credit_card_id);

    database::Session& session_;
    LedgerPostings ledger_;
};

} // namespace erp::infrastructure::repositories
