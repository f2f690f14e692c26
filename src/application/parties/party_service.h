#pragma once

#include "application/parties/party_records.h"
#include "application/parties/party_repository.h"

#include <QUuid>
#include <vector>

namespace erp::application::parties {

// The rules of party cards, built for one operation over a repository on that operation's
// session, the company and the acting user. Each operation normalises a copy of its command,
// runs its checks in a fixed order (the first failure ends it before anything is written) and
// makes its repository calls. Every party it names is read first (deleted parties included),
// so an unknown party is NotFoundError "Cari hesap bulunamadı.". A movement and a write on the
// card read its flags and balance alone (summary_of), never its statement; only the contact
// operations, which answer the whole card, read it.
class PartyService {
public:
    PartyService(PartyRepository& repository, const QUuid& company_id, const QUuid& user_id);

    std::vector<PartySummary> list_parties(bool include_deleted = false);
    PartyDetails get_party_details(const QUuid& party_id, bool include_deleted = false);
    PartySummary create_party(const CreatePartyCommand& command);
    PartySummary update_party(const UpdatePartyCommand& command);
    // Writes nothing when the card already has the asked state.
    PartySummary set_party_active(const QUuid& party_id, bool is_active);
    // A manual debit or credit; returns the card with its balance after the write, without its
    // statement. A collection or payment is refused with kSettlementAccountRequiredText: it
    // goes through a cash box or bank account (PartySettlementService).
    PartySummary add_party_transaction(const CreatePartyTransactionCommand& command);
    PartyDetails add_contact(const CreatePartyContactCommand& command);
    PartyDetails delete_contact(const QUuid& party_id, const QUuid& contact_id);
    // Only a card without live ledger rows (so with a zero balance).
    void delete_party(const QUuid& party_id);
    // The card comes back inactive.
    PartySummary restore_party(const QUuid& party_id);

    // The card with its balance alone, without the statement, deleted cards included: what a
    // posting reads.
    PartySummary summary_of(const QUuid& party_id);
    // summary_of under the card's lock, held to the end of the unit of work; the first lock of
    // a settlement (the party before its box or account).
    PartySummary held_summary(const QUuid& party_id);

private:
    // The settlements post the party side of a collection or payment here, on the unit of work
    // that writes their cash or bank row.
    template <typename AccountRepository> friend class PartySettlementService;

    // add_party_transaction with collections and payments let through.
    PartySummary post_settled_movement(const CreatePartyTransactionCommand& command);
    PartySummary post_movement(const CreatePartyTransactionCommand& command, bool settled);
    PartyDetails read_party(const QUuid& party_id);

    PartyRepository& repository_;
    QUuid company_id_;
    QUuid user_id_;
};

} // namespace erp::application::parties
