// Employees and their actions: cards, the five action tables and the merged history.
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/hr.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/row_numbers.h"

#include <string_view>

namespace erp::infrastructure::repositories {

using application::backoffice::CreateEmployeeCommand;
using application::backoffice::EmployeeActionCommand;
using application::backoffice::EmployeeActionSummary;
using application::backoffice::EmployeeDetails;
using application::backoffice::EmployeeSummary;
using database::SqlRow;
namespace models = database::models;

namespace {

// Ends inside the WHERE clause so that callers can add to it: list_employees appends an ORDER BY,
// get_employee a further condition with $2. What is appended must start with a space.
constexpr std::string_view kSelectEmployees
    = "SELECT id, employee_no, first_name, last_name, title, department, hire_date,"
      " termination_date, salary, iban FROM employees"
      " WHERE company_id = $1 AND is_deleted = false";

// The five action tables merged in one pass: newest date first, then by type descending
// (payroll, overtime, leave, bonus, advance); equal rows keep the tables' order, then creation.
constexpr std::string_view kSelectHistory = R"sql(
SELECT id, action_type, action_date, end_date, amount, status, text FROM (
    SELECT a.id, 'advance' AS action_type, a.advance_date AS action_date, NULL::date AS end_date,
           a.amount, a.status, a.notes AS text, 1 AS source, a.created_at
    FROM employee_advances a WHERE a.employee_id = $1 AND a.is_deleted = false
    UNION ALL
    SELECT l.id, 'leave', l.start_date, l.end_date, 0, l.status,
           btrim(l.leave_type || ': ' || COALESCE(l.notes, '')), 2, l.created_at
    FROM employee_leaves l WHERE l.employee_id = $1 AND l.is_deleted = false
    UNION ALL
    SELECT b.id, 'bonus', b.bonus_date, NULL, b.amount, 'recorded',
           btrim(b.bonus_type || ': ' || COALESCE(b.notes, '')), 3, b.created_at
    FROM employee_bonuses b WHERE b.employee_id = $1 AND b.is_deleted = false
    UNION ALL
    SELECT o.id, 'overtime', o.work_date, NULL, o.hours, o.status,
           'Çarpan: ' || to_char(o.multiplier, 'FM999990.00'), 4, o.created_at
    FROM employee_overtimes o WHERE o.employee_id = $1 AND o.is_deleted = false
    UNION ALL
    SELECT p.id, 'payroll', make_date(p.period_year, p.period_month, 1), NULL, p.net_salary,
           p.status, 'Bordro', 5, p.created_at
    FROM payrolls p WHERE p.employee_id = $1 AND p.is_deleted = false
) history
ORDER BY action_date DESC, action_type DESC, source, created_at, id
)sql";

// Used for the list and for a single card, so both need the columns of kSelectEmployees. Title,
// department, termination date and IBAN may be NULL and then stay empty in the summary.
EmployeeSummary employee_from(const SqlRow& row)
{
    return EmployeeSummary {
        .id = row.get<QUuid>("id"),
        .employee_no = row.get<QString>("employee_no"),
        .first_name = row.get<QString>("first_name"),
        .last_name = row.get<QString>("last_name"),
        .title = row.get<std::optional<QString>>("title"),
        .department = row.get<std::optional<QString>>("department"),
        .hire_date = row.get<QDate>("hire_date"),
        .termination_date = row.get<std::optional<QDate>>("termination_date"),
        .salary = money_at(row, "salary"),
        .iban = row.get<std::optional<QString>>("iban"),
    };
}

std::optional<QString> text_or_none(const std::optional<QString>& text)
{
    // Missing and empty text both become nullopt, so an advance with blank notes shows no text.
    // Leaves and bonuses keep at least their type: 'annual' without notes is trimmed from 'annual:
    // ' to 'annual:'.
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

std::vector<EmployeeSummary> SqlBackofficeRepository::list_employees(const QUuid& company_id)
{
    // Employees with a termination date stay in the list, since only is_deleted is tested. The id
    // settles equal employee numbers.
    return session_
        .exec(std::string(kSelectEmployees) + " ORDER BY employee_no, id", { company_id })
        .records(employee_from);
}

EmployeeSummary SqlBackofficeRepository::create_employee(
    const QUuid& company_id, const QUuid& user_id, const CreateEmployeeCommand& command)
{
    // Branch, user and termination date are written as NULL; the command's fields fill the other
    // columns.
    const QUuid id = database::Base<models::EmployeeModel>::insert(session_,
        {
            { "company_id", company_id },
            { "branch_id", std::nullopt },
            { "user_id", std::nullopt },
            { "employee_no", command.employee_no },
            { "first_name", command.first_name },
            { "last_name", command.last_name },
            { "national_id", command.national_id },
            { "title", command.title },
            { "department", command.department },
            { "hire_date", command.hire_date },
            { "termination_date", std::nullopt },
            { "salary", command.salary },
            { "iban", command.iban },
        },
        user_id);
    // Built from the command and the new id without a second query, so the values come back as
    // they were given, not as the database stored them.
    return EmployeeSummary {
        .id = id,
        .employee_no = command.employee_no,
        .first_name = command.first_name,
        .last_name = command.last_name,
        .title = command.title,
        .department = command.department,
        .hire_date = command.hire_date,
        .termination_date = std::nullopt,
        .salary = command.salary,
        .iban = command.iban,
    };
}

std::optional<EmployeeDetails> SqlBackofficeRepository::get_employee(
    const QUuid& company_id, const QUuid& employee_id)
{
    // The company is checked in this query only. The history query filters by employee id alone,
    // so it must not run for an employee that was not found here.
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kSelectEmployees) + " AND id = $2", { company_id, employee_id });
    if (!row) {
        return std::nullopt;
    }
    EmployeeDetails details { .employee = employee_from(*row), .actions = {} };
    // The rows arrive already merged and sorted by kSelectHistory, and are appended in that order.
    for (const SqlRow& action : session_.exec(kSelectHistory, { employee_id })) {
        const QString type = action.get<QString>("action_type");
        // The amount column holds hours for overtime and money for the other types, so the type
        // decides which conversion is applied below. Leave rows carry a plain 0.
        const auto amount = action.get<std::optional<core::Decimal>>("amount");
        details.actions.push_back(EmployeeActionSummary {
            .id = action.get<QUuid>("id"),
            .action_type = type,
            .action_date = action.get<QDate>("action_date"),
            .end_date = action.get<std::optional<QDate>>("end_date"),
            .amount = type == QLatin1String("overtime") ? _qty(amount) : _money(amount),
            .status = action.get<QString>("status"),
            .text = text_or_none(action.get<std::optional<QString>>("text")),
        });
    }
    return details;
}

std::optional<EmployeeDetails> SqlBackofficeRepository::add_employee_action(
    const QUuid& company_id, const QUuid& user_id, const EmployeeActionCommand& command)
{
    // One query does two jobs: it proves that the employee is a live one of this company before
    // anything is written, and it fetches the salary that the payroll branch needs.
    const std::optional<SqlRow> employee = session_.exec_optional(
        "SELECT salary FROM employees WHERE company_id = $1 AND id = $2 AND is_deleted = false",
        { company_id, command.employee_id });
    if (!employee) {
        return std::nullopt;
    }
    // The type picks one of the five tables. A type that matches no branch writes nothing, and the
    // employee comes back as before.
    const QString& type = command.action_type;
    const QUuid& employee_id = command.employee_id;
    if (type == QLatin1String("advance")) {
        // An advance starts as 'open', while leave, overtime and payroll rows are written as
        // 'approved' at once.
        database::Base<models::EmployeeAdvanceModel>::insert(session_,
            { { "employee_id", employee_id }, { "advance_date", command.action_date },
                { "amount", command.amount }, { "status", QStringLiteral("open") },
                { "notes", command.text } },
            user_id);
    } else if (type == QLatin1String("leave")) {
        // The command's single text fills both leave_type and notes. Without a text the type is
        // 'annual' and the notes stay NULL. Only a missing text takes the default; an empty one is
        // stored as it is.
        database::Base<models::EmployeeLeaveModel>::insert(session_,
            { { "employee_id", employee_id },
                { "leave_type", command.text.value_or(QStringLiteral("annual")) },
                { "start_date", command.action_date }, { "end_date", command.end_date },
                { "status", QStringLiteral("approved") }, { "notes", command.text } },
            user_id);
    } else if (type == QLatin1String("bonus")) {
        // The text again serves as type and notes, with 'bonus' as the default. No status is
        // written here: the history query supplies the constant 'recorded' for these rows.
        database::Base<models::EmployeeBonusModel>::insert(session_,
            { { "employee_id", employee_id }, { "bonus_date", command.action_date },
                { "bonus_type", command.text.value_or(QStringLiteral("bonus")) },
                { "amount", command.amount }, { "notes", command.text } },
            user_id);
    } else if (type == QLatin1String("overtime")) {
        // The command's amount means hours here. The multiplier is fixed and parsed from text, so
        // it stays an exact decimal; the history shows it as 'Çarpan: 1.50'. The command's text is
        // not stored for overtime.
        database::Base<models::EmployeeOvertimeModel>::insert(session_,
            { { "employee_id", employee_id }, { "work_date", command.action_date },
                { "hours", command.amount }, { "multiplier", core::Decimal::parse("1.5") },
                { "status", QStringLiteral("approved") } },
            user_id);
    } else if (type == QLatin1String("payroll")) {
        // For payroll the command's amount is the net pay and the current salary is the gross. The
        // deduction is the difference, never below zero: a salary of 50000 with 42000 paid gives
        // 8000, and with 55000 paid gives 0.
        const core::Decimal gross = money_at(*employee, "salary");
        const core::Decimal deduction
            = gross > command.amount ? gross - command.amount : _money(core::Decimal());
        // Overtime and bonus totals are written as zero; rows in the overtime and bonus tables are
        // not added up here.
        const core::Decimal zero = _money(core::Decimal());
        // Only the year and month of the action date are kept. The history rebuilds the date as
        // the first of that month, so a payroll entered for 17 March is listed under 1 March.
        database::Base<models::PayrollModel>::insert(session_,
            { { "employee_id", employee_id }, { "period_year", command.action_date.year() },
                { "period_month", command.action_date.month() }, { "gross_salary", gross },
                { "overtime_total", zero }, { "bonus_total", zero },
                { "deduction_total", deduction }, { "net_salary", command.amount },
                { "status", QStringLiteral("approved") } },
            user_id);
    }
    // Reading everything again puts the new row at its sorted place in the history instead of at
    // the end.
    return get_employee(company_id, employee_id);
}

std::optional<EmployeeDetails> SqlBackofficeRepository::terminate_employee(const QUuid& company_id,
    const QUuid& user_id, const QUuid& employee_id, const QDate& termination_date)
{
    // The count of changed rows tells whether the employee exists, so no separate lookup is
    // needed. An earlier termination date is overwritten, and the version goes up even if the date
    // is the same.
    const bool updated = session_
                             .exec("UPDATE employees SET termination_date = $3, updated_by_id = $4,"
                                   " version = version + 1"
                                   " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
                                 { company_id, employee_id, termination_date, user_id })
                             .affected_rows()
        > 0;
    // No row matched: the id is unknown, belongs to another company or is soft-deleted.
    if (!updated) {
        return std::nullopt;
    }
    return get_employee(company_id, employee_id);
}

} // namespace erp::infrastructure::repositories
