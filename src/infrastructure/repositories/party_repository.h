#pragma once

#include "application/parties/party_ledger.h"
#include "application/parties/party_repository.h"

#include <QUuid>
#include <optional>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::repositories {

// Party cards over parties, party_addresses, party_bank_accounts, party_contacts and
// party_transactions, on one session given at construction. Every statement runs at once (so
// later reads see earlier writes); the caller's unit of work commits or rolls back. Balances
// are summed in SQL on every read: the list is one grouped statement for any number of parties
// and rows, a card with its statement one statement with window sums (and one for contacts).
// As PartyLedger it is how other areas write their own rows into a party's ledger.
class SqlPartyRepository final : public application::parties::PartyRepository,
                                 public application::parties::PartyLedger {
public:
    explicit SqlPartyRepository(database::Session& session);

    bool code_exists(const QUuid& company_id, const QString& code,
        const std::optional<QUuid>& exclude_party_id = std::nullopt) override;
    std::vector<application::parties::PartySummary> list_all(
        const QUuid& company_id, bool include_deleted = false) override;
    std::optional<application::parties::PartySummary> get_summary(
        const QUuid& company_id, const QUuid& party_id, bool include_deleted) override;
    std::optional<application::parties::PartyDetails> get_details(
        const QUuid& company_id, const QUuid& party_id, bool include_deleted = false) override;
    application::parties::PartySummary add(const QUuid& company_id, const QUuid& user_id,
        const application::parties::CreatePartyCommand& command) override;
    std::optional<application::parties::PartySummary> update(const QUuid& company_id,
        const QUuid& user_id, const application::parties::UpdatePartyCommand& command) override;
    std::optional<application::parties::PartySummary> set_active(const QUuid& company_id,
        const QUuid& user_id, const QUuid& party_id, bool is_active) override;
    void add_transaction(const QUuid& company_id, const QUuid& user_id,
        const application::parties::CreatePartyTransactionCommand& command,
        const core::Decimal& debit, const core::Decimal& credit,
        const QString& document_type) override;
    std::optional<application::parties::PartyDetails> add_contact(const QUuid& company_id,
        const QUuid& user_id,
        const application::parties::CreatePartyContactCommand& command) override;
    std::optional<application::parties::PartyDetails> delete_contact(const QUuid& company_id,
        const QUuid& user_id, const QUuid& party_id, const QUuid& contact_id) override;
    bool has_transactions(const QUuid& company_id, const QUuid& party_id) override;
    bool soft_delete(const QUuid& company_id, const QUuid& user_id, const QUuid& party_id) override;
    std::optional<application::parties::PartySummary> restore(
        const QUuid& company_id, const QUuid& user_id, const QUuid& party_id) override;
    void lock_party(const QUuid& company_id, const QUuid& party_id) override;

    QUuid post(const QUuid& company_id, const QUuid& user_id,
        const application::parties::PartyPosting& posting) override;
    std::optional<QUuid> find_posting(const QUuid& company_id,
        const std::vector<QString>& document_types, const QUuid& document_id) override;
    bool rewrite_posting(const QUuid& company_id, const QUuid& user_id, const QUuid& transaction_id,
        const application::parties::PartyPosting& posting) override;
    int void_postings(const QUuid& company_id, const QUuid& user_id,
        const std::vector<QString>& document_types, const QUuid& document_id,
        const QDateTime& deleted_at) override;

private:
    // Whether the party is a live card of the company.
    bool is_live_party(const QUuid& company_id, const QUuid& party_id);
    std::optional<application::parties::PartySummary> summary(
        const QUuid& company_id, const QUuid& party_id);
    // The card's one address and one IBAN row follow the card's texts.
    void sync_address(const QUuid& user_id, const QUuid& party_id,
        const std::optional<QString>& address, bool has_rows);
    void sync_iban(const QUuid& user_id, const QUuid& party_id, const std::optional<QString>& iban,
        const QString& currency, bool has_rows);

    database::Session& session_;
};

} // namespace erp::infrastructure::repositories
