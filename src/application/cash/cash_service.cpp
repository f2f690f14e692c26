/*
 * Turns a request on a cash box into a checked, normalised command and hands it to the repository,
 * which does the storing. Reads go straight through, and a missing value becomes NotFoundError.
 * Writes that depend on a balance follow one order: lock, read the totals, check, write, then read
 * the totals again where they are returned. The lock must come before the read, or the balance
 * could change between check and write. Nothing here commits; that is left to the caller's unit of
 * work, so the locks outlast the call.
 */
#include "application/cash/cash_service.h"

#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "application/parties/linked_party.h"
#include "core/exceptions.h"

namespace erp::application::cash {

namespace {

using common::check_date;
using common::check_max_chars;
using common::check_one_of;
using common::checked_money;
using common::cleaned;
using common::required_text;

// Shared by the lookups and by writes that find no live box, so both fail with the same text.
const char* const kNotFound = "Kasa hesabı bulunamadı.";
const char* const kDocumentNoTooLong = "Belge numarası en fazla 50 karakter olabilir.";

} // namespace

CashService::CashService(CashRepository& repository, const QUuid& company_id, const QUuid& user_id)
    : repository_(repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

std::vector<CashAccountSummary> CashService::list_accounts()
{
    return repository_.list_all(company_id_);
}

CashAccountDetails CashService::get_details(const QUuid& cash_account_id)
{
    return common::found_or(
        repository_.get_details(company_id_, cash_account_id), QString::fromUtf8(kNotFound));
}

CashAccountSummary CashService::summary_of(const QUuid& cash_account_id)
{
    // The existence check for the other methods: they call it before their own rules, so an
    // unknown box is reported ahead of them.
    return common::found_or(
        repository_.get_summary(company_id_, cash_account_id), QString::fromUtf8(kNotFound));
}

CashAccountSummary CashService::create_account(const CreateCashAccountCommand& command)
{
    CreateCashAccountCommand normalized = command;
    // Normalised before the length and uniqueness checks, because code_exists looks for exactly
    // the code it is given and this form is the one stored.
    normalized.code = required_text(common::upper_code(command.code), "Kasa kodu zorunludur.");
    check_max_chars(normalized.code, 40, "Kasa kodu en fazla 40 karakter olabilir.");
    normalized.name = required_text(command.name, "Kasa adı zorunludur.");
    check_max_chars(normalized.name, 160, "Kasa adı en fazla 160 karakter olabilir.");
    normalized.currency = common::upper_code(command.currency);
    check_one_of(normalized.currency, kCashCurrencies, "Geçersiz para birimi seçildi.");
    normalized.opening_balance = checked_money(command.opening_balance, "Devir bakiyesi");
    // Zero is accepted, so a box may start empty.
    if (normalized.opening_balance.is_negative()) {
        throw core::ValidationError("Devir bakiyesi negatif olamaz.");
    }
    if (repository_.code_exists(company_id_, normalized.code)) {
        throw core::BusinessRuleError(
            QStringLiteral("'%1' kasa kodu daha önce kullanılmış.").arg(normalized.code));
    }
    return repository_.add_account(company_id_, user_id_, normalized);
}

CashAccountSummary CashService::set_active(const QUuid& cash_account_id, bool is_active)
{
    CashAccountSummary current = summary_of(cash_account_id);
    // Asking for the present state is not an error; the totals just read are the answer.
    if (current.is_active == is_active) {
        return current;
    }
    // No lock is taken here, so the box can disappear after the read above; the empty result is
    // then reported as not found.
    return common::found_or(
        repository_.set_active(company_id_, user_id_, cash_account_id, is_active),
        QString::fromUtf8(kNotFound));
}

void CashService::delete_account(const QUuid& cash_account_id)
{
    // Held, so that no movement slips in between the zero check and the removal.
    repository_.lock_accounts(company_id_, { cash_account_id });
    // The balance includes the opening balance: a box opened with 100 and never used still has 100
    // and is refused until an outflow of 100 brings it to zero.
    const CashAccountSummary current = summary_of(cash_account_id);
    if (!current.balance.is_zero()) {
        throw core::BusinessRuleError("Bakiyesi sıfır olmayan kasa kaldırılamaz.");
    }
    if (!repository_.delete_account(company_id_, user_id_, cash_account_id)) {
        throw core::NotFoundError(kNotFound);
    }
}

CashAccountSummary CashService::add_transaction(const CreateCashTransactionCommand& command)
{
    // A named party before the box (the lock order).
    const parties::LinkedParty party = parties::lock_linked_party(command.party_id,
        [this](const QUuid& id) { return repository_.lock_party(company_id_, id); });
    // Held to the end of the unit of work, so the balance checked is the balance written to.
    repository_.lock_accounts(company_id_, { command.cash_account_id });
    const CashAccountSummary current = summary_of(command.cash_account_id);
    // The box comes before the input: an inactive box refuses whatever is typed.
    if (!current.is_active) {
        throw core::BusinessRuleError("Pasif kasaya hareket girilemez.");
    }
    // The party was looked up first only for the lock order. Its absence is raised here, so a
    // missing or inactive box is reported before a missing party.
    party.require();
    CreateCashTransactionCommand normalized = command;
    normalized.party_id = party.id;
    normalized.transaction_type = common::lower_code(command.transaction_type);
    normalized.document_no = cleaned(command.document_no);
    normalized.description = cleaned(command.description);
    common::refuse_nul(command.source_type);
    // The two transfer types are refused here, so a single leg cannot be entered without its
    // counterpart; transfer() writes both.
    check_one_of(
        normalized.transaction_type, { kInflow, kOutflow }, "Geçersiz kasa hareket türü seçildi.");
    normalized.amount = checked_money(command.amount);
    // Tests the value checked_money returned, which is the one stored. The sign never carries
    // direction: an outflow is a positive amount with its own type.
    if (normalized.amount <= 0) {
        throw core::ValidationError("Tutar sıfırdan büyük olmalıdır.");
    }
    check_max_chars(normalized.document_no, 50, kDocumentNoTooLong);
    check_max_chars(normalized.source_type, 50, common::max_chars_text("Kaynak türü", 50));
    check_date(command.transaction_date);
    normalized.transaction_date = common::with_assumed_offset(command.transaction_date);
    // Checked against the whole current balance, whatever the movement's date.
    if (normalized.transaction_type == QLatin1String(kOutflow)
        && normalized.amount > current.balance) {
        // With a balance of 100, an outflow of 100 passes and leaves zero, while 100.01 is
        // refused. Inflows skip this check.
        throw core::BusinessRuleError("Kasa bakiyesi bu çıkış işlemi için yetersiz.");
    }
    repository_.add_transaction(company_id_, user_id_, normalized);
    // Read again because `current` predates the new row: a balance of 100 with an inflow of 50
    // comes back as 150.
    return summary_of(command.cash_account_id);
}

std::pair<CashAccountSummary, CashAccountSummary> CashService::transfer(
    const CreateCashTransferCommand& command)
{
    // Needs no stored data, so it runs before any lock is taken.
    if (command.source_cash_account_id == command.target_cash_account_id) {
        throw core::ValidationError("Kaynak ve hedef kasa aynı olamaz.");
    }
    // Both boxes at once, in id order: opposite transfers wait for each other, never deadlock.
    repository_.lock_accounts(
        company_id_, { command.source_cash_account_id, command.target_cash_account_id });
    const CashAccountSummary source = summary_of(command.source_cash_account_id);
    const CashAccountSummary target = summary_of(command.target_cash_account_id);
    if (!source.is_active || !target.is_active) {
        throw core::BusinessRuleError("Virman için her iki kasa da aktif olmalıdır.");
    }
    // The command carries one amount for both legs and no exchange rate, so the currencies must
    // match.
    if (source.currency != target.currency) {
        throw core::BusinessRuleError(
            "Virman yalnızca aynı para birimindeki kasalar arasında yapılabilir.");
    }
    CreateCashTransferCommand normalized = command;
    normalized.amount = checked_money(command.amount, "Virman tutarı");
    if (normalized.amount <= 0) {
        throw core::ValidationError("Virman tutarı sıfırdan büyük olmalıdır.");
    }
    // The input is checked in full before the balance: the column bounds the document number.
    normalized.document_no = cleaned(command.document_no);
    normalized.description = cleaned(command.description);
    check_max_chars(normalized.document_no, 50, kDocumentNoTooLong);
    check_date(command.transaction_date);
    normalized.transaction_date = common::with_assumed_offset(command.transaction_date);
    // Only the source can run short. Moving 500 from a box holding 500 to one holding 20 passes
    // and leaves 0 and 520.
    if (normalized.amount > source.balance) {
        throw core::BusinessRuleError("Kaynak kasa bakiyesi virman için yetersiz.");
    }
    repository_.add_transfer(company_id_, user_id_, normalized);
    // Source first, then target; callers rely on this order to tell the pair apart.
    return { summary_of(command.source_cash_account_id),
        summary_of(command.target_cash_account_id) };
}

} // namespace erp::application::cash
