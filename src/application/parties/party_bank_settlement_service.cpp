/*
 * Posts a party's collection or payment together with the matching bank movement. The movement
 * type, the party and then the account are checked in that order, with the account row locked
 * before its balance is read. Only then does the party service write the ledger row and the bank
 * service the account's side, both from the same command, so amount, date and document number
 * agree.
 */
#include "application/parties/party_bank_settlement_service.h"

#include "application/bank/bank_service.h"
#include "application/common/normalize.h"
#include "application/parties/party_service.h"
#include "application/parties/party_settlement_checks.h"
#include "core/exceptions.h"

namespace erp::application::parties {

PartyBankSettlementService::PartyBankSettlementService(PartyRepository& party_repository,
    bank::BankRepository& bank_repository, const QUuid& company_id, const QUuid& user_id)
    : party_repository_(party_repository)
    , bank_repository_(bank_repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

PartySummary PartyBankSettlementService::post(
    const CreatePartyTransactionCommand& command, const QUuid& bank_account_id)
{
    PartyService parties(party_repository_, company_id_, user_id_);
    bank::BankService bank(bank_repository_, company_id_, user_id_);

    const bool collection = settlement::is_collection(command.transaction_type,
        QStringLiteral("Banka bağlantısı yalnızca tahsilat ve ödeme işlemlerinde kullanılabilir."));
    // Resolved before the account row is locked, in keeping with the party-first lock order.
    const PartySummary party = settlement::postable_party(parties, command.party_id);
    // Held to the end of the unit of work, so the balance checked below is the one paid from.
    bank_repository_.lock_accounts(company_id_, { bank_account_id });
    const bank::BankAccountSummary account = bank.summary_of(bank_account_id);
    settlement::check_account(
        {
            .inactive = QStringLiteral("Pasif banka tahsilat veya ödeme işleminde kullanılamaz."),
            .other_currency = QStringLiteral(
                "Cari hareketinin para birimi ile seçilen bankanın para birimi aynı olmalıdır."),
            .short_balance = QStringLiteral("Seçilen banka bakiyesi ödeme işlemi için yetersiz."),
        },
        account.is_active, account.currency, account.balance, command, collection);

    // add_party_transaction would refuse this movement for naming no account, so the settled
    // variant is used.
    PartySummary posted = parties.post_settled_movement(command);
    // A collection of 500 enters the account as an inflow of 500, and a payment of 500 leaves it
    // as an outflow. The source is the party's id, not the new ledger row's, so settlements of one
    // party in the same direction share one link.
    bank.add_transaction(bank::CreateBankTransactionCommand {
        .bank_account_id = bank_account_id,
        .transaction_type = QString::fromLatin1(collection ? bank::kInflow : bank::kOutflow),
        .transaction_date = command.transaction_date,
        .amount = command.amount,
        .fee_amount = common::money(0),
        .reference_no = command.document_no,
        .description = command.description,
        .party_id = party.id,
        .source_type
        = QString::fromLatin1(collection ? kPartyCollectionSource : kPartyPaymentSource),
        .source_id = party.id,
    });
    return posted;
}

} // namespace erp::application::parties
