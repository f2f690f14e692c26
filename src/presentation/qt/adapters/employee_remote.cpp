/*
 * Connects the employee page to the central server, one client method per entry. The page's
 * commands, ids and dates are forwarded as they come, and no text for duplicate keys is attached
 * here, unlike in the local table.
 */
#include "presentation/qt/adapters/employee_remote.h"

namespace erp::presentation::adapters {

using application::backoffice::CreateEmployeeCommand;
using application::backoffice::EmployeeActionCommand;
using infrastructure::api::ErpApiClient;

EmployeePageCallables employee_remote_callables(const RemoteAdapter& api)
{
    // The adapter is copied into the lambdas, so they do not depend on the caller's reference.
    return {
        .list_employees = [api] { return api.read(&ErpApiClient::list_employees); },
        .create_employee = [api](const CreateEmployeeCommand& command) {
            return api.write(&ErpApiClient::create_employee, command); },
        .get_employee = [api](const QUuid& id) {
            return api.read(&ErpApiClient::employee_details, id); },
        .add_action = [api](const EmployeeActionCommand& command) {
            return api.write(&ErpApiClient::add_employee_action, command); },
        .terminate_employee = [api](const QUuid& id, const QDate& date) {
            return api.write(&ErpApiClient::terminate_employee, id, date); },
    };
}

} // namespace erp::presentation::adapters
