#pragma once

#include "application/backoffice/company_settings.h"
#include "application/backoffice/user_records.h"
#include "presentation/qt/settings/settings_forms.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the settings page calls (adapters/backoffice_local.*); no widget here.
struct SettingsPageCallables {
    using CompanySettings = application::backoffice::CompanySettings;
    using RoleSummary = application::backoffice::RoleSummary;
    using UserSummary = application::backoffice::UserSummary;

    std::function<CompanySettings()> get_settings;
    std::function<CompanySettings(const CompanySettingsFormData&)> update_settings;
    // Called with the stored theme after every successful save.
    std::function<void(const QString&)> apply_theme;
    std::function<std::vector<RoleSummary>()> list_roles;
    std::function<std::vector<UserSummary>()> list_users;
    std::function<UserSummary(const UserFormData&)> create_user;
    std::function<UserSummary(const QUuid&, bool)> set_user_active;
    std::function<UserSummary(const QUuid&, const QString&)> reset_password;
    // Database dumps: the file proposed for a dump taken at a time (in the dumps' folder,
    // made when missing), the folder the restore chooser opens in, a dump written to the
    // chosen file (its absolute path back), and a dump played back into the database.
    std::function<QString(const QDateTime&)> propose_backup {};
    std::function<QString()> backup_folder {};
    std::function<QString(const QString&)> create_backup {};
    std::function<void(const QString&)> restore_backup {};
};

} // namespace erp::presentation
