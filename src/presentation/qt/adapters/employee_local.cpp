/*
 * Connects the employee page to the back office service over the local database. Lists and lookups
 * use read, and ending an employment uses write. The two operations that can hit a unique key use
 * create, which also takes the text for the user and the name of the constraint it belongs to.
 */
#include "presentation/qt/adapters/employee_local.h"

#include "application/backoffice/backoffice_service.h"
#include "infrastructure/repositories/backoffice_repository.h"

namespace erp::presentation::adapters {

using application::backoffice::BackofficeService;
using application::backoffice::CreateEmployeeCommand;
using application::backoffice::EmployeeActionCommand;
using infrastructure::repositories::SqlBackofficeRepository;

namespace {

// Rules that live in storage: the unique keys uq_employees_company_id (company, employee
// number) and uq_payrolls_employee_id (one payroll per employee and month); the back office
// checks neither before it writes.
const TakenKeys kEmployeeNoTaken { QStringLiteral("Bu personel numarası daha önce kullanılmış."),
    { "uq_employees_company_id" } };
// For example, a second payroll for one employee in the same month breaks this key, while one for
// the next month does not.
const TakenKeys kPayrollTaken { QStringLiteral("Bu dönem için aynı bordro daha önce oluşturulmuş."),
    { "uq_payrolls_employee_id" } };

} // namespace

EmployeePageCallables employee_local_callables(const LocalAdapter& local)
{
    const auto office = local.over<SqlBackofficeRepository, BackofficeService>();
    return {
        .list_employees = [office] { return office.read(&BackofficeService::list_employees); },
        .create_employee = [office](const CreateEmployeeCommand& command) {
            return office.create(kEmployeeNoTaken, &BackofficeService::create_employee, command); },
        .get_employee = [office](const QUuid& id) {
            return office.read(&BackofficeService::get_employee, id); },
        .add_action = [office](const EmployeeActionCommand& command) {
            // Payrolls are stored through the general employee action, so the payroll text is
            // attached here, whatever kind of action the command holds.
            return office.create(kPayrollTaken, &BackofficeService::add_employee_action, command); },
        .terminate_employee = [office](const QUuid& id, const QDate& date) {
            return office.write(&BackofficeService::terminate_employee, id, date); },
    };
}

} // namespace erp::presentation::adapters
