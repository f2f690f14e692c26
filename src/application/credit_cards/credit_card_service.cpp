/*
 * Applies the rules for company credit cards between callers and the repository, passing the same
 * company to each repository call and the acting user to the writes. Writing operations normalise
 * their input into a copy, check that copy and hand it on, so the checked text is the stored text.
 * Operations that depend on the current debt lock the card first and read its totals through
 * summary_of afterwards. A refusal leaves as an exception before the repository write is called.
 */
#include "application/credit_cards/credit_card_service.h"

#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "application/parties/linked_party.h"
#include "core/exceptions.h"

namespace erp::application::credit_cards {

namespace {

using common::checked_money;
using common::cleaned;

const QString kNotFound = QStringLiteral("Kredi kartı bulunamadı.");

// "**** 1234" gives "1234". A full card number keeps all its digits and so fails the four-digit
// check in create_card instead of being shortened.
QString digits_of(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digits.append(c);
        }
    }
    return digits;
}

} // namespace

// The repository is held by reference and must outlive the service.
CreditCardService::CreditCardService(
    CreditCardRepository& repository, const QUuid& company_id, const QUuid& user_id)
    : repository_(repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

std::vector<CreditCardSummary> CreditCardService::list_cards()
{
    return repository_.list_all(company_id_);
}

CreditCardDetails CreditCardService::get_details(const QUuid& credit_card_id)
{
    return common::found_or(repository_.get_details(company_id_, credit_card_id), kNotFound);
}

CreditCardSummary CreditCardService::create_card(const CreateCreditCardCommand& command)
{
    // These three fields need their own NUL check because trimmed() makes none and digits_of would
    // silently drop the character. The holder and the currency are checked inside cleaned and
    // upper_code.
    common::refuse_nul(command.bank_name);
    common::refuse_nul(command.card_name);
    common::refuse_nul(command.last_four);
    CreateCreditCardCommand normalized {
        .bank_name = command.bank_name.trimmed(),
        .card_name = command.card_name.trimmed(),
        .last_four = digits_of(command.last_four),
        .card_holder = cleaned(command.card_holder),
        .currency = common::upper_code(command.currency),
        .credit_limit = checked_money(command.credit_limit, QStringLiteral("Kart limiti")),
        .opening_debt = checked_money(command.opening_debt, QStringLiteral("Devir kart borcu")),
        .is_active = command.is_active,
    };
    // Tested after trimming, so a name made of blanks counts as missing.
    if (normalized.bank_name.isEmpty() || normalized.card_name.isEmpty()) {
        throw core::ValidationError("Banka adı ve kart adı zorunludur.");
    }
    // The columns' widths, checked here so that no database refusal reaches the user.
    common::check_max_chars(
        normalized.bank_name, 160, common::max_chars_text(QStringLiteral("Banka adı"), 160));
    common::check_max_chars(
        normalized.card_name, 120, common::max_chars_text(QStringLiteral("Kart adı"), 120));
    common::check_max_chars(
        normalized.card_holder, 160, common::max_chars_text(QStringLiteral("Kart sahibi"), 160));
    if (normalized.last_four.size() != 4) {
        throw core::ValidationError("Kartın son dört hanesi girilmelidir.");
    }
    common::check_one_of(
        normalized.currency, kCardCurrencies, QStringLiteral("Geçersiz para birimi seçildi."));
    if (normalized.credit_limit <= 0) {
        throw core::ValidationError("Kart limiti sıfırdan büyük olmalıdır.");
    }
    // Both ends are allowed: with a limit of 1000, an opening debt of 0 or 1000 passes and 1000.01
    // is refused. The limit is already known to be positive here.
    if (normalized.opening_debt.is_negative()
        || normalized.opening_debt > normalized.credit_limit) {
        throw core::ValidationError("Devir kart borcu sıfır ile kart limiti arasında olmalıdır.");
    }
    // Compares the normalised values, so differences in outer blanks or in the way the last four
    // digits were typed do not hide a duplicate.
    if (repository_.card_exists(
            company_id_, normalized.bank_name, normalized.card_name, normalized.last_four)) {
        throw core::BusinessRuleError("Bu kredi kartı daha önce eklenmiş.");
    }
    return repository_.add_card(company_id_, user_id_, normalized);
}

CreditCardSummary CreditCardService::summary_of(const QUuid& credit_card_id)
{
    return common::found_or(repository_.get_summary(company_id_, credit_card_id), kNotFound);
}

CreditCardSummary CreditCardService::set_active(const QUuid& credit_card_id, bool is_active)
{
    // No lock or earlier read is needed, since the new flag does not depend on the card's state.
    // An empty answer from the repository means there is no such live card.
    return common::found_or(
        repository_.set_active(company_id_, user_id_, credit_card_id, is_active), kNotFound);
}

void CreditCardService::delete_card(const QUuid& credit_card_id)
{
    // Locked before the debt is read, so that a movement from add_transaction, which takes the
    // same lock, cannot slip in between the zero check and the delete.
    repository_.lock_card(company_id_, credit_card_id);
    const CreditCardSummary current = summary_of(credit_card_id);
    // A negative debt blocks the removal as well as a positive one.
    if (!current.outstanding_debt.is_zero()) {
        throw core::BusinessRuleError("Borcu sıfır olmayan kredi kartı kaldırılamaz.");
    }
    if (!repository_.delete_card(company_id_, user_id_, credit_card_id)) {
        throw core::NotFoundError(kNotFound);
    }
}

CreditCardSummary CreditCardService::add_transaction(
    const CreateCreditCardTransactionCommand& command)
{
    // The copy carries the card id and the source link through unchanged; the other fields are
    // replaced below as they are normalised.
    CreateCreditCardTransactionCommand normalized = command;
    // The party before the card (the lock order).
    const parties::LinkedParty party = parties::lock_linked_party(command.party_id,
        [this](const QUuid& id) { return repository_.lock_party(company_id_, id); });
    normalized.party_id = party.id;
    // The debt and limit read below stay true until the movement is written.
    repository_.lock_card(company_id_, command.credit_card_id);
    const CreditCardSummary current = summary_of(command.credit_card_id);
    // The card comes before the input: an inactive card refuses whatever is typed.
    if (!current.is_active) {
        throw core::BusinessRuleError("Pasif kredi kartına hareket girilemez.");
    }
    // Placed after the card checks, so a missing or inactive card is reported ahead of a problem
    // with the party.
    party.require();
    normalized.transaction_type = common::lower_code(command.transaction_type);
    normalized.amount = checked_money(command.amount);
    normalized.document_no = cleaned(command.document_no);
    normalized.description = cleaned(command.description);
    // The source type is checked for NUL but otherwise stored as given, neither trimmed nor
    // lower-cased.
    common::refuse_nul(command.source_type);
    if (normalized.transaction_type != QLatin1String(kCharge)
        && normalized.transaction_type != QLatin1String(kPayment)) {
        throw core::ValidationError("Geçersiz kredi kartı hareket türü seçildi.");
    }
    if (normalized.amount <= 0) {
        throw core::ValidationError("Tutar sıfırdan büyük olmalıdır.");
    }
    common::check_max_chars(
        normalized.document_no, 80, common::max_chars_text(QStringLiteral("Belge numarası"), 80));
    common::check_date(command.transaction_date, QStringLiteral("İşlem tarihi"));
    // With a limit of 1000 and a debt of 700, 300 is available: a charge of 300 passes and 300.01
    // is refused. Payments skip this check because they lower the debt.
    if (normalized.transaction_type == QLatin1String(kCharge)
        && normalized.amount > current.available_limit) {
        throw core::BusinessRuleError("Seçilen kredi kartının kullanılabilir limiti yetersiz.");
    }
    // Paying exactly the whole debt is allowed and brings it to zero, the state delete_card asks
    // for. A larger payment would push the debt below zero.
    if (normalized.transaction_type == QLatin1String(kPayment)
        && normalized.amount > current.outstanding_debt) {
        throw core::BusinessRuleError("Ödeme tutarı kredi kartı borcunu aşamaz.");
    }
    normalized.transaction_date = common::with_assumed_offset(command.transaction_date);
    repository_.add_transaction(company_id_, user_id_, normalized);
    // Read again because `current` dates from before the movement; the repository flushes its
    // writes, so these totals include the new row.
    return summary_of(command.credit_card_id);
}

} // namespace erp::application::credit_cards
