#pragma once

#include "application/income_expense/income_expense_repository.h"

#include <QUuid>
#include <optional>
#include <string_view>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::repositories {

// The rows of an open personal debt, as a condition on income_expense_entries `e`: a live
// expense paid from a person's pocket or still payable, not yet paid back in full, with the
// payer's name. What the payments centre's debts sum, and the dashboard's and report's
// payables add; ix_income_expense_personal_payables holds these rows alone.
inline constexpr std::string_view kOpenPersonalDebt
    = "e.is_deleted = false AND e.entry_type = 'expense'"
      " AND e.payment_channel IN ('payable', 'personal') AND e.amount > e.reimbursed_amount"
      " AND e.paid_by_name <> ''";

// Income and expense categories and entries over income_expense_categories and
// income_expense_entries, on one session given at construction. An entry's own movement and its
// reimbursements' movements are kept through the cash, bank and card ledgers on the same
// session, found again by their link (`source_type` + the entry's id). Checks no rule: the
// service has made every check before calling it.
class SqlIncomeExpenseRepository final
    : public application::income_expense::IncomeExpenseRepository {
public:
    explicit SqlIncomeExpenseRepository(database::Session& session);

    bool category_code_exists(const QUuid& company_id, const QString& code) override;
    std::vector<application::income_expense::IncomeExpenseCategorySummary> list_categories(
        const QUuid& company_id) override;
    std::optional<application::income_expense::IncomeExpenseCategorySummary> get_category(
        const QUuid& company_id, const QUuid& category_id) override;
    application::income_expense::IncomeExpenseCategorySummary add_category(const QUuid& company_id,
        const QUuid& user_id,
        const application::income_expense::CreateIncomeExpenseCategoryCommand& command) override;
    std::vector<application::income_expense::IncomeExpenseEntrySummary> list_entries(
        const QUuid& company_id) override;
    std::vector<application::income_expense::PersonalPayableTotal> list_personal_payables(
        const QUuid& company_id) override;
    std::optional<application::income_expense::IncomeExpenseEntrySummary> get_entry(
        const QUuid& company_id, const QUuid& entry_id) override;
    QUuid add_entry(const QUuid& company_id, const QUuid& user_id,
        const application::income_expense::CreateIncomeExpenseEntryCommand& command,
        const QString& currency) override;
    void update_entry(const QUuid& company_id, const QUuid& user_id,
        const application::income_expense::UpdateIncomeExpenseEntryCommand& command,
        const QString& currency) override;
    void delete_entry(
        const QUuid& company_id, const QUuid& user_id, const QUuid& entry_id) override;
    void reimburse_personal_expense(const QUuid& company_id, const QUuid& user_id,
        const application::income_expense::ReimbursePersonalExpenseCommand& command,
        const QString& currency) override;
    void lock_entry(const QUuid& company_id, const QUuid& entry_id) override;
    void lock_category_code(const QUuid& company_id, const QString& code) override;

private:
    database::Session& session_;
};

} // namespace erp::infrastructure::repositories
