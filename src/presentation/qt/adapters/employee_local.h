#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/employees/employee_callables.h"

namespace erp::presentation::adapters {

// The employee page's callables in local mode: the back office's employees and their actions
// over the local database.
EmployeePageCallables employee_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
