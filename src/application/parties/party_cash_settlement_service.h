#pragma once

#include "application/cash/cash_repository.h"
#include "application/parties/party_records.h"
#include "application/parties/party_repository.h"

#include <QUuid>

namespace erp::application::parties {

// A collection from or a payment to a party through a cash box: the party's ledger row and the
// box's movement, both through their own services on the caller's session, so the unit of work
// keeps both or neither. Nothing is written before every check has passed.
class PartyCashSettlementService {
public:
    PartyCashSettlementService(PartyRepository& party_repository,
        cash::CashRepository& cash_repository, const QUuid& company_id, const QUuid& user_id);

    // The party with its balance as the party posting answered it, without its statement.
    PartySummary post(const CreatePartyTransactionCommand& command, const QUuid& cash_account_id);

private:
    PartyRepository& party_repository_;
    cash::CashRepository& cash_repository_;
    QUuid company_id_;
    QUuid user_id_;
};

} // namespace erp::application::parties
