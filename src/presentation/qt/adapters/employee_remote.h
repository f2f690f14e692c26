#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/employees/employee_callables.h"

namespace erp::presentation::adapters {

// The employee page's callables in central mode: the server's employees and their actions.
EmployeePageCallables employee_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
