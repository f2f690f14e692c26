#pragma once

#include "application/backoffice/user_records.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::backoffice {

// Roles and users of a company. A user is a member of the company through a user_roles link.
class UserAdministrationRepository {
public:
    virtual ~UserAdministrationRepository() = default;

    // Creates the missing default roles, gives "admin" the ADMIN role and takes ADMIN away from
    // every other user who also holds another live role of the company. Idempotent.
    virtual void ensure_default_roles(const QUuid& company_id, const QUuid& user_id) = 0;
    virtual std::vector<RoleSummary> list_roles(const QUuid& company_id) = 0;
    virtual std::vector<UserSummary> list_users(const QUuid& company_id) = 0;
    // BusinessRuleError "Rol bulunamadı." for a role that is not a live role of the company.
    virtual UserSummary create_user(const QUuid& company_id, const QUuid& user_id,
        const CreateUserCommand& command, const QString& password_hash)
        = 0;
    // No value when the target is deleted or has no role link with the company.
    virtual std::optional<UserSummary> set_user_active(const QUuid& company_id,
        const QUuid& acting_user_id, const QUuid& target_user_id, bool is_active)
        = 0;
    virtual std::optional<UserSummary> reset_user_password(const QUuid& company_id,
        const QUuid& acting_user_id, const QUuid& target_user_id, const QString& password_hash)
        = 0;

protected:
    UserAdministrationRepository() = default;
    UserAdministrationRepository(const UserAdministrationRepository&) = default;
    UserAdministrationRepository& operator=(const UserAdministrationRepository&) = default;
};

} // namespace erp::application::backoffice
