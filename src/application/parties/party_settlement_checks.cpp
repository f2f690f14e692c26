/*
 * Decides whether a settlement may be posted, without writing anything itself. The movement type
 * gives the direction, the party is locked and read, and the account is then compared with the
 * command. Each refusal is an exception, so a caller that gets past all three may go on to write.
 */
#include "application/parties/party_settlement_checks.h"

#include "application/common/normalize.h"
#include "core/exceptions.h"

namespace erp::application::parties::settlement {

bool is_collection(const QString& transaction_type, const QString& wrong_type_text)
{
    const QString type = common::lower_code(transaction_type);
    if (type == QLatin1String(kCollectionMovement)) {
        return true;
    }
    if (type == QLatin1String(kPaymentMovement)) {
        return false;
    }
    throw core::ValidationError(wrong_type_text);
}

PartySummary postable_party(PartyService& parties, const QUuid& party_id)
{
    // Locked before the box or account the caller locks next (the lock order).
    PartySummary party = parties.held_summary(party_id);
    // Deleted comes before inactive, since deleting a card also makes it inactive.
    if (party.is_deleted) {
        throw core::BusinessRuleError("Silinmiş cari karta hareket girilemez.");
    }
    if (!party.is_active) {
        throw core::BusinessRuleError("Pasif cari karta hareket girilemez. Önce aktifleştirin.");
    }
    return party;
}

void check_account(const AccountTexts& texts, bool is_active, const QString& account_currency,
    const core::Decimal& balance, const CreatePartyTransactionCommand& command, bool collection)
{
    if (!is_active) {
        throw core::BusinessRuleError(texts.inactive);
    }
    if (account_currency != common::upper_code(command.currency)) {
        throw core::BusinessRuleError(texts.other_currency);
    }
    // Only money going out needs cover, and an equal amount passes: from 500.00, a payment of
    // 500.00 is accepted and 500.01 refused.
    if (!collection && command.amount > balance) {
        throw core::BusinessRuleError(texts.short_balance);
    }
}

} // namespace erp::application::parties::settlement
