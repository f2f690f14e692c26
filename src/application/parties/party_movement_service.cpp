/*
 * Routes a party movement to the service that can post it, judging by its type and the accounts
 * named. Each route returns the party summary that its service answers, and the checks are left to
 * that service.
 */
#include "application/parties/party_movement_service.h"

#include "application/common/normalize.h"
#include "application/parties/party_service.h"
#include "application/parties/party_settlement_service.h"

namespace erp::application::parties {

PartyMovementService::PartyMovementService(PartyRepository& party_repository,
    cash::CashRepository& cash_repository, bank::BankRepository& bank_repository,
    const QUuid& company_id, const QUuid& user_id)
    : party_repository_(party_repository)
    , cash_repository_(cash_repository)
    , bank_repository_(bank_repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

PartySummary PartyMovementService::post(const CreatePartyTransactionCommand& command,
    const std::optional<QUuid>& cash_account_id, const std::optional<QUuid>& bank_account_id)
{
    // Normalised for the comparison only; the command is passed on as it came.
    const QString type = common::lower_code(command.transaction_type);
    const bool settlement
        = type == QLatin1String(kCollectionMovement) || type == QLatin1String(kPaymentMovement);
    // Tested before the bank, so the cash box wins when both are named. Having a value is what
    // counts: a null id inside the optional still takes this route.
    if (settlement && cash_account_id) {
        return PartyCashSettlementService(
            party_repository_, cash_repository_, company_id_, user_id_)
            .post(command, *cash_account_id);
    }
    if (settlement && bank_account_id) {
        return PartyBankSettlementService(
            party_repository_, bank_repository_, company_id_, user_id_)
            .post(command, *bank_account_id);
    }
    return PartyService(party_repository_, company_id_, user_id_).add_party_transaction(command);
}

} // namespace erp::application::parties
