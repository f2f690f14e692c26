/*
 * Settles a party's collection or payment through a cash box. One flag, worked out from the
 * movement type at the start, steers the box checks, the direction of the cash movement and its
 * source type. The party's ledger row is written first and the box's movement second, after the
 * box has been locked, read and checked.
 */
#include "application/parties/party_cash_settlement_service.h"

#include "application/cash/cash_service.h"
#include "application/common/normalize.h"
#include "application/parties/party_service.h"
#include "application/parties/party_settlement_checks.h"
#include "core/exceptions.h"

namespace erp::application::parties {

PartyCashSettlementService::PartyCashSettlementService(PartyRepository& party_repository,
    cash::CashRepository& cash_repository, const QUuid& company_id, const QUuid& user_id)
    : party_repository_(party_repository)
    , cash_repository_(cash_repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

PartySummary PartyCashSettlementService::post(
    const CreatePartyTransactionCommand& command, const QUuid& cash_account_id)
{
    PartyService parties(party_repository_, company_id_, user_id_);
    cash::CashService cash(cash_repository_, company_id_, user_id_);

    const bool collection = settlement::is_collection(command.transaction_type,
        QStringLiteral("Kasa bağlantısı yalnızca tahsilat ve ödeme işlemlerinde kullanılabilir."));
    const PartySummary party = settlement::postable_party(parties, command.party_id);
    // Held to the end of the unit of work, so the balance checked below is the one paid from.
    cash_repository_.lock_accounts(company_id_, { cash_account_id });
    // Must follow the lock: a balance read earlier could already be spent by another payment when
    // the check runs.
    const cash::CashAccountSummary box = cash.summary_of(cash_account_id);
    // The rules are shared with the bank route, and only the refusal texts are specific to a cash
    // box. The direction goes along with the balance because a shortfall concerns payments, which
    // take money out.
    settlement::check_account(
        {
            .inactive = QStringLiteral("Pasif kasa tahsilat veya ödeme işleminde kullanılamaz."),
            .other_currency = QStringLiteral(
                "Cari hareketinin para birimi ile seçilen kasanın para birimi aynı olmalıdır."),
            .short_balance = QStringLiteral("Seçilen kasa bakiyesi ödeme işlemi için yetersiz."),
        },
        box.is_active, box.currency, box.balance, command, collection);

    PartySummary posted = parties.post_settled_movement(command);
    // The amount is the command's own, so box and ledger move by the same figure. The source id
    // names the party, so it cannot tell two collections from the same party apart.
    cash.add_transaction(cash::CreateCashTransactionCommand {
        .cash_account_id = cash_account_id,
        .transaction_type = QString::fromLatin1(collection ? cash::kInflow : cash::kOutflow),
        .transaction_date = command.transaction_date,
        .amount = command.amount,
        .document_no = command.document_no,
        .description = command.description,
        .party_id = party.id,
        .source_type
        = QString::fromLatin1(collection ? kPartyCollectionSource : kPartyPaymentSource),
        .source_id = party.id,
    });
    return posted;
}

} // namespace erp::application::parties
