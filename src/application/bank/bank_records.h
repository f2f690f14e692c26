#pragma once

#include "core/decimal.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::bank {

inline constexpr const char* kBankCurrencies[] = { "EUR", "GBP", "TRY", "USD" };

// `transaction_type` of bank_transactions rows. In and out count for the balance; a row of any
// other type counts as neither. The fee of every row counts as money out.
inline constexpr const char* kInflow = "inflow";
inline constexpr const char* kOutflow = "outflow";
inline constexpr const char* kTransferIn = "transfer_in";
inline constexpr const char* kTransferOut = "transfer_out";

// Ledger links written by this area (`source_type`).
inline constexpr const char* kManualBankSource = "manual_bank";
inline constexpr const char* kBankTransferSource = "bank_transfer";

// How an account is named in texts: bank name, " · ****" and the IBAN's last four characters.
QString bank_account_name(const QString& bank_name, const QString& iban);

struct CreateBankAccountCommand {
    QString bank_name;
    std::optional<QString> bank_branch {};
    std::optional<QString> account_number {};
    QString iban;
    QString currency;
    core::Decimal opening_balance;
    bool is_active = true;
};

struct CreateBankTransactionCommand {
    QUuid bank_account_id;
    QString transaction_type;
    QDateTime transaction_date; // zone-less (Qt::LocalTime) is read as UTC
    core::Decimal amount;
    core::Decimal fee_amount;
    std::optional<QString> reference_no {};
    std::optional<QString> description {};
    std::optional<QUuid> party_id {};
    std::optional<QString> source_type {}; // none: "manual_bank"
    std::optional<QUuid> source_id {};
};

struct CreateBankTransferCommand {
    QUuid source_bank_account_id;
    QUuid target_bank_account_id;
    QDateTime transaction_date; // zone-less (Qt::LocalTime) is read as UTC
    core::Decimal amount;
    core::Decimal fee_amount; // charged to the source
    std::optional<QString> reference_no {};
    std::optional<QString> description {};
};

// balance = opening_balance + total_inflow - total_outflow - total_fees, summed from live rows.
struct BankAccountSummary {
    QUuid id;
    QString bank_name;
    std::optional<QString> bank_branch {};
    std::optional<QString> account_number {};
    QString iban;
    QString currency;
    core::Decimal opening_balance;
    core::Decimal total_inflow;
    core::Decimal total_outflow;
    core::Decimal total_fees;
    core::Decimal balance;
    bool is_active = true;

    // "B · S · ****1234"; without a branch "B · ****1234".
    QString display_name() const;
    // "B · ****1234", as statements and transfer descriptions name the account.
    QString account_name() const { return bank_account_name(bank_name, iban); }

    friend bool operator==(const BankAccountSummary&, const BankAccountSummary&) = default;
};

struct BankTransactionRow {
    QUuid id;
    QDateTime transaction_date;
    QString transaction_type;
    std::optional<QString> reference_no {};
    std::optional<QString> description {};
    core::Decimal inflow;
    core::Decimal outflow;
    core::Decimal fee_amount;
    core::Decimal running_balance;
    QString currency;
    std::optional<QString> counter_bank_account_name {}; // the other account of a transfer

    friend bool operator==(const BankTransactionRow&, const BankTransactionRow&) = default;
};

// An account with its statement: rows by transaction_date, then by creation.
struct BankAccountDetails {
    BankAccountSummary account;
    std::vector<BankTransactionRow> transactions;

    friend bool operator==(const BankAccountDetails&, const BankAccountDetails&) = default;
};

// A movement that another area writes into an account as part of its own record. Such rows
// carry no fee. Stored as given; `source_type` / `source_id` name the owning record.
struct BankPosting {
    QUuid bank_account_id;
    QString transaction_type; // "inflow" or "outflow"
    QDateTime transaction_date;
    core::Decimal amount;
    QString currency;
    std::optional<QString> reference_no {};
    std::optional<QString> description {};
    std::optional<QUuid> party_id {};
    QString source_type;
    QUuid source_id;
};

} // namespace erp::application::bank
