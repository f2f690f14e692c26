#pragma once

#include "application/backoffice/backoffice_lookup_repository.h"
#include "application/backoffice/company_settings_repository.h"
#include "application/backoffice/document_repository.h"
#include "application/backoffice/employee_repository.h"
#include "application/backoffice/figure_repository.h"
#include "application/backoffice/order_repository.h"
#include "application/backoffice/reminder_repository.h"
#include "application/backoffice/user_administration_repository.h"

namespace erp::application::backoffice {

// The back office's whole repository: one contract per group of operations, brought together
// here. A new group (orders, employees, documents and reminders, figures) adds its own contract
// and one base below; the groups do not see each other.
//
// Conventions of every group: the company id comes first, the acting user's id second in writing
// operations; reads are limited to that company and to rows that are not deleted; an operation
// on a record that is missing or deleted answers no value.
class BackofficeRepository : public BackofficeLookupRepository,
                             public CompanySettingsRepository,
                             public EmployeeRepository,
                             public FigureRepository,
                             public DocumentRepository,
                             public ReminderRepository,
                             public OrderRepository,
                             public UserAdministrationRepository {
public:
    ~BackofficeRepository() override = default;

protected:
    BackofficeRepository() = default;
};

} // namespace erp::application::backoffice
