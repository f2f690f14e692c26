#pragma once

#include "application/backoffice/company_settings.h"
#include "application/backoffice/user_records.h"

#include <QString>
#include <QUuid>
#include <memory>
#include <vector>

namespace erp::application::common {
class PasswordHasher;
}

namespace erp::presentation {

class QtApplication;

// The local adapters of the back office's settings, roles and users: each call checks write
// access first when it changes something, takes the company and the user from the composition
// root and runs one service operation in one unit of work.
class BackofficeLocal {
public:
    // Without a hasher the service makes the default bcrypt one.
    explicit BackofficeLocal(const QtApplication& root,
        std::shared_ptr<const application::common::PasswordHasher> password_hasher = nullptr);

    application::backoffice::CompanySettings get_company_settings() const;
    application::backoffice::CompanySettings update_company_settings(
        const application::backoffice::UpdateCompanySettingsCommand& command) const;

    // Both ensure the default roles of the company first, in the same unit of work.
    std::vector<application::backoffice::RoleSummary> list_roles() const;
    std::vector<application::backoffice::UserSummary> list_users() const;

    // A user name or e-mail already taken: "Kullanıcı adı veya e-posta daha önce kullanılmış.".
    application::backoffice::UserSummary create_user(
        const application::backoffice::CreateUserCommand& command) const;
    application::backoffice::UserSummary set_user_active(
        const QUuid& target_user_id, bool is_active) const;
    application::backoffice::UserSummary reset_user_password(
        const QUuid& target_user_id, const QString& new_password) const;

private:
    const QtApplication& root_;
    std::shared_ptr<const application::common::PasswordHasher> password_hasher_;
};

} // namespace erp::presentation
