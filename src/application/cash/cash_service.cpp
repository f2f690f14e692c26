#include "application/cash/cash_service.h"

#include "application/common/normalize.h"
#include "core/exceptions.h"

#include <algorithm>
#include <iterator>

namespace erp::application::cash {

namespace {

using common::character_count;
using common::cleaned;
using common::money;

bool is_cash_currency(const QString& currency)
{
    return std::any_of(std::begin(kCashCurrencies), std::end(kCashCurrencies),
        [&](const char* code) { return currency == QLatin1String(code); });
}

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
    std::optional<CashAccountDetails> details
        = repository_.get_details(company_id_, cash_account_id);
    if (!details) {
        throw core::NotFoundError("Kasa hesabı bulunamadı.");
    }
    return std::move(*details);
}

CashAccountSummary CashService::create_account(const CreateCashAccountCommand& command)
{
    CreateCashAccountCommand normalized {
        .code = common::upper_code(command.code),
        .name = command.name.trimmed(),
        .currency = common::upper_code(command.currency),
        .opening_balance = money(command.opening_balance),
        .is_active = command.is_active,
    };
    if (normalized.code.isEmpty()) {
        throw core::ValidationError("Kasa kodu zorunludur.");
    }
    if (character_count(normalized.code) > 40) {
        throw core::ValidationError("Kasa kodu en fazla 40 karakter olabilir.");
    }
    if (normalized.name.isEmpty()) {
        throw core::ValidationError("Kasa adı zorunludur.");
    }
    if (character_count(normalized.name) > 160) {
        throw core::ValidationError("Kasa adı en fazla 160 karakter olabilir.");
    }
    if (!is_cash_currency(normalized.currency)) {
        throw core::ValidationError("Geçersiz para birimi seçildi.");
    }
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
    CashAccountDetails current = get_details(cash_account_id);
    if (current.account.is_active == is_active) {
        return current.account;
    }
    std::optional<CashAccountSummary> updated
        = repository_.set_active(company_id_, user_id_, cash_account_id, is_active);
    if (!updated) {
        throw core::NotFoundError("Kasa hesabı bulunamadı.");
    }
    return *updated;
}

void CashService::delete_account(const QUuid& cash_account_id)
{
    const CashAccountDetails current = get_details(cash_account_id);
    if (!current.account.balance.is_zero()) {
        throw core::BusinessRuleError("Bakiyesi sıfır olmayan kasa kaldırılamaz.");
    }
    if (!repository_.delete_account(company_id_, user_id_, cash_account_id)) {
        throw core::NotFoundError("Kasa hesabı bulunamadı.");
    }
}

CashAccountDetails CashService::add_transaction(const CreateCashTransactionCommand& command)
{
    const CashAccountDetails current = get_details(command.cash_account_id);
    // The box comes before the input: an inactive box refuses whatever is typed.
    if (!current.account.is_active) {
        throw core::BusinessRuleError("Pasif kasaya hareket girilemez.");
    }
    CreateCashTransactionCommand normalized = command;
    normalized.transaction_type = common::lower_code(command.transaction_type);
    normalized.amount = money(command.amount);
    normalized.document_no = cleaned(command.document_no);
    normalized.description = cleaned(command.description);
    if (normalized.transaction_type != QLatin1String(kInflow)
        && normalized.transaction_type != QLatin1String(kOutflow)) {
        throw core::ValidationError("Geçersiz kasa hareket türü seçildi.");
    }
    if (normalized.amount <= 0) {
        throw core::ValidationError("Tutar sıfırdan büyük olmalıdır.");
    }
    if (normalized.document_no && character_count(*normalized.document_no) > 50) {
        throw core::ValidationError("Belge numarası en fazla 50 karakter olabilir.");
    }
    normalized.transaction_date = common::with_assumed_offset(command.transaction_date);
    // Checked against the whole current balance, whatever the movement's date.
    if (normalized.transaction_type == QLatin1String(kOutflow)
        && normalized.amount > current.account.balance) {
        throw core::BusinessRuleError("Kasa bakiyesi bu çıkış işlemi için yetersiz.");
    }
    repository_.add_transaction(company_id_, user_id_, normalized);
    return get_details(command.cash_account_id);
}

std::pair<CashAccountDetails, CashAccountDetails> CashService::transfer(
    const CreateCashTransferCommand& command)
{
    if (command.source_cash_account_id == command.target_cash_account_id) {
        throw core::ValidationError("Kaynak ve hedef kasa aynı olamaz.");
    }
    const CashAccountDetails source = get_details(command.source_cash_account_id);
    const CashAccountDetails target = get_details(command.target_cash_account_id);
    if (!source.account.is_active || !target.account.is_active) {
        throw core::BusinessRuleError("Virman için her iki kasa da aktif olmalıdır.");
    }
    if (source.account.currency != target.account.currency) {
        throw core::BusinessRuleError(
            "Virman yalnızca aynı para birimindeki kasalar arasında yapılabilir.");
    }
    CreateCashTransferCommand normalized = command;
    normalized.amount = money(command.amount);
    if (normalized.amount <= 0) {
        throw core::ValidationError("Virman tutarı sıfırdan büyük olmalıdır.");
    }
    if (normalized.amount > source.account.balance) {
        throw core::BusinessRuleError("Kaynak kasa bakiyesi virman için yetersiz.");
    }
    normalized.transaction_date = common::with_assumed_offset(command.transaction_date);
    // The document number's only bound is its column.
    normalized.document_no = cleaned(command.document_no);
    normalized.description = cleaned(command.description);
    repository_.add_transfer(company_id_, user_id_, normalized);
    return { get_details(command.source_cash_account_id),
        get_details(command.target_cash_account_id) };
}

} // namespace erp::application::cash
