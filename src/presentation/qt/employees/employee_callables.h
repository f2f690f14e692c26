#pragma once

#include "application/backoffice/employee_records.h"

#include <QDate>
#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the employee page calls, in local and central mode alike (adapters/employee_local.*,
// adapters/employee_remote.*). The page reads its list again instead of using the answers.
struct EmployeePageCallables {
    using EmployeeSummary = application::backoffice::EmployeeSummary;
    using EmployeeDetails = application::backoffice::EmployeeDetails;
    using CreateEmployeeCommand = application::backoffice::CreateEmployeeCommand;
    using EmployeeActionCommand = application::backoffice::EmployeeActionCommand;

    // Every employee that is not deleted, terminated ones included, by employee number.
    std::function<std::vector<EmployeeSummary>()> list_employees;
    std::function<EmployeeSummary(const CreateEmployeeCommand&)> create_employee;
    std::function<EmployeeDetails(const QUuid&)> get_employee;
    std::function<EmployeeDetails(const EmployeeActionCommand&)> add_action;
    std::function<EmployeeDetails(const QUuid&, const QDate&)> terminate_employee;
};

} // namespace erp::presentation
