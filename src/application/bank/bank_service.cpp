/*
 * Stands between callers and the bank storage: each request is normalised and checked, and a
 * cleaned copy of the command goes to the repository. Movements, transfers and removals first lock
 * the rows they rely on, then read the balance, check against it and write; changing that order
 * would let the balance go stale before the write. The company and user given at construction
 * scope the repository calls. Nothing here commits, so the locks last until the caller's unit of
 * work ends.
 */
#include "application/bank/bank_service.h"

#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "application/parties/linked_party.h"
#include "core/exceptions.h"

#include <QRegularExpression>

namespace erp::application::bank {

namespace {

using common::check_date;
using common::check_max_chars;
using common::check_one_of;
using common::checked_money;
using common::cleaned;
using common::required_text;

// UTF-8 text, so a conversion to QString goes through fromUtf8 to keep the Turkish letters.
const char* const kNotFound = "Banka hesabı bulunamadı.";
const char* const kReferenceNoTooLong = "Referans numarası en fazla 80 karakter olabilir.";
const char* const kNegativeFee = "Masraf tutarı negatif olamaz.";

} // namespace

// The repository is abstract and so is held by reference: it must outlive the service.
BankService::BankService(BankRepository& repository, const QUuid& company_id, const QUuid& user_id)
    : repository_(repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

// One form serves the pattern check, the duplicate check and the stored row. iban_exists compares
// exactly, so an IBAN stored in another form would not be found as a duplicate.
QString BankService::normalize_iban(const QString& iban)
{
    return common::compact_upper(iban);
}

// Judges the shape only: two letters, two digits, then 11 to 30 letters or digits, so 15 to 34
// characters in all. The input must be normalised already, since a space or a lower-case letter
// fails.
bool BankService::is_valid_iban(const QString& normalized_iban)
{
    // Static, so the pattern is built once; anchored, so a valid part inside a longer text does
    // not match.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}")));
    return pattern.match(normalized_iban).hasMatch();
}

std::vector<BankAccountSummary> BankService::list_accounts()
{
    return repository_.list_all(company_id_);
}

BankAccountDetails BankService::get_details(const QUuid& bank_account_id)
{
    return common::found_or(
        repository_.get_details(company_id_, bank_account_id), QString::fromUtf8(kNotFound));
}

// Reads the totals without the statement rows. The writing methods use it both for their checks
// and to return the figures after the write.
BankAccountSummary BankService::summary_of(const QUuid& bank_account_id)
{
    return common::found_or(
        repository_.get_summary(company_id_, bank_account_id), QString::fromUtf8(kNotFound));
}

BankAccountSummary BankService::create_account(const CreateBankAccountCommand& command)
{
    CreateBankAccountCommand normalized = command;
    normalized.bank_name = required_text(command.bank_name, "Banka adı zorunludur.");
    check_max_chars(normalized.bank_name, 160, "Banka adı en fazla 160 karakter olabilir.");
    normalized.bank_branch = cleaned(command.bank_branch);
    check_max_chars(normalized.bank_branch, 100, "Şube adı en fazla 100 karakter olabilir.");
    normalized.account_number = cleaned(command.account_number);
    check_max_chars(normalized.account_number, 50, "Hesap numarası en fazla 50 karakter olabilir.");
    normalized.iban = normalize_iban(command.iban);
    if (!is_valid_iban(normalized.iban)) {
        throw core::ValidationError("IBAN formatı geçersizdir.");
    }
    normalized.currency = common::upper_code(command.currency);
    check_one_of(normalized.currency, kBankCurrencies, "Geçersiz para birimi seçildi.");
    // Zero is accepted here, unlike for movement amounts; only a negative opening balance is
    // refused.
    normalized.opening_balance = checked_money(command.opening_balance, "Devir bakiyesi");
    if (normalized.opening_balance.is_negative()) {
        throw core::ValidationError("Devir bakiyesi negatif olamaz.");
    }
    // Asked last and with the normalised IBAN, so the database is queried only for input that has
    // passed every other check.
    if (repository_.iban_exists(company_id_, normalized.iban)) {
        throw core::BusinessRuleError("Bu IBAN daha önce kullanılmış.");
    }
    return repository_.add_account(company_id_, user_id_, normalized);
}

BankAccountSummary BankService::set_active(const QUuid& bank_account_id, bool is_active)
{
    BankAccountSummary current = summary_of(bank_account_id);
    // Asking for the state the account already has succeeds without a write.
    if (current.is_active == is_active) {
        return current;
    }
    return common::found_or(
        repository_.set_active(company_id_, user_id_, bank_account_id, is_active),
        QString::fromUtf8(kNotFound));
}

void BankService::delete_account(const QUuid& bank_account_id)
{
    // Held, so that no movement slips in between the zero check and the removal.
    repository_.lock_accounts(company_id_, { bank_account_id });
    const BankAccountSummary current = summary_of(bank_account_id);
    // A negative balance blocks removal as well. Opening 100, inflow 50, outflow 145 and fees 5
    // give 0, and the account may go.
    if (!current.balance.is_zero()) {
        throw core::BusinessRuleError("Bakiyesi sıfır olmayan banka hesabı kaldırılamaz.");
    }
    if (!repository_.delete_account(company_id_, user_id_, bank_account_id)) {
        throw core::NotFoundError(kNotFound);
    }
}

BankAccountSummary BankService::add_transaction(const CreateBankTransactionCommand& command)
{
    // A named party before the account (the lock order).
    const parties::LinkedParty party = parties::lock_linked_party(command.party_id,
        [this](const QUuid& id) { return repository_.lock_party(company_id_, id); });
    // Held to the end of the unit of work, so the balance checked is the balance written to.
    repository_.lock_accounts(company_id_, { command.bank_account_id });
    // Must follow the lock: a balance read earlier could be changed by another desktop before this
    // write.
    const BankAccountSummary current = summary_of(command.bank_account_id);
    // The account comes before the input: an inactive account refuses whatever is typed.
    if (!current.is_active) {
        throw core::BusinessRuleError("Pasif banka hesabına hareket girilemez.");
    }
    // The party was locked first but is judged only here, so a missing or inactive account is
    // reported before a missing party.
    party.require();
    CreateBankTransactionCommand normalized = command;
    normalized.party_id = party.id;
    normalized.transaction_type = common::lower_code(command.transaction_type);
    normalized.reference_no = cleaned(command.reference_no);
    normalized.description = cleaned(command.description);
    // The source type is passed on as given, without cleaning, so it needs its own NUL check.
    common::refuse_nul(command.source_type);
    // The two transfer types are refused here; those rows come in pairs through transfer().
    check_one_of(
        normalized.transaction_type, { kInflow, kOutflow }, "Geçersiz banka hareket türü seçildi.");
    const bool outflow = normalized.transaction_type == QLatin1String(kOutflow);
    normalized.amount = checked_money(command.amount);
    if (normalized.amount <= 0) {
        throw core::ValidationError("Tutar sıfırdan büyük olmalıdır.");
    }
    normalized.fee_amount = checked_money(command.fee_amount, "Masraf tutarı");
    if (normalized.fee_amount.is_negative()) {
        throw core::ValidationError(kNegativeFee);
    }
    // An inflow must come with a zero fee, so only an outflow can add to the account's fees
    // through this method.
    if (!outflow && !normalized.fee_amount.is_zero()) {
        throw core::ValidationError("Para girişinde banka masrafı girilemez.");
    }
    check_max_chars(normalized.reference_no, 80, kReferenceNoTooLong);
    check_max_chars(normalized.source_type, 50, common::max_chars_text("Kaynak türü", 50));
    check_date(command.transaction_date);
    normalized.transaction_date = common::with_assumed_offset(command.transaction_date);
    // Checked against the whole current balance, whatever the movement's date.
    if (outflow && normalized.amount + normalized.fee_amount > current.balance) {
        // Spending the balance exactly is allowed: with 100 in the account, 95 plus a fee of 5
        // passes, while 95 plus 5.01 is refused.
        throw core::BusinessRuleError("Banka bakiyesi bu çıkış ve masraf işlemi için yetersiz.");
    }
    repository_.add_transaction(company_id_, user_id_, normalized);
    // Read again after the write, so the returned totals include the new movement.
    return summary_of(command.bank_account_id);
}

std::pair<BankAccountSummary, BankAccountSummary> BankService::transfer(
    const CreateBankTransferCommand& command)
{
    // Refused before any lock is taken: within one account the two legs would cancel out and leave
    // just the fee.
    if (command.source_bank_account_id == command.target_bank_account_id) {
        throw core::ValidationError("Kaynak ve hedef banka hesabı aynı olamaz.");
    }
    // Both accounts at once, in id order: opposite transfers wait for each other, never
    // deadlock.
    repository_.lock_accounts(
        company_id_, { command.source_bank_account_id, command.target_bank_account_id });
    const BankAccountSummary source = summary_of(command.source_bank_account_id);
    const BankAccountSummary target = summary_of(command.target_bank_account_id);
    if (!source.is_active || !target.is_active) {
        throw core::BusinessRuleError("Transfer için her iki banka hesabı da aktif olmalıdır.");
    }
    // A single amount is used for both legs and no rate is applied, so the currencies must be
    // equal.
    if (source.currency != target.currency) {
        throw core::BusinessRuleError(
            "Transfer yalnızca aynı para birimindeki banka hesapları arasında yapılabilir.");
    }
    CreateBankTransferCommand normalized = command;
    normalized.amount = checked_money(command.amount, "Transfer tutarı");
    normalized.fee_amount = checked_money(command.fee_amount, "Masraf tutarı");
    if (normalized.amount <= 0) {
        throw core::ValidationError("Transfer tutarı sıfırdan büyük olmalıdır.");
    }
    if (normalized.fee_amount.is_negative()) {
        throw core::ValidationError(kNegativeFee);
    }
    // The input is checked in full before the balance: the column bounds the reference number.
    normalized.reference_no = cleaned(command.reference_no);
    normalized.description = cleaned(command.description);
    check_max_chars(normalized.reference_no, 80, kReferenceNoTooLong);
    check_date(command.transaction_date);
    normalized.transaction_date = common::with_assumed_offset(command.transaction_date);
    // The fee falls on the source alone: sending 200 with a fee of 3 needs 203 there. The target
    // needs no balance check, as it only receives.
    if (normalized.amount + normalized.fee_amount > source.balance) {
        throw core::BusinessRuleError(
            "Kaynak banka hesabı bakiyesi transfer ve masraf için yetersiz.");
    }
    repository_.add_transfer(company_id_, user_id_, normalized);
    // Source first, then target, both read after the two legs are written.
    return { summary_of(command.source_bank_account_id),
        summary_of(command.target_bank_account_id) };
}

} // namespace erp::application::bank
