#pragma once

#include "application/backoffice/company_settings.h"
#include "application/backoffice/user_records.h"
#include "presentation/qt/settings/settings_forms.h"

// The settings forms as the back office's commands, for the local and the central adapter
// alike: every field copied into the command field of the same name, no value changed (a
// blank text is the back office's to turn into no value).
namespace erp::presentation::adapters {

application::backoffice::UpdateCompanySettingsCommand to_command(
    const CompanySettingsFormData& form);
application::backoffice::CreateUserCommand to_command(const UserFormData& form);

} // namespace erp::presentation::adapters
