/*
 * Builds the back office's commands with designated initializers, so each field is matched by name
 * and the list must keep the order in which the command struct declares its members.
 */
#include "presentation/qt/adapters/backoffice_commands.h"

namespace erp::presentation::adapters {

using namespace application::backoffice;

UpdateCompanySettingsCommand to_command(const CompanySettingsFormData& form)
{
    return { .legal_name = form.legal_name,
        .trade_name = form.trade_name,
        .tax_office = form.tax_office,
        .tax_number = form.tax_number,
        .mersis_number = form.mersis_number,
        .phone = form.phone,
        .email = form.email,
        .address = form.address,
        .logo_path = form.logo_path,
        .default_currency = form.default_currency,
        .theme = form.theme,
        .document_storage_path = form.document_storage_path };
}

CreateUserCommand to_command(const UserFormData& form)
{
    // A field added to the form reaches the back office only once it is listed here too.
    return { .username = form.username,
        .display_name = form.display_name,
        .email = form.email,
        .password = form.password,
        .role_id = form.role_id };
}

} // namespace erp::presentation::adapters
