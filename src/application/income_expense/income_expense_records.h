/*
 * Holds the plain values that pass between the callers, the service and the storage of income and
 * expenses. Commands go in as typed; the service returns cleaned copies of them to the storage,
 * and summaries come back out. Types, channels and sources travel as lower-case text, compared
 * exactly, so the constants here are the one spelling to use. Which account id of an entry counts
 * is decided by its payment channel.
 */
#pragma once

#include "core/decimal.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::income_expense {

// Entry types, which are also the category types.
inline constexpr const char* kIncome = "income";
inline constexpr const char* kExpense = "expense";

// Payment channels an entry may name.
inline constexpr const char* kChannelCash = "cash";
inline constexpr const char* kChannelBank = "bank";
// Accepted for expenses only; the service refuses an income on a card.
inline constexpr const char* kChannelCreditCard = "credit_card";
// Moves no account and keeps no payer's name.
inline constexpr const char* kChannelBarter = "barter";
// This and the next are debts, for expenses only: they need a payer's name, move no account when
// entered, and are paid off by reimbursements.
inline constexpr const char* kChannelPayable = "payable";
inline constexpr const char* kChannelPersonal = "personal";
inline constexpr const char* kPaymentChannels[]
    = { "cash", "bank", "credit_card", "barter", "payable", "personal" };

// Currencies of an entry that names no cash box, bank account or card.
inline constexpr const char* kEntryCurrencies[] = { "EUR", "TRY", "USD" };

// Ledger links: entries made here, and the movements posted for them.
inline constexpr const char* kManualEntrySource = "manual";
// Chosen by the entry's type; the movement's source_id is then the entry's id.
inline constexpr const char* kIncomeMovementSource = "income_expense_income";
inline constexpr const char* kExpenseMovementSource = "income_expense_expense";
inline constexpr const char* kReimbursementSource = "income_expense_reimbursement";

// Code and name are read as UTF-8, which the Turkish letters in the names need.
struct DefaultCategory {
    const char* code;
    const char* name;
    const char* category_type;
};
// Ensured in this order whenever the categories are listed.
inline constexpr DefaultCategory kDefaultCategories[] = {
    { "DIGER-GELIR", "Diğer Gelirler", kIncome },
    { "FAIZ-GELIR", "Faiz Gelirleri", kIncome },
    { "KIRA-GELIR", "Kira Gelirleri", kIncome },
    { "OFIS-GIDER", "Ofis Giderleri", kExpense },
    { "KIRA-GIDER", "Kira Giderleri", kExpense },
    { "ULASIM", "Ulaşım Giderleri", kExpense },
    { "YEMEK", "Yemek Giderleri", kExpense },
    { "REKLAM", "Reklam ve Pazarlama", kExpense },
    { "VERGI", "Vergi ve Harçlar", kExpense },
    { "DIGER-GIDER", "Diğer Giderler", kExpense },
};

struct CreateIncomeExpenseCategoryCommand {
    QString code;
    QString name;
    QString category_type;
};

// The service keeps just the account id that fits payment_channel and clears the others. For cash,
// bank and card the account's own currency replaces the one given here.
struct CreateIncomeExpenseEntryCommand {
    QString entry_type;
    QUuid category_id;
    std::optional<QUuid> cash_account_id;
    QDateTime entry_date; // zone-less (Qt::LocalTime) is read as UTC
    core::Decimal amount;
    std::optional<QString> document_no;
    std::optional<QString> description;
    QString payment_channel = QString::fromLatin1(kChannelCash);
    QString currency = QStringLiteral("TRY");
    std::optional<QString> paid_by_name {};
    std::optional<QUuid> bank_account_id {};
    std::optional<QUuid> credit_card_id {};
};

// Also the form in which new entries are checked, then with a null entry_id.
struct UpdateIncomeExpenseEntryCommand {
    QUuid entry_id;
    QString entry_type;
    QUuid category_id;
    std::optional<QUuid> cash_account_id;
    QDateTime entry_date;
    core::Decimal amount;
    std::optional<QString> document_no;
    std::optional<QString> description;
    QString payment_channel;
    QString currency;
    std::optional<QString> paid_by_name;
    std::optional<QUuid> bank_account_id {};
    std::optional<QUuid> credit_card_id {};
};

// Exactly one of the three account ids must be set, and that account must have the currency of the
// expense.
struct ReimbursePersonalExpenseCommand {
    QUuid entry_id;
    std::optional<QUuid> cash_account_id;
    QDateTime reimbursement_date; // zone-less (Qt::LocalTime) is read as UTC
    core::Decimal amount;
    std::optional<QString> notes {};
    std::optional<QUuid> bank_account_id {};
    std::optional<QUuid> credit_card_id {};
};

struct IncomeExpenseCategorySummary {
    QUuid id;
    QString code;
    QString name;
    QString category_type;

    friend bool operator==(const IncomeExpenseCategorySummary&, const IncomeExpenseCategorySummary&)
        = default;
};

struct IncomeExpenseEntrySummary {
    QUuid id;
    QDateTime entry_date;
    QString entry_type;
    QUuid category_id;
    QString category_code;
    QString category_name;
    std::optional<QUuid> cash_account_id;
    std::optional<QString> cash_account_code;
    std::optional<QString> cash_account_name;
    std::optional<QString> document_no;
    std::optional<QString> description;
    core::Decimal amount;
    QString currency;
    QString payment_channel;
    std::optional<QString> paid_by_name;
    // Raised by reimbursements; subtracted from amount to get the open debt.
    core::Decimal reimbursed_amount;
    std::optional<QString> source_type;
    std::optional<QUuid> bank_account_id {};
    std::optional<QString> bank_account_name {};
    std::optional<QUuid> credit_card_id {};
    std::optional<QString> credit_card_name {};

    // Entries of other areas (job collections) are read-only here.
    bool is_editable() const
    {
        // A missing, empty or "manual" source counts as made here; any other value makes the
        // service refuse to update or delete the entry.
        return !source_type || source_type->isEmpty()
            || *source_type == QLatin1String(kManualEntrySource);
    }
    // What is still owed for a personal or payable expense; 0.00 for every other entry.
    core::Decimal personal_outstanding() const;

    friend bool operator==(const IncomeExpenseEntrySummary&, const IncomeExpenseEntrySummary&)
        = default;
};

// Sums of one currency. Nothing is converted, so amounts of different currencies stay in separate
// rows.
struct IncomeExpenseCurrencyTotal {
    QString currency;
    core::Decimal total_income;
    core::Decimal total_expense;

    // Negative when more went out than came in: 100.00 income and 150.00 expense give -50.00.
    core::Decimal net() const { return total_income - total_expense; }

    friend bool operator==(const IncomeExpenseCurrencyTotal&, const IncomeExpenseCurrencyTotal&)
        = default;
};

// One row for each pair of name and currency, so a person owed in TRY and in EUR has two.
struct PersonalPayableTotal {
    QString paid_by_name;
    QString currency;
    core::Decimal amount;

    friend bool operator==(const PersonalPayableTotal&, const PersonalPayableTotal&) = default;
};

// Returned by the service after each change to an entry too, so a caller can redraw without
// another read.
struct IncomeExpenseOverview {
    std::vector<IncomeExpenseEntrySummary> entries; // newest entry date first
    std::vector<IncomeExpenseCurrencyTotal> totals; // by currency code
    std::vector<PersonalPayableTotal> personal_payables {}; // by name, then currency

    friend bool operator==(const IncomeExpenseOverview&, const IncomeExpenseOverview&) = default;
};

} // namespace erp::application::income_expense
