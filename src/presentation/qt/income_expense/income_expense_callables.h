#pragma once

#include "application/bank/bank_records.h"
#include "application/cash/cash_records.h"
#include "application/credit_cards/credit_card_records.h"
#include "application/income_expense/income_expense_records.h"
#include "presentation/qt/income_expense/income_expense_forms.h"

#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the income and expense page calls, in local and central mode alike
// (adapters/income_expense_local.*, adapters/income_expense_remote.*); no widget here, so
// adapters include only this and the forms. The entry writes answer the overview after the
// write, which the page shows as it is, without reading it again.
struct IncomeExpensePageCallables {
    using IncomeExpenseOverview = application::income_expense::IncomeExpenseOverview;
    using IncomeExpenseCategorySummary = application::income_expense::IncomeExpenseCategorySummary;
    using CashAccountSummary = application::cash::CashAccountSummary;
    using BankAccountSummary = application::bank::BankAccountSummary;
    using CreditCardSummary = application::credit_cards::CreditCardSummary;

    std::function<IncomeExpenseOverview()> get_overview;
    // Writes the missing default categories first (local mode).
    std::function<std::vector<IncomeExpenseCategorySummary>()> list_categories;
    // Every box, account and card that is not deleted, passive ones included; the page keeps
    // the active ones.
    std::function<std::vector<CashAccountSummary>()> list_cash_accounts;
    std::function<std::vector<BankAccountSummary>()> list_bank_accounts;
    std::function<std::vector<CreditCardSummary>()> list_credit_cards;
    std::function<IncomeExpenseCategorySummary(const IncomeExpenseCategoryFormData&)>
        create_category;
    std::function<IncomeExpenseOverview(const IncomeExpenseEntryFormData&)> create_entry;
    std::function<IncomeExpenseOverview(const QUuid&, const IncomeExpenseEntryFormData&)>
        update_entry;
    // Removes the entry with its cash, bank and card rows, reimbursements included.
    std::function<IncomeExpenseOverview(const QUuid&)> delete_entry;
    std::function<IncomeExpenseOverview(const QUuid&, const PersonalExpenseReimbursementFormData&)>
        reimburse_personal_expense;
};

} // namespace erp::presentation
