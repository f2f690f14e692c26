/*
 * Turns each party-card request into a cleaned copy of its command, a run of checks and then the
 * repository calls that write it. Card fields go through one shared normaliser, while contacts and
 * ledger movements are cleaned in their own methods. A refusal is thrown as an exception before
 * the write, and an empty repository answer becomes a not-found error. Posting a movement and
 * deleting a card both lock the party before reading it, so neither decides on flags or a balance
 * the other is changing. Commit and rollback stay with the caller, whose unit of work also holds
 * those locks.
 */
#include "application/parties/party_service.h"

#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "application/parties/linked_party.h"
#include "core/exceptions.h"

namespace erp::application::parties {

namespace {

using common::character_count;
using common::check_max_chars;
using common::cleaned;
using common::max_chars_text;

// The shared sentence for an unknown party, decoded once from its UTF-8 constant because found_or
// is given a QString.
const QString kPartyNotFound = QString::fromUtf8(kPartyNotFoundText);

// For e-mail addresses of cards and contacts: the text is cleaned first, and an absent value stays
// absent instead of becoming an empty string.
std::optional<QString> lower_cleaned(const std::optional<QString>& text)
{
    std::optional<QString> result = cleaned(text);
    // QString::toLower ignores the system locale, so "I" becomes "i" on a Turkish desktop too.
    if (result) {
        *result = result->toLower();
    }
    return result;
}

// Create and update carry the same sixteen card fields; both are normalised and checked here,
// in place, in the documented order. The texts the rules give no limit of their own are held to
// their columns with the consistent sentence.
template <typename Card> void normalize_card(Card& card)
{
    // All fields are cleaned before the first check, so the limits and the later duplicate-code
    // search see the form that will be stored.
    card.code = common::upper_code(card.code);
    // A name with nothing left after cleaning becomes an empty string, which the required-name
    // check below catches.
    card.name = cleaned(card.name).value_or(QString());
    card.party_type = common::lower_code(card.party_type);
    card.default_currency = common::upper_code(card.default_currency);
    card.legal_name = cleaned(card.legal_name);
    card.authorized_person = cleaned(card.authorized_person);
    card.phone = cleaned(card.phone);
    card.email = lower_cleaned(card.email);
    card.tax_office = cleaned(card.tax_office);
    card.tax_number = cleaned(card.tax_number);
    card.national_id = cleaned(card.national_id);
    card.iban = cleaned(card.iban);
    // The IBAN is compacted before its length is measured, so the 34-character limit applies to
    // the stored form and not to the text as typed.
    if (card.iban) {
        card.iban = common::compact_upper(*card.iban);
    }
    card.address = cleaned(card.address);
    card.notes = cleaned(card.notes);

    if (card.code.isEmpty()) {
        throw core::ValidationError(QString::fromUtf8(kPartyCodeRequiredText));
    }
    // The limit is inclusive: 40 characters pass, 41 are refused.
    if (character_count(card.code) > 40) {
        throw core::ValidationError("Cari kodu en fazla 40 karakter olabilir.");
    }
    if (card.name.isEmpty()) {
        throw core::ValidationError("Ünvan / ad soyad zorunludur.");
    }
    if (character_count(card.name) > 255) {
        throw core::ValidationError("Ünvan / ad soyad en fazla 255 karakter olabilir.");
    }
    // Compared after lower-casing, so the case in which the caller wrote the type does not matter;
    // the currency below is compared in upper case likewise.
    common::check_one_of(
        card.party_type, kPartyTypes, QStringLiteral("Geçersiz cari türü seçildi."));
    common::check_one_of(
        card.default_currency, kPartyCurrencies, QStringLiteral("Geçersiz para birimi seçildi."));
    // Zero is accepted; only a value below it is refused.
    if (card.risk_limit.is_negative()) {
        throw core::ValidationError("Risk limiti negatif olamaz.");
    }

    // One helper for the optional texts, so that each label and its limit stand on one line and
    // the number in the message cannot differ from the number checked.
    const auto limit = [](const std::optional<QString>& value, const char* label, qsizetype max) {
        check_max_chars(value, max, max_chars_text(QString::fromUtf8(label), max));
    };
    limit(card.legal_name, "Yasal ünvan", 255);
    limit(card.authorized_person, "Yetkili kişi", 160);
    limit(card.phone, "Telefon", 30);
    limit(card.email, "E-posta", 255);
    limit(card.tax_office, "Vergi dairesi", 100);
    limit(card.tax_number, "Vergi numarası", 20);
    limit(card.national_id, "T.C. kimlik numarası", 11);
    limit(card.iban, "IBAN", 34);
    // The column keeps two decimals and rounds a half away from zero; the same value is sent.
    card.risk_limit = common::checked_number(card.risk_limit, common::kAmountColumn,
        common::too_large_text(QStringLiteral("Risk limiti")), core::Rounding::HalfUp);
}

} // namespace

// Keeps a reference to the repository, which must outlive the service, but its own copies of the
// two ids.
PartyService::PartyService(
    PartyRepository& repository, const QUuid& company_id, const QUuid& user_id)
    : repository_(repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

std::vector<PartySummary> PartyService::list_parties(bool include_deleted)
{
    return repository_.list_all(company_id_, include_deleted);
}

// Deleted cards are found only on request; otherwise a deleted party is reported as not found,
// just like an unknown one.
PartyDetails PartyService::get_party_details(const QUuid& party_id, bool include_deleted)
{
    return common::found_or(
        repository_.get_details(company_id_, party_id, include_deleted), kPartyNotFound);
}

// Includes deleted cards so that the contact operations can refuse them with their own sentence
// instead of "not found".
PartyDetails PartyService::read_party(const QUuid& party_id)
{
    return get_party_details(party_id, true);
}

// Deleted cards are included here too, so each caller must look at is_deleted itself before it
// writes.
PartySummary PartyService::summary_of(const QUuid& party_id)
{
    return common::found_or(repository_.get_summary(company_id_, party_id, true), kPartyNotFound);
}

PartySummary PartyService::create_party(const CreatePartyCommand& command)
{
    CreatePartyCommand normalized = command;
    normalize_card(normalized);
    // The search counts deleted cards as well, which is why the message points to restoring: a
    // code stays taken after its card is deleted.
    if (repository_.code_exists(company_id_, normalized.code)) {
        throw core::BusinessRuleError(
            QStringLiteral("'%1' cari kodu daha önce kullanılmış. Kayıt "
                           "silinmişse Silinmiş filtresinden geri yükleyin.")
                .arg(normalized.code));
    }
    return repository_.add(company_id_, user_id_, normalized);
}

// The fields are checked before the card is read, so a faulty field is reported even when the
// party is unknown or deleted.
PartySummary PartyService::update_party(const UpdatePartyCommand& command)
{
    UpdatePartyCommand normalized = command;
    normalize_card(normalized);
    const PartySummary current = summary_of(command.party_id);
    if (current.is_deleted) {
        throw core::BusinessRuleError(
            "Silinmiş cari kartı düzenlenemez. Önce kaydı geri yükleyin.");
    }
    // The card's own id is left out of the search; without that, saving a card with its code
    // unchanged would be refused as a duplicate.
    if (repository_.code_exists(company_id_, normalized.code, command.party_id)) {
        throw core::BusinessRuleError(
            QStringLiteral("'%1' cari kodu başka bir kartta kullanılıyor.").arg(normalized.code));
    }
    // The read above takes no lock, so the card may be deleted before this write; the repository
    // then answers no value and the caller gets a not-found error.
    return common::found_or(repository_.update(company_id_, user_id_, normalized),
        QStringLiteral("Güncellenecek cari hesap bulunamadı."));
}

PartySummary PartyService::set_party_active(const QUuid& party_id, bool is_active)
{
    const PartySummary current = summary_of(party_id);
    if (current.is_deleted) {
        throw core::BusinessRuleError(
            "Silinmiş cari kartının durumu değiştirilemez. Önce geri yükleyin.");
    }
    // Asking for the state the card already has is no error: the summary just read is returned.
    if (current.is_active == is_active) {
        return current;
    }
    return common::found_or(
        repository_.set_active(company_id_, user_id_, party_id, is_active), kPartyNotFound);
}

PartySummary PartyService::held_summary(const QUuid& party_id)
{
    // The lock must come before the read; the other way round, the balance could change between
    // the two. An unknown id locks nothing and is then refused by summary_of.
    repository_.lock_party(company_id_, party_id);
    return summary_of(party_id);
}

// Passes false, so the shared posting code refuses a collection or payment here.
PartySummary PartyService::add_party_transaction(const CreatePartyTransactionCommand& command)
{
    return post_movement(command, false);
}

// Reachable only by the settlement service, a friend of the class, which writes the cash or bank
// row for the same movement.
PartySummary PartyService::post_settled_movement(const CreatePartyTransactionCommand& command)
{
    return post_movement(command, true);
}

// The one path by which ledger rows are written: lock and read the party, refuse a closed card,
// clean and check the command, choose the side, write, then read the balance again.
PartySummary PartyService::post_movement(const CreatePartyTransactionCommand& command, bool settled)
{
    // Held to the end of the unit of work, so a removal on another desktop cannot slip in
    // between this read and the posting.
    repository_.lock_party(company_id_, command.party_id);
    // The card's flags are all the checks need; its statement is never read.
    const PartySummary current = summary_of(command.party_id);
    // Tested before the active flag because a deleted card is also inactive; in the other order
    // its user would be told to activate it.
    if (current.is_deleted) {
        throw core::BusinessRuleError("Silinmiş cari karta hareket girilemez.");
    }
    if (!current.is_active) {
        throw core::BusinessRuleError("Pasif cari karta hareket girilemez. Önce aktifleştirin.");
    }
    // The caller's command stays untouched; the cleaned copy is what reaches the repository.
    CreatePartyTransactionCommand normalized = command;
    normalized.transaction_type = common::lower_code(command.transaction_type);
    normalized.currency = common::upper_code(command.currency);
    normalized.document_no = cleaned(command.document_no);
    normalized.description = cleaned(command.description);
    common::check_one_of(normalized.transaction_type, kMovementTypes,
        QStringLiteral("Geçersiz cari hareket türü seçildi."));
    // A collection or payment moves money: only a settlement, which posts the box's or the
    // account's row beside it, writes one.
    const bool moves_money = normalized.transaction_type == QLatin1String(kCollectionMovement)
        || normalized.transaction_type == QLatin1String(kPaymentMovement);
    if (moves_money && !settled) {
        throw core::BusinessRuleError(kSettlementAccountRequiredText);
    }
    common::check_one_of(
        normalized.currency, kPartyCurrencies, QStringLiteral("Geçersiz para birimi seçildi."));
    // Brought to 0.01 half to even; an amount its column cannot hold is refused first.
    normalized.amount = common::checked_money(command.amount, QStringLiteral("Hareket tutarı"));
    // Tested after rounding, so an amount that vanishes is refused too: 0.005 goes half to even to
    // 0.00 and fails, while 0.015 becomes 0.02 and passes.
    if (normalized.amount <= 0) {
        throw core::ValidationError("Hareket tutarı sıfırdan büyük olmalıdır.");
    }
    check_max_chars(normalized.document_no, 50,
        QStringLiteral("Belge numarası en fazla 50 karakter olabilir."));
    // Both dates are checked as the caller gave them, before the transaction date gets its assumed
    // offset.
    common::check_date(command.transaction_date, QStringLiteral("İşlem tarihi"));
    common::check_date(command.due_date, QStringLiteral("Vade tarihi"));
    normalized.transaction_date = common::with_assumed_offset(command.transaction_date);

    const QString& type = normalized.transaction_type;
    // Debit and payment fill the debit column, credit and collection the credit column. A payment
    // of 250.00 is written as debit 250.00 and credit 0.00, a collection of 250.00 as debit 0.00
    // and credit 250.00.
    const bool debit_side
        = type == QLatin1String(kDebitMovement) || type == QLatin1String(kPaymentMovement);
    const core::Decimal zero = common::money(0);
    // Payment is the last branch and has no test of its own. A type added to kMovementTypes needs
    // a branch here and a decision on debit_side, or it would be written as a payment document on
    // the credit side.
    const char* document_type = type == QLatin1String(kDebitMovement) ? kManualDebitDocument
        : type == QLatin1String(kCreditMovement)                      ? kManualCreditDocument
        : type == QLatin1String(kCollectionMovement)                  ? kCollectionDocument
                                                                      : kPaymentDocument;
    repository_.add_transaction(company_id_, user_id_, normalized,
        debit_side ? normalized.amount : zero, debit_side ? zero : normalized.amount,
        QString::fromLatin1(document_type));
    // Read again because the summary above holds the balance from before the new row.
    return summary_of(command.party_id);
}

// Answers the whole card, so it reads details and not a summary. A deleted card is refused before
// the contact's fields are looked at.
PartyDetails PartyService::add_contact(const CreatePartyContactCommand& command)
{
    const PartyDetails current = read_party(command.party_id);
    if (current.is_deleted) {
        throw core::BusinessRuleError("Silinmiş cari karta ilgili kişi eklenemez.");
    }
    CreatePartyContactCommand normalized = command;
    normalized.name = cleaned(command.name).value_or(QString());
    normalized.title = cleaned(command.title);
    normalized.phone = cleaned(command.phone);
    normalized.email = lower_cleaned(command.email);
    if (normalized.name.isEmpty()) {
        throw core::ValidationError("İlgili kişinin adı zorunludur.");
    }
    check_max_chars(
        normalized.name, 160, QStringLiteral("İlgili kişinin adı en fazla 160 karakter olabilir."));
    // One of the two is enough; the test runs on the cleaned values.
    if (!normalized.phone && !normalized.email) {
        throw core::ValidationError("İlgili kişi için telefon veya e-posta girin.");
    }
    check_max_chars(
        normalized.title, 100, max_chars_text(QStringLiteral("İlgili kişinin unvanı"), 100));
    check_max_chars(normalized.phone, 30, max_chars_text(QStringLiteral("Telefon"), 30));
    check_max_chars(normalized.email, 255, max_chars_text(QStringLiteral("E-posta"), 255));
    return common::found_or(
        repository_.add_contact(company_id_, user_id_, normalized), kPartyNotFound);
}

PartyDetails PartyService::delete_contact(const QUuid& party_id, const QUuid& contact_id)
{
    const PartyDetails current = read_party(party_id);
    if (current.is_deleted) {
        throw core::BusinessRuleError("Silinmiş cari karttaki ilgili kişi silinemez.");
    }
    // The party was found just above, so an empty answer is reported as a missing contact.
    return common::found_or(repository_.delete_contact(company_id_, user_id_, party_id, contact_id),
        QStringLiteral("İlgili kişi bulunamadı."));
}

// Checks run from the card's state to its balance and then its ledger, so the user gets the most
// specific reason for a refusal.
void PartyService::delete_party(const QUuid& party_id)
{
    // The balance read below stays true until the card is deleted: postings wait for the lock.
    repository_.lock_party(company_id_, party_id);
    const PartySummary current = summary_of(party_id);
    if (current.is_deleted) {
        throw core::BusinessRuleError("Cari kartı zaten silinmiş.");
    }
    // A debit of 100.00 with a credit of 100.00 gives zero and passes here; the ledger check below
    // still stops that card.
    if (!current.balance.is_zero()) {
        throw core::BusinessRuleError("Bakiyesi sıfır olmayan cari kartı silinemez. Önce bakiye "
                                      "kapatılmalı veya cari pasife alınmalıdır.");
    }
    // Needed beside the balance check, because a settled card has history that must stay
    // reachable.
    if (repository_.has_transactions(company_id_, party_id)) {
        throw core::BusinessRuleError("Hesap hareketi bulunan cari kartı silinemez. Finansal "
                                      "geçmişi korumak için cari kartını pasife alın.");
    }
    // The result must be looked at: false means that no live card was there to delete.
    if (!repository_.soft_delete(company_id_, user_id_, party_id)) {
        throw core::NotFoundError("Silinecek cari hesap bulunamadı.");
    }
}

// The code is not checked again: deleted cards keep theirs reserved, so no other card can have
// been created with it meanwhile.
PartySummary PartyService::restore_party(const QUuid& party_id)
{
    const PartySummary current = summary_of(party_id);
    if (!current.is_deleted) {
        throw core::BusinessRuleError("Cari kartı silinmiş durumda değil.");
    }
    return common::found_or(repository_.restore(company_id_, user_id_, party_id),
        QStringLiteral("Geri yüklenecek cari hesap bulunamadı."));
}

} // namespace erp::application::parties
