#pragma once

#include "application/bank/bank_repository.h"
#include "application/cash/cash_repository.h"
#include "application/parties/party_records.h"
#include "application/parties/party_repository.h"

#include <QUuid>
#include <optional>

namespace erp::application::parties {

// The route of a party movement as the movement dialog gives it, over the party, cash and bank
// repositories of one session: a collection or payment goes through the cash box when one is
// named (also when a bank account is named too), else through the bank account
// (PartySettlementService); everything else goes to PartyService::add_party_transaction, which
// posts a debit or credit (ignoring any account) and refuses a collection or payment that names
// neither with kSettlementAccountRequiredText. The type is read as the services read it.
class PartyMovementService {
public:
    PartyMovementService(PartyRepository& party_repository, cash::CashRepository& cash_repository,
        bank::BankRepository& bank_repository, const QUuid& company_id, const QUuid& user_id);

    // The party with its balance after the write, without its statement.
    PartySummary post(const CreatePartyTransactionCommand& command,
        const std::optional<QUuid>& cash_account_id, const std::optional<QUuid>& bank_account_id);

private:
    PartyRepository& party_repository_;
    cash::CashRepository& cash_repository_;
    bank::BankRepository& bank_repository_;
    QUuid company_id_;
    QUuid user_id_;
};

} // namespace erp::application::parties
