#pragma once

#include "core/decimal.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace erp::presentation {

// What the income and expense dialogs hand back; the adapters copy them into the area's
// commands field by field (adapters/income_expense_commands.*). The dialogs check nothing:
// every rule is the area's.

// A new category: the code trimmed (the area upper-cases it), the name trimmed.
struct IncomeExpenseCategoryFormData {
    QString code;
    QString name;
    QString category_type; // "income" or "expense"

    friend bool operator==(
        const IncomeExpenseCategoryFormData&, const IncomeExpenseCategoryFormData&)
        = default;
};

// A new or edited entry. Only the account of the chosen channel is named, and a person only
// for "personal" and "payable". The date-time is zone-less (read as UTC) when the user chose
// it, and the entry's stored instant when an edit left it untouched.
struct IncomeExpenseEntryFormData {
    QString entry_type; // "income" or "expense"
    QUuid category_id;
    std::optional<QUuid> cash_account_id {};
    std::optional<QUuid> bank_account_id {};
    std::optional<QUuid> credit_card_id {};
    QDateTime entry_date;
    core::Decimal amount;
    std::optional<QString> document_no {};
    std::optional<QString> description {};
    QString payment_channel;
    QString currency; // the list's choice; an account's own currency wins in the area
    std::optional<QString> paid_by_name {};

    friend bool operator==(const IncomeExpenseEntryFormData&, const IncomeExpenseEntryFormData&)
        = default;
};

// A payment, in full or in part, of what a person or supplier is still owed for an expense:
// exactly the source chosen is named (none when its list was empty).
struct PersonalExpenseReimbursementFormData {
    std::optional<QUuid> cash_account_id {};
    std::optional<QUuid> bank_account_id {};
    std::optional<QUuid> credit_card_id {};
    QDateTime reimbursement_date; // zone-less, read as UTC
    core::Decimal amount;
    std::optional<QString> notes {};

    friend bool operator==(
        const PersonalExpenseReimbursementFormData&, const PersonalExpenseReimbursementFormData&)
        = default;
};

} // namespace erp::presentation
