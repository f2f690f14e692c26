#pragma once

#include "application/parties/party_records.h"
#include "application/parties/party_service.h"
#include "core/decimal.h"

#include <QString>

// The party side of a settlement, shared by the cash and the bank path.
namespace erp::application::parties::settlement {

// Whether the movement, trimmed and lower-cased, is a collection (true) or a payment (false);
// ValidationError with `wrong_type_text` for any other type.
bool is_collection(const QString& transaction_type, const QString& wrong_type_text);

// The party with its balance (deleted ones included, no statement), refused when deleted or
// inactive.
PartySummary postable_party(PartyService& parties, const QUuid& party_id);

// What the settling account (a cash box, a bank account) is refused with.
struct AccountTexts {
    QString inactive;
    QString other_currency;
    QString short_balance;
};

// Refuses an inactive account, one whose currency is not the movement's, and a payment beyond
// its balance; the balance must have been read under the account's lock.
void check_account(const AccountTexts& texts, bool is_active, const QString& account_currency,
    const core::Decimal& balance, const CreatePartyTransactionCommand& command, bool collection);

} // namespace erp::application::parties::settlement
