/*
 * Defines the employee table and five tables that hang on it, then returns them as one list. Only
 * employees carries company_id; the others reach the company through employee_id, so a query
 * limited to one company has to join employees.
 */
#pragma once

#include "infrastructure/database/table.h"

#include <array>
#include <vector>

namespace erp::infrastructure::database::models {

// Employees with their payroll, advances, leave, overtime and bonuses.

struct EmployeeModel {
    // user_id is nullable, so an employee can exist without a user. salary defaults to 0 instead
    // of null, which means a salary that was left out reads as zero.
    static constexpr std::array columns = standard_columns<13>({ {
        { "company_id", "uuid", false },
        { "branch_id", "uuid", true },
        { "user_id", "uuid", true },
        { "employee_no", "character varying(40)", false },
        { "first_name", "character varying(100)", false },
        { "last_name", "character varying(100)", false },
        { "national_id", "character varying(11)", true },
        { "title", "character varying(120)", true },
        { "department", "character varying(120)", true },
        { "hire_date", "date", false },
        { "termination_date", "date", true },
        { "salary", "numeric(20,2)", false, "0" },
        { "iban", "character varying(34)", true },
    } });
    static constexpr TableDef table { "employees", columns };
};

// The period is two integers, so sorting needs the year first and then the month: 2024 and 12 come
// before 2025 and 1. net_salary is a stored figure with no formula behind it; changing the gross,
// overtime, bonus or deduction value leaves it as it was until it is written again.
struct PayrollModel {
    static constexpr std::array columns = standard_columns<9>({ {
        { "employee_id", "uuid", false },
        { "period_year", "integer", false },
        { "period_month", "integer", false },
        { "gross_salary", "numeric(20,2)", false, "0" },
        { "overtime_total", "numeric(20,2)", false, "0" },
        { "bonus_total", "numeric(20,2)", false, "0" },
        { "deduction_total", "numeric(20,2)", false, "0" },
        { "net_salary", "numeric(20,2)", false, "0" },
        { "status", "character varying(20)", false, "draft" },
    } });
    static constexpr TableDef table { "payrolls", columns };
};

// An advance starts as open, while leave and overtime start as pending and payrolls as draft, so
// one status filter does not fit all these tables.
struct EmployeeAdvanceModel {
    static constexpr std::array columns = standard_columns<5>({ {
        { "employee_id", "uuid", false },
        { "advance_date", "date", false },
        { "amount", "numeric(20,2)", false },
        { "status", "character varying(20)", false, "open" },
        { "notes", "text", true },
    } });
    static constexpr TableDef table { "employee_advances", columns };
};

// Both dates are required, so a leave of one day repeats the same date. Counting both ends, the
// 10th to the 12th is 12 - 10 + 1 = 3 days.
struct EmployeeLeaveModel {
    static constexpr std::array columns = standard_columns<6>({ {
        { "employee_id", "uuid", false },
        { "leave_type", "character varying(40)", false },
        { "start_date", "date", false },
        { "end_date", "date", false },
        { "status", "character varying(20)", false, "pending" },
        { "notes", "text", true },
    } });
    static constexpr TableDef table { "employee_leaves", columns };
};

// The hours are stored unweighted beside their multiplier: 4.00 hours at the default 1.5 count as
// 6.00.
struct EmployeeOvertimeModel {
    static constexpr std::array columns = standard_columns<5>({ {
        { "employee_id", "uuid", false },
        { "work_date", "date", false },
        { "hours", "numeric(8,2)", false },
        { "multiplier", "numeric(8,2)", false, "1.5" },
        { "status", "character varying(20)", false, "pending" },
    } });
    static constexpr TableDef table { "employee_overtimes", columns };
};

// A bonus has no status column, so nothing in its row separates a planned one from a paid one.
struct EmployeeBonusModel {
    static constexpr std::array columns = standard_columns<5>({ {
        { "employee_id", "uuid", false },
        { "bonus_date", "date", false },
        { "bonus_type", "character varying(40)", false },
        { "amount", "numeric(20,2)", false },
        { "notes", "text", true },
    } });
    static constexpr TableDef table { "employee_bonuses", columns };
};

inline std::vector<TableDef> hr_tables()
{
    // employees comes first because the other five tables refer to it.
    return {
        EmployeeModel::table,
        PayrollModel::table,
        EmployeeAdvanceModel::table,
        EmployeeLeaveModel::table,
        EmployeeOvertimeModel::table,
        EmployeeBonusModel::table,
    };
}

} // namespace erp::infrastructure::database::models
