#pragma once

#include "application/parties/party_records.h"
#include "core/decimal.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::parties {

// Storage of party cards, their address and IBAN rows, contacts and ledger. Every operation
// takes the company first and the writing ones the acting user next; "no value" means the
// party (or contact) is not in the company. An implementation works inside its caller's unit of
// work: it writes and flushes, never commits.
class PartyRepository {
public:
    virtual ~PartyRepository() = default;

    // Whether any party of the company, deleted ones included, has exactly this code.
    virtual bool code_exists(const QUuid& company_id, const QString& code,
        const std::optional<QUuid>& exclude_party_id = std::nullopt)
        = 0;
    // Live parties first, then by name, then by code; each with its balance.
    virtual std::vector<PartySummary> list_all(
        const QUuid& company_id, bool include_deleted = false)
        = 0;
    // The party with its balance, without its statement, or no value.
    virtual std::optional<PartySummary> get_summary(
        const QUuid& company_id, const QUuid& party_id, bool include_deleted)
        = 0;
    virtual std::optional<PartyDetails> get_details(
        const QUuid& company_id, const QUuid& party_id, bool include_deleted = false)
        = 0;
    virtual PartySummary add(
        const QUuid& company_id, const QUuid& user_id, const CreatePartyCommand& command)
        = 0;
    // No value when there is no such live party.
    virtual std::optional<PartySummary> update(
        const QUuid& company_id, const QUuid& user_id, const UpdatePartyCommand& command)
        = 0;
    virtual std::optional<PartySummary> set_active(
        const QUuid& company_id, const QUuid& user_id, const QUuid& party_id, bool is_active)
        = 0;
    // One manual ledger row, as given.
    virtual void add_transaction(const QUuid& company_id, const QUuid& user_id,
        const CreatePartyTransactionCommand& command, const core::Decimal& debit,
        const core::Decimal& credit, const QString& document_type)
        = 0;
    // A new primary contact takes the flag from the others.
    virtual std::optional<PartyDetails> add_contact(
        const QUuid& company_id, const QUuid& user_id, const CreatePartyContactCommand& command)
        = 0;
    virtual std::optional<PartyDetails> delete_contact(const QUuid& company_id,
        const QUuid& user_id, const QUuid& party_id, const QUuid& contact_id)
        = 0;
    // Whether a live ledger row of the party exists.
    virtual bool has_transactions(const QUuid& company_id, const QUuid& party_id) = 0;
    // Soft delete, also made inactive; false when there was no such live party.
    virtual bool soft_delete(const QUuid& company_id, const QUuid& user_id, const QUuid& party_id)
        = 0;
    // A deleted party back, inactive.
    virtual std::optional<PartySummary> restore(
        const QUuid& company_id, const QUuid& user_id, const QUuid& party_id)
        = 0;

    // Row locks to the end of the unit of work, taken before a balance is read for a check, so
    // that desktops sharing the database check one after the other. An id that is not a live
    // row of the company locks nothing.
    virtual void lock_party(const QUuid& company_id, const QUuid& party_id) = 0;
};

} // namespace erp::application::parties
