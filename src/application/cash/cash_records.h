#pragma once

#include "core/decimal.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::cash {

// Currencies a cash box may hold; "XAU" is gold, counted in grams.
inline constexpr const char* kCashCurrencies[] = { "EUR", "TRY", "USD", "XAU" };

// `transaction_type` of cash_transactions rows. In and out count for the balance; a row of any
// other type counts as neither. Callers may only ask for inflow and outflow.
inline constexpr const char* kInflow = "inflow";
inline constexpr const char* kOutflow = "outflow";
inline constexpr const char* kTransferIn = "transfer_in";
inline constexpr const char* kTransferOut = "transfer_out";

// Ledger links written by this area (`source_type`).
inline constexpr const char* kManualCashSource = "manual_cash";
inline constexpr const char* kCashTransferSource = "cash_transfer";

struct CreateCashAccountCommand {
    QString code;
    QString name;
    QString currency;
    core::Decimal opening_balance;
    bool is_active = true;
};

struct CreateCashTransactionCommand {
    QUuid cash_account_id;
    QString transaction_type;
    QDateTime transaction_date; // zone-less (Qt::LocalTime) is read as UTC
    core::Decimal amount;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
    std::optional<QUuid> party_id {};
    std::optional<QString> source_type {}; // none: "manual_cash"
    std::optional<QUuid> source_id {};
};

struct CreateCashTransferCommand {
    QUuid source_cash_account_id;
    QUuid target_cash_account_id;
    QDateTime transaction_date; // zone-less (Qt::LocalTime) is read as UTC
    core::Decimal amount;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
};

// balance = opening_balance + total_inflow - total_outflow, summed from the live rows.
struct CashAccountSummary {
    QUuid id;
    QString code;
    QString name;
    QString currency;
    core::Decimal opening_balance;
    core::Decimal total_inflow;
    core::Decimal total_outflow;
    core::Decimal balance;
    bool is_active = true;

    friend bool operator==(const CashAccountSummary&, const CashAccountSummary&) = default;
};

// One statement line; exactly one of inflow and outflow is non-zero for a counted row.
struct CashTransactionRow {
    QUuid id;
    QDateTime transaction_date;
    QString transaction_type;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
    core::Decimal inflow;
    core::Decimal outflow;
    core::Decimal running_balance;
    QString currency;
    std::optional<QString> counter_cash_account_name {}; // the other box of a transfer

    friend bool operator==(const CashTransactionRow&, const CashTransactionRow&) = default;
};

// A box with its statement: rows by transaction_date, then by creation.
struct CashAccountDetails {
    CashAccountSummary account;
    std::vector<CashTransactionRow> transactions;

    friend bool operator==(const CashAccountDetails&, const CashAccountDetails&) = default;
};

// A movement that another area writes into a box as part of its own record (a collection, an
// income or expense entry, a reimbursement). It is stored as given: the writer has made its
// checks, and `source_type` / `source_id` name the record that owns the row.
struct CashPosting {
    QUuid cash_account_id;
    QString transaction_type; // "inflow" or "outflow"
    QDateTime transaction_date;
    core::Decimal amount;
    QString currency;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
    std::optional<QUuid> party_id {};
    QString source_type;
    QUuid source_id;
};

} // namespace erp::application::cash
