/*
 * Binds the central settings page to the client: settings, roles and users are plain reads, while
 * saving settings, creating or switching a user and resetting a password pass the write check
 * first. apply_theme is the exception, handed through untouched, so it runs without the check and
 * without a request from this adapter.
 */
#include "presentation/qt/adapters/settings_remote.h"

#include "presentation/qt/adapters/backoffice_commands.h"

#include <utility>

namespace erp::presentation::adapters {

using application::backoffice::CreateUserCommand;
using application::backoffice::UpdateCompanySettingsCommand;
using infrastructure::api::ErpApiClient;

CentralSettingsPageCallables central_settings_remote_callables(
    const RemoteAdapter& api, std::function<void(const QString&)> apply_theme)
{
    return {
        .get_settings = [api] { return api.read(&ErpApiClient::company_settings); },
        .update_settings =
            [api](const UpdateCompanySettingsCommand& command) {
                return api.write(&ErpApiClient::update_company_settings, command);
            },
        .apply_theme = std::move(apply_theme),
        .list_roles = [api] { return api.read(&ErpApiClient::list_roles); },
        .list_users = [api] { return api.read(&ErpApiClient::list_users); },
        .create_user =
            [api](const UserFormData& form) {
                CreateUserCommand command = to_command(form);
                // Only a text of length zero becomes null: "" is sent as null, while a single
                // space stays as typed. The command is not const so that its e-mail can be
                // replaced here.
                command.email = empty_as_null(std::move(command.email));
                return api.write(&ErpApiClient::create_user, command);
            },
        .set_user_active
        = [api](const QUuid& id,
              bool active) { return api.write(&ErpApiClient::set_user_active, id, active); },
        .reset_password =
            [api](const QUuid& id, const QString& password) {
                return api.write(&ErpApiClient::reset_user_password, id, password);
            },
    };
}

} // namespace erp::presentation::adapters
