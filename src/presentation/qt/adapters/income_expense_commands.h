#pragma once

#include "application/income_expense/income_expense_records.h"
#include "presentation/qt/income_expense/income_expense_forms.h"

#include <QUuid>

// The income and expense forms as the area's commands, for the local and the central adapter
// alike: every field copied into the command field of the same name, no value changed.
namespace erp::presentation::adapters {

application::income_expense::CreateIncomeExpenseCategoryCommand to_command(
    const IncomeExpenseCategoryFormData& form);
application::income_expense::CreateIncomeExpenseEntryCommand to_command(
    const IncomeExpenseEntryFormData& form);
application::income_expense::UpdateIncomeExpenseEntryCommand to_command(
    const QUuid& entry_id, const IncomeExpenseEntryFormData& form);
application::income_expense::ReimbursePersonalExpenseCommand to_command(
    const QUuid& entry_id, const PersonalExpenseReimbursementFormData& form);

} // namespace erp::presentation::adapters
