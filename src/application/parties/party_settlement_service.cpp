/*
 * Posts a collection or payment as two rows, one in the party's ledger and one in a cash box or
 * bank account. A single template carries the steps, and a small traits type supplies the service,
 * messages and command that differ between cash and bank. The party is locked first and the
 * account second, and all settlement checks on both come before the first row. Both repositories
 * must work in the same unit of work, because nothing here commits or undoes a row when the second
 * write fails.
 */
#include "application/parties/party_settlement_service.h"

#include "application/bank/bank_service.h"
#include "application/cash/cash_service.h"
#include "application/common/normalize.h"
#include "application/parties/party_service.h"
#include "core/exceptions.h"

namespace erp::application::parties {

namespace {

// What the settling box or account is refused with.
struct AccountTexts {
    // Used before any account is read, when the movement is neither a collection nor a payment.
    QString wrong_type;
    QString inactive;
    QString other_currency;
    QString short_balance;
};

// What differs between a settlement through a cash box and one through a bank account.
template <typename AccountRepository> struct Side;

// The general template has no body, so a repository type without its own specialisation fails to
// compile instead of settling with the wrong texts.
template <> struct Side<cash::CashRepository> {
    using Service = cash::CashService;

    static AccountTexts texts()
    {
        return {
            .wrong_type = QStringLiteral(
                "Kasa bağlantısı yalnızca tahsilat ve ödeme işlemlerinde kullanılabilir."),
            .inactive = QStringLiteral("Pasif kasa tahsilat veya ödeme işleminde kullanılamaz."),
            .other_currency = QStringLiteral(
                "Cari hareketinin para birimi ile seçilen kasanın para birimi aynı olmalıdır."),
            .short_balance = QStringLiteral("Seçilen kasa bakiyesi ödeme işlemi için yetersiz."),
        };
    }

    // A collection brings money into the box and a payment takes it out. The party is given both
    // as the row's party and as its source id, with the source type telling the two directions
    // apart.
    static void add_movement(Service& cash, const CreatePartyTransactionCommand& command,
        const QUuid& cash_account_id, bool collection, const QUuid& party_id)
    {
        cash.add_transaction(cash::CreateCashTransactionCommand {
            .cash_account_id = cash_account_id,
            .transaction_type = QString::fromLatin1(collection ? cash::kInflow : cash::kOutflow),
            .transaction_date = command.transaction_date,
            .amount = command.amount,
            .document_no = command.document_no,
            .description = command.description,
            .party_id = party_id,
            .source_type
            = QString::fromLatin1(collection ? kPartyCollectionSource : kPartyPaymentSource),
            .source_id = party_id,
        });
    }
};

template <> struct Side<bank::BankRepository> {
    using Service = bank::BankService;

    static AccountTexts texts()
    {
        return {
            .wrong_type = QStringLiteral(
                "Banka bağlantısı yalnızca tahsilat ve ödeme işlemlerinde kullanılabilir."),
            .inactive = QStringLiteral("Pasif banka tahsilat veya ödeme işleminde kullanılamaz."),
            .other_currency = QStringLiteral(
                "Cari hareketinin para birimi ile seçilen bankanın para birimi aynı olmalıdır."),
            .short_balance = QStringLiteral("Seçilen banka bakiyesi ödeme işlemi için yetersiz."),
        };
    }

    // Follows the cash version, but the document number goes into the bank's reference field and
    // the fee is zero, so a settlement books the bare amount.
    static void add_movement(Service& bank, const CreatePartyTransactionCommand& command,
        const QUuid& bank_account_id, bool collection, const QUuid& party_id)
    {
        bank.add_transaction(bank::CreateBankTransactionCommand {
            .bank_account_id = bank_account_id,
            .transaction_type = QString::fromLatin1(collection ? bank::kInflow : bank::kOutflow),
            .transaction_date = command.transaction_date,
            .amount = command.amount,
            .fee_amount = common::money(0),
            .reference_no = command.document_no,
            .description = command.description,
            .party_id = party_id,
            .source_type
            = QString::fromLatin1(collection ? kPartyCollectionSource : kPartyPaymentSource),
            .source_id = party_id,
        });
    }
};

// Whether the movement, trimmed and lower-cased, is a collection (true) or a payment (false);
// ValidationError with `wrong_type_text` for any other type.
bool is_collection(const QString& transaction_type, const QString& wrong_type_text)
{
    // Normalised the same way as in the party posting, so both sides of a settlement read the type
    // alike.
    const QString type = common::lower_code(transaction_type);
    if (type == QLatin1String(kCollectionMovement)) {
        return true;
    }
    if (type == QLatin1String(kPaymentMovement)) {
        return false;
    }
    throw core::ValidationError(wrong_type_text);
}

// The party with its balance (deleted ones included, no statement), refused when deleted or
// inactive.
PartySummary postable_party(PartyService& parties, const QUuid& party_id)
{
    // Locked before the box or account the caller locks next (the lock order).
    PartySummary party = parties.held_summary(party_id);
    // A deleted card is inactive as well, so this test must come first to give the right reason.
    if (party.is_deleted) {
        throw core::BusinessRuleError("Silinmiş cari karta hareket girilemez.");
    }
    if (!party.is_active) {
        throw core::BusinessRuleError("Pasif cari karta hareket girilemez. Önce aktifleştirin.");
    }
    return party;
}

// Refuses an inactive account, one whose currency is not the movement's, and a payment beyond
// its balance; the balance must have been read under the account's lock.
void check_account(const AccountTexts& texts, bool is_active, const QString& account_currency,
    const core::Decimal& balance, const CreatePartyTransactionCommand& command, bool collection)
{
    if (!is_active) {
        throw core::BusinessRuleError(texts.inactive);
    }
    // Only the command's currency is upper-cased; the account's is compared as stored. No
    // conversion takes place, so one amount can serve both rows.
    if (account_currency != common::upper_code(command.currency)) {
        throw core::BusinessRuleError(texts.other_currency);
    }
    // A collection adds money and skips this test. A payment may empty the account but not
    // overdraw it: with a balance of 500.00, 500.00 passes and 500.01 is refused.
    if (!collection && command.amount > balance) {
        throw core::BusinessRuleError(texts.short_balance);
    }
}

} // namespace

// Both repositories are kept by reference and must outlive this object.
template <typename AccountRepository>
PartySettlementService<AccountRepository>::PartySettlementService(PartyRepository& party_repository,
    AccountRepository& account_repository, const QUuid& company_id, const QUuid& user_id)
    : party_repository_(party_repository)
    , account_repository_(account_repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

// The order is fixed: type, party lock, account lock, checks, party row, account row. Settlements
// that take their locks in this same order cannot block each other in a circle.
template <typename AccountRepository>
PartySummary PartySettlementService<AccountRepository>::post(
    const CreatePartyTransactionCommand& command, const QUuid& account_id)
{
    using AccountSide = Side<AccountRepository>;
    // Both services are built for this call on the same company and user, so the two rows cannot
    // end up under different ones.
    PartyService parties(party_repository_, company_id_, user_id_);
    typename AccountSide::Service accounts(account_repository_, company_id_, user_id_);
    const AccountTexts texts = AccountSide::texts();

    // Comes first because it needs no database: a wrong type is refused before any row is locked.
    const bool collection = is_collection(command.transaction_type, texts.wrong_type);
    const PartySummary party = postable_party(parties, command.party_id);
    // Held to the end of the unit of work, so the balance checked below is the one paid from.
    account_repository_.lock_accounts(company_id_, { account_id });
    // Read only after the lock above; an earlier read could show money that another desktop has
    // since paid out.
    const auto account = accounts.summary_of(account_id);
    check_account(texts, account.is_active, account.currency, account.balance, command, collection);

    // Locks and checks the party again, which costs little since this unit of work already holds
    // the row. The ordinary add_party_transaction would refuse both types.
    PartySummary posted = parties.post_settled_movement(command);
    // Written last, once the party side has accepted the amount and dates. If it throws, the
    // caller has to roll back, or the party row would stand without its money row.
    AccountSide::add_movement(accounts, command, account_id, collection, party.id);
    return posted;
}

// The template's body is in this source file, so other files can link only against the kinds
// instantiated here. A further kind of account needs its own Side and a line here.
template class PartySettlementService<cash::CashRepository>;
template class PartySettlementService<bank::BankRepository>;

} // namespace erp::application::parties
