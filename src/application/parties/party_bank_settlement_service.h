#pragma once

#include "application/bank/bank_repository.h"
#include "application/parties/party_records.h"
#include "application/parties/party_repository.h"

#include <QUuid>

namespace erp::application::parties {

// A collection from or a payment to a party through a bank account: the party's ledger row and
// the account's movement (no fee), both through their own services on the caller's session, so
// the unit of work keeps both or neither. Nothing is written before every check has passed.
class PartyBankSettlementService {
public:
    PartyBankSettlementService(PartyRepository& party_repository,
        bank::BankRepository& bank_repository, const QUuid& company_id, const QUuid& user_id);

    // The party with its balance as the party posting answered it, without its statement.
    PartySummary post(const CreatePartyTransactionCommand& command, const QUuid& bank_account_id);

private:
    PartyRepository& party_repository_;
    bank::BankRepository& bank_repository_;
    QUuid company_id_;
    QUuid user_id_;
};

} // namespace erp::application::parties
