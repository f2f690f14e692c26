#pragma once

#include "application/backoffice/employee_records.h"

#include <QDate>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::backoffice {

// Employees and their actions. Employees are never deleted; action rows are only added.
class EmployeeRepository {
public:
    virtual ~EmployeeRepository() = default;

    // Terminated ones included, by employee number.
    virtual std::vector<EmployeeSummary> list_employees(const QUuid& company_id) = 0;
    virtual EmployeeSummary create_employee(
        const QUuid& company_id, const QUuid& user_id, const CreateEmployeeCommand& command)
        = 0;
    virtual std::optional<EmployeeDetails> get_employee(
        const QUuid& company_id, const QUuid& employee_id)
        = 0;
    // Inserts the row of the action's kind; no value when there is no such live employee.
    virtual std::optional<EmployeeDetails> add_employee_action(
        const QUuid& company_id, const QUuid& user_id, const EmployeeActionCommand& command)
        = 0;
    virtual std::optional<EmployeeDetails> terminate_employee(const QUuid& company_id,
        const QUuid& user_id, const QUuid& employee_id, const QDate& termination_date)
        = 0;

protected:
    EmployeeRepository() = default;
    EmployeeRepository(const EmployeeRepository&) = default;
    EmployeeRepository& operator=(const EmployeeRepository&) = default;
};

} // namespace erp::application::backoffice
