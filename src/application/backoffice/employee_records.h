#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::backoffice {

// The five kinds of personnel action, each stored in a table of its own.
inline constexpr const char* kEmployeeActionTypes[]
    = { "bonus", "leave", "advance", "payroll", "overtime" };

// The refusal of a card without its number or names; the card dialog checks the same before it
// closes.
inline constexpr const char* kEmployeeNamesRequired = "Personel no, ad ve soyad zorunludur.";

struct EmployeeSummary {
    QUuid id;
    QString employee_no;
    QString first_name;
    QString last_name;
    std::optional<QString> title;
    std::optional<QString> department;
    QDate hire_date;
    std::optional<QDate> termination_date; // empty while employed
    core::Decimal salary;
    std::optional<QString> iban;

    QString full_name() const { return (first_name + QLatin1Char(' ') + last_name).trimmed(); }

    friend bool operator==(const EmployeeSummary&, const EmployeeSummary&) = default;
};

struct CreateEmployeeCommand {
    QString employee_no;
    QString first_name;
    QString last_name;
    std::optional<QString> national_id;
    std::optional<QString> title;
    std::optional<QString> department;
    QDate hire_date;
    core::Decimal salary;
    std::optional<QString> iban;
};

struct EmployeeActionCommand {
    QUuid employee_id;
    QString action_type;
    QDate action_date;
    core::Decimal amount {}; // money; the hours of an overtime; unused for a leave
    std::optional<QDate> end_date {};
    std::optional<QString> text {};
};

struct EmployeeActionSummary {
    QUuid id;
    QString action_type;
    QDate action_date;
    std::optional<QDate> end_date;
    core::Decimal amount;
    QString status;
    std::optional<QString> text;

    friend bool operator==(const EmployeeActionSummary&, const EmployeeActionSummary&) = default;
};

// An employee with the merged history of the five kinds: newest date first, and on one date
// payroll, overtime, leave, bonus, advance.
struct EmployeeDetails {
    EmployeeSummary employee;
    std::vector<EmployeeActionSummary> actions;

    friend bool operator==(const EmployeeDetails&, const EmployeeDetails&) = default;
};

} // namespace erp::application::backoffice
