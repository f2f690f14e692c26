/*
 * Translates the income and expense forms into the commands that the local and remote tables send.
 * The overloads share one name and are chosen by argument types: an entry form alone gives a
 * create command, and the same form with an entry id gives an update command. Nothing is checked
 * or looked up here.
 */
#include "presentation/qt/adapters/income_expense_commands.h"

namespace erp::presentation::adapters {

using namespace application::income_expense;

CreateIncomeExpenseCategoryCommand to_command(const IncomeExpenseCategoryFormData& form)
{
    return { .code = form.code, .name = form.name, .category_type = form.category_type };
}

CreateIncomeExpenseEntryCommand to_command(const IncomeExpenseEntryFormData& form)
{
    // The cash, bank and card ids are all passed on, whatever the payment channel says; no choice
    // between them is made here.
    return { .entry_type = form.entry_type,
        .category_id = form.category_id,
        .cash_account_id = form.cash_account_id,
        .entry_date = form.entry_date,
        .amount = form.amount,
        .document_no = form.document_no,
        .description = form.description,
        .payment_channel = form.payment_channel,
        .currency = form.currency,
        .paid_by_name = form.paid_by_name,
        .bank_account_id = form.bank_account_id,
        .credit_card_id = form.credit_card_id };
}

UpdateIncomeExpenseEntryCommand to_command(
    const QUuid& entry_id, const IncomeExpenseEntryFormData& form)
{
    // Apart from the entry id, this is the same field list as in the create command. A new form
    // field has to be added to both, or an edit would send its default instead of the entered
    // value.
    return { .entry_id = entry_id,
        .entry_type = form.entry_type,
        .category_id = form.category_id,
        .cash_account_id = form.cash_account_id,
        .entry_date = form.entry_date,
        .amount = form.amount,
        .document_no = form.document_no,
        .description = form.description,
        .payment_channel = form.payment_channel,
        .currency = form.currency,
        .paid_by_name = form.paid_by_name,
        .bank_account_id = form.bank_account_id,
        .credit_card_id = form.credit_card_id };
}

ReimbursePersonalExpenseCommand to_command(
    const QUuid& entry_id, const PersonalExpenseReimbursementFormData& form)
{
    // The entry id names the expense being paid back; the amount is taken from the form, not from
    // that entry.
    return { .entry_id = entry_id,
        .cash_account_id = form.cash_account_id,
        .reimbursement_date = form.reimbursement_date,
        .amount = form.amount,
        .notes = form.notes,
        .bank_account_id = form.bank_account_id,
        .credit_card_id = form.credit_card_id };
}

} // namespace erp::presentation::adapters
