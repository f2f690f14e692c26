#pragma once

#include "application/bank/bank_repository.h"
#include "application/cash/cash_repository.h"
#include "application/parties/party_records.h"
#include "application/parties/party_repository.h"

#include <QUuid>

namespace erp::application::parties {

// A collection from or a payment to a party through a cash box (over cash::CashRepository) or
// a bank account (over bank::BankRepository, the movement without fee): the party's ledger row
// and the box's or account's movement, both through their own services on the caller's
// session, so the unit of work keeps both or neither. Nothing is written before every check
// has passed. The two differ only in their texts and in the movement they write.
template <typename AccountRepository> class PartySettlementService {
public:
    PartySettlementService(PartyRepository& party_repository, AccountRepository& account_repository,
        const QUuid& company_id, const QUuid& user_id);

    // The party with its balance as the party posting answered it, without its statement.
    PartySummary post(const CreatePartyTransactionCommand& command, const QUuid& account_id);

private:
    PartyRepository& party_repository_;
    AccountRepository& account_repository_;
    QUuid company_id_;
    QUuid user_id_;
};

using PartyCashSettlementService = PartySettlementService<cash::CashRepository>;
using PartyBankSettlementService = PartySettlementService<bank::BankRepository>;

extern template class PartySettlementService<cash::CashRepository>;
extern template class PartySettlementService<bank::BankRepository>;

} // namespace erp::application::parties
