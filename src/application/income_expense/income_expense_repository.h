#pragma once

#include "application/income_expense/income_expense_records.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::income_expense {

// Storage of income and expense categories and entries. Every operation takes the company
// first and the writing ones the acting user next; reads see live rows of that company only.
// Editing, deleting and reimbursing also keep the entry's linked cash, bank and card movements
// in line. Works inside its caller's unit of work: it writes and flushes, never commits.
class IncomeExpenseRepository {
public:
    virtual ~IncomeExpenseRepository() = default;

    virtual bool category_code_exists(const QUuid& company_id, const QString& code) = 0;
    // By type ("expense" before "income"), then name.
    virtual std::vector<IncomeExpenseCategorySummary> list_categories(const QUuid& company_id) = 0;
    virtual std::optional<IncomeExpenseCategorySummary> get_category(
        const QUuid& company_id, const QUuid& category_id)
        = 0;
    virtual IncomeExpenseCategorySummary add_category(const QUuid& company_id, const QUuid& user_id,
        const CreateIncomeExpenseCategoryCommand& command)
        = 0;
    // Newest entry date first, then newest written first.
    virtual std::vector<IncomeExpenseEntrySummary> list_entries(const QUuid& company_id) = 0;
    // Per (paid_by_name, currency) the sum of what the live personal and payable expenses named
    // by a person still owe (personal_outstanding() above zero and a payer's name that is not
    // empty); in no particular order. The one rule of an open personal debt: the overview, the
    // payments centre and the dashboard's and report's payables all count these rows.
    virtual std::vector<PersonalPayableTotal> list_personal_payables(const QUuid& company_id) = 0;
    virtual std::optional<IncomeExpenseEntrySummary> get_entry(
        const QUuid& company_id, const QUuid& entry_id)
        = 0;
    // Returns the new entry's id; `currency` is the currency the service settled.
    virtual QUuid add_entry(const QUuid& company_id, const QUuid& user_id,
        const CreateIncomeExpenseEntryCommand& command, const QString& currency)
        = 0;
    // Rewrites the entry and brings its own linked movement in line with its channel.
    virtual void update_entry(const QUuid& company_id, const QUuid& user_id,
        const UpdateIncomeExpenseEntryCommand& command, const QString& currency)
        = 0;
    // Soft-deletes the entry with its own movement and its reimbursements' movements.
    virtual void delete_entry(const QUuid& company_id, const QUuid& user_id, const QUuid& entry_id)
        = 0;
    // Raises the reimbursed amount and writes the reimbursement's movement.
    virtual void reimburse_personal_expense(const QUuid& company_id, const QUuid& user_id,
        const ReimbursePersonalExpenseCommand& command, const QString& currency)
        = 0;
    // Locks the live entry row to the end of the unit of work, so that its stored amounts stay
    // what the checks read.
    virtual void lock_entry(const QUuid& company_id, const QUuid& entry_id) = 0;
    // Serialises the creation of the category `code` (a default one, a job collection's) to
    // the end of the unit of work: take it, then look again for what another desktop made.
    virtual void lock_category_code(const QUuid& company_id, const QString& code) = 0;
};

} // namespace erp::application::income_expense
