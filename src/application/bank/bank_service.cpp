#include "application/bank/bank_service.h"

#include "application/common/normalize.h"
#include "core/exceptions.h"

#include <QRegularExpression>
#include <algorithm>
#include <iterator>

namespace erp::application::bank {

namespace {

using common::character_count;
using common::cleaned;
using common::money;

bool is_bank_currency(const QString& currency)
{
    return std::any_of(std::begin(kBankCurrencies), std::end(kBankCurrencies),
        [&](const char* code) { return currency == QLatin1String(code); });
}

} // namespace

BankService::BankService(BankRepository& repository, const QUuid& company_id, const QUuid& user_id)
    : repository_(repository)
    , company_id_(company_id)
    , user_id_(user_id)
{
}

QString BankService::normalize_iban(const QString& iban)
{
    return common::compact_upper(iban);
}

bool BankService::is_valid_iban(const QString& normalized_iban)
{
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
    std::optional<BankAccountDetails> details
        = repository_.get_details(company_id_, bank_account_id);
    if (!details) {
        throw core::NotFoundError("Banka hesabı bulunamadı.");
    }
    return std::move(*details);
}

BankAccountSummary BankService::create_account(const CreateBankAccountCommand& command)
{
    CreateBankAccountCommand normalized {
        .bank_name = command.bank_name.trimmed(),
        .bank_branch = cleaned(command.bank_branch),
        .account_number = cleaned(command.account_number),
        .iban = normalize_iban(command.iban),
        .currency = common::upper_code(command.currency),
        .opening_balance = money(command.opening_balance),
        .is_active = command.is_active,
    };
    if (normalized.bank_name.isEmpty()) {
        throw core::ValidationError("Banka adı zorunludur.");
    }
    if (character_count(normalized.bank_name) > 160) {
        throw core::ValidationError("Banka adı en fazla 160 karakter olabilir.");
    }
    if (normalized.bank_branch && character_count(*normalized.bank_branch) > 100) {
        throw core::ValidationError("Şube adı en fazla 100 karakter olabilir.");
    }
    if (normalized.account_number && character_count(*normalized.account_number) > 50) {
        throw core::ValidationError("Hesap numarası en fazla 50 karakter olabilir.");
    }
    if (!is_valid_iban(normalized.iban)) {
        throw core::ValidationError("IBAN formatı geçersizdir.");
    }
    if (!is_bank_currency(normalized.currency)) {
        throw core::ValidationError("Geçersiz para birimi seçildi.");
    }
    if (normalized.opening_balance.is_negative()) {
        throw core::ValidationError("Devir bakiyesi negatif olamaz.");
    }
    if (repository_.iban_exists(company_id_, normalized.iban)) {
        throw core::BusinessRuleError("Bu IBAN daha önce kullanılmış.");
    }
    return repository_.add_account(company_id_, user_id_, normalized);
}

BankAccountSummary BankService::set_active(const QUuid& bank_account_id, bool is_active)
{
    BankAccountDetails current = get_details(bank_account_id);
    if (current.account.is_active == is_active) {
        return current.account;
    }
    std::optional<BankAccountSummary> updated
        = repository_.set_active(company_id_, user_id_, bank_account_id, is_active);
    if (!updated) {
        throw core::NotFoundError("Banka hesabı bulunamadı.");
    }
    return *updated;
}

void BankService::delete_account(const QUuid& bank_account_id)
{
    const BankAccountDetails current = get_details(bank_account_id);
    if (!current.account.balance.is_zero()) {
        throw core::BusinessRuleError("Bakiyesi sıfır olmayan banka hesabı kaldırılamaz.");
    }
    if (!repository_.delete_account(company_id_, user_id_, bank_account_id)) {
        throw core::NotFoundError("Banka hesabı bulunamadı.");
    }
}

BankAccountDetails BankService::add_transaction(const CreateBankTransactionCommand& command)
{
    const BankAccountDetails current = get_details(command.bank_account_id);
    // The account comes before the input: an inactive account refuses whatever is typed.
    if (!current.account.is_active) {
        throw core::BusinessRuleError("Pasif banka hesabına hareket girilemez.");
    }
    CreateBankTransactionCommand normalized = command;
    normalized.transaction_type = common::lower_code(command.transaction_type);
    normalized.amount = money(command.amount);
    normalized.fee_amount = money(command.fee_amount);
    normalized.reference_no = cleaned(command.reference_no);
    normalized.description = cleaned(command.description);
    const bool outflow = normalized.transaction_type == QLatin1String(kOutflow);
    if (!outflow && normalized.transaction_type != QLatin1String(kInflow)) {
        throw core::ValidationError("Geçersiz banka hareket türü seçildi.");
    }
    if (normalized.amount <= 0) {
        throw core::ValidationError("Tutar sıfırdan büyük olmalıdır.");
    }
    if (normalized.fee_amount.is_negative()) {
        throw core::ValidationError("Masraf tutarı negatif olamaz.");
    }
    if (!outflow && !normalized.fee_amount.is_zero()) {
        throw core::ValidationError("Para girişinde banka masrafı girilemez.");
    }
    if (normalized.reference_no && character_count(*normalized.reference_no) > 80) {
        throw core::ValidationError("Referans numarası en fazla 80 karakter olabilir.");
    }
    normalized.transaction_date = common::with_assumed_offset(command.transaction_date);
    // Checked against the whole current balance, whatever the movement's date.
    if (outflow && normalized.amount + normalized.fee_amount > current.account.balance) {
        throw core::BusinessRuleError("Banka bakiyesi bu çıkış ve masraf işlemi için yetersiz.");
    }
    repository_.add_transaction(company_id_, user_id_, normalized);
    return get_details(command.bank_account_id);
}

std::pair<BankAccountDetails, BankAccountDetails> BankService::transfer(
    const CreateBankTransferCommand& command)
{
    if (command.source_bank_account_id == command.target_bank_account_id) {
        throw core::ValidationError("Kaynak ve hedef banka hesabı aynı olamaz.");
    }
    const BankAccountDetails source = get_details(command.source_bank_account_id);
    const BankAccountDetails target = get_details(command.target_bank_account_id);
    if (!source.account.is_active || !target.account.is_active) {
        throw core::BusinessRuleError("Transfer için her iki banka hesabı da aktif olmalıdır.");
    }
    if (source.account.currency != target.account.currency) {
        throw core::BusinessRuleError(
            "Transfer yalnızca aynı para birimindeki banka hesapları arasında yapılabilir.");
    }
    CreateBankTransferCommand normalized = command;
    normalized.amount = money(command.amount);
    normalized.fee_amount = money(command.fee_amount);
    if (normalized.amount <= 0) {
        throw core::ValidationError("Transfer tutarı sıfırdan büyük olmalıdır.");
    }
    if (normalized.fee_amount.is_negative()) {
        throw core::ValidationError("Masraf tutarı negatif olamaz.");
    }
    if (normalized.amount + normalized.fee_amount > source.account.balance) {
        throw core::BusinessRuleError(
            "Kaynak banka hesabı bakiyesi transfer ve masraf için yetersiz.");
    }
    normalized.transaction_date = common::with_assumed_offset(command.transaction_date);
    // The reference number's only bound is its column.
    normalized.reference_no = cleaned(command.reference_no);
    normalized.description = cleaned(command.description);
    repository_.add_transfer(company_id_, user_id_, normalized);
    return { get_details(command.source_bank_account_id),
        get_details(command.target_bank_account_id) };
}

} // namespace erp::application::bank
