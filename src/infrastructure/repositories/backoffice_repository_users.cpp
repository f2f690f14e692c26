// Roles and users of a company: the default roles with the admin link, the user list, new users,
// the active flag and password resets.
#include "application/backoffice/default_roles.h"
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/row_locks.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <string_view>

namespace erp::infrastructure::repositories {

using application::backoffice::CreateUserCommand;
using application::backoffice::DEFAULT_ROLES;
using application::backoffice::RoleSummary;
using application::backoffice::UserSummary;
using database::SqlRow;
using Roles = database::Base<database::models::RoleModel>;
using UserRoles = database::Base<database::models::UserRoleModel>;
using Users = database::Base<database::models::UserModel>;

namespace {

constexpr std::string_view kSelectLiveRoleByCode
    = "SELECT id FROM roles WHERE company_id = $1 AND code = $2 AND is_deleted = false";

// Deleted rows too: their code stays taken by the unique key (company_id, code).
constexpr std::string_view kSelectRoleCodesOfCompany
    = "SELECT code FROM roles WHERE company_id = $1";

constexpr std::string_view kSelectLiveUserByName
    = "SELECT id FROM users WHERE username = $1 AND is_deleted = false";

// The company's ADMIN links of users other than "admin" who also hold another live role of the
// company. Removed physically: links carry no soft delete.
constexpr std::string_view kDeleteSurplusAdminLinks
    = "DELETE FROM user_roles AS link WHERE link.company_id = $1 AND link.role_id = $2 "
      "AND link.user_id <> $3 AND EXISTS (SELECT 1 FROM user_roles AS other "
      "JOIN roles AS r ON r.id = other.role_id WHERE other.user_id = link.user_id "
      "AND other.company_id = $1 AND other.role_id <> $2 AND r.is_deleted = false)";

constexpr std::string_view kSelectRoles
    = "SELECT id, code, name FROM roles WHERE company_id = $1 AND is_deleted = false "
      "ORDER BY code";

// Live users with at least one link to the company, whatever the state of the linked role;
// $2 narrows to one user when given.
constexpr std::string_view kSelectUsers
    = "SELECT u.id, u.username, u.display_name, u.email, u.is_active, u.last_login_at "
      "FROM users AS u WHERE u.is_deleted = false "
      "AND ($2::uuid IS NULL OR u.id = $2::uuid) "
      "AND EXISTS (SELECT 1 FROM user_roles AS link WHERE link.user_id = u.id "
      "AND link.company_id = $1) ORDER BY u.username";

constexpr std::string_view kSelectRoleCodes
    = "SELECT link.user_id, r.code FROM user_roles AS link JOIN roles AS r ON r.id = link.role_id "
      "WHERE link.company_id = $1 AND r.is_deleted = false "
      "AND ($2::uuid IS NULL OR link.user_id = $2::uuid) ORDER BY r.code";

constexpr std::string_view kSelectLiveRoleById
    = "SELECT id FROM roles WHERE id = $1 AND company_id = $2 AND is_deleted = false";

constexpr std::string_view kSelectLink
    = "SELECT 1 FROM user_roles WHERE user_id = $1 AND role_id = $2";

// The target of an administrator's change: live and linked to the company, whatever the state
// of the linked role.
constexpr std::string_view kSelectTarget
    = "SELECT u.id FROM users AS u WHERE u.id = $1 AND u.is_deleted = false AND EXISTS "
      "(SELECT 1 FROM user_roles AS link WHERE link.user_id = u.id AND link.company_id = $2)";

void insert_link(
    database::Session& session, const QUuid& user_id, const QUuid& role_id, const QUuid& company_id)
{
    UserRoles::insert(session,
        { { "user_id", user_id }, { "role_id", role_id }, { "company_id", company_id },
            { "branch_id", std::nullopt } });
}

} // namespace

void SqlBackofficeRepository::ensure_default_roles(const QUuid& company_id, const QUuid& user_id)
{
    using namespace application::backoffice;
    // Existing roles are left exactly as they are. A deleted one stays deleted: inserting its code
    // again would violate the unique key and fail every login's seeding.
    QSet<QString> existing;
    const auto read_existing = [&] {
        existing.clear();
        for (const SqlRow& row : session_.exec(kSelectRoleCodesOfCompany, { company_id })) {
            existing.insert(row.get<QString>("code"));
        }
    };
    read_existing();
    const bool complete = std::all_of(std::begin(DEFAULT_ROLES), std::end(DEFAULT_ROLES),
        [&](const DefaultRole& role) { return existing.contains(role.qcode()); });
    if (!complete) {
        // The first logins of several desktops at once: one seeds, the others find the roles.
        lock_named(session_,
            QStringLiteral("default_roles:%1").arg(company_id.toString(QUuid::WithoutBraces)));
        read_existing();
    }
    for (const DefaultRole& role : DEFAULT_ROLES) {
        if (existing.contains(role.qcode())) {
            continue;
        }
        Roles::insert(session_,
            { { "company_id", company_id }, { "code", role.qcode() }, { "name", role.qname() },
                { "description", role.description() }, { "is_system", role.is_system } },
            user_id);
    }

    const auto admin_role = session_.exec_optional(
        kSelectLiveRoleByCode, { company_id, QString::fromLatin1(ADMIN_ROLE_CODE) });
    const auto admin_user
        = session_.exec_optional(kSelectLiveUserByName, { QString::fromLatin1(ADMIN_USERNAME) });
    if (!admin_role || !admin_user) {
        return;
    }
    const QUuid admin_role_id = admin_role->get<QUuid>("id");
    const QUuid admin_user_id = admin_user->get<QUuid>("id");
    session_.exec(kDeleteSurplusAdminLinks, { company_id, admin_role_id, admin_user_id });
    if (!session_.exec_optional(kSelectLink, { admin_user_id, admin_role_id })) {
        lock_named(session_,
            QStringLiteral("admin_link:%1").arg(company_id.toString(QUuid::WithoutBraces)));
        if (!session_.exec_optional(kSelectLink, { admin_user_id, admin_role_id })) {
            insert_link(session_, admin_user_id, admin_role_id, company_id);
        }
    }
}

std::vector<RoleSummary> SqlBackofficeRepository::list_roles(const QUuid& company_id)
{
    std::vector<RoleSummary> roles;
    for (const SqlRow& row : session_.exec(kSelectRoles, { company_id })) {
        roles.push_back(
            { row.get<QUuid>("id"), row.get<QString>("code"), row.get<QString>("name") });
    }
    return roles;
}

std::vector<UserSummary> SqlBackofficeRepository::list_users(const QUuid& company_id)
{
    return user_summaries(company_id, std::nullopt);
}

UserSummary SqlBackofficeRepository::create_user(const QUuid& company_id, const QUuid& user_id,
    const CreateUserCommand& command, const QString& password_hash)
{
    // A user name or e-mail used anywhere, deleted users included, fails here as UniqueViolation.
    const QUuid new_user_id = Users::insert(session_,
        { { "username", command.username }, { "password_hash", password_hash },
            { "display_name", command.display_name }, { "email", command.email },
            { "is_active", true }, { "must_change_password", true }, { "failed_login_count", 0 },
            { "locked_until", std::nullopt }, { "last_login_at", std::nullopt } },
        user_id);
    if (command.role_id) {
        if (!session_.exec_optional(kSelectLiveRoleById, { *command.role_id, company_id })) {
            throw core::BusinessRuleError("Rol bulunamadı.");
        }
        insert_link(session_, new_user_id, *command.role_id, company_id);
    }
    const auto users = user_summaries(company_id, new_user_id);
    if (users.empty()) {
        // Without a role the user is no member of the company; answer from the row itself.
        return UserSummary { .id = new_user_id,
            .username = command.username,
            .display_name = command.display_name,
            .email = command.email,
            .is_active = true,
            .role_codes = {},
            .last_login_at = std::nullopt };
    }
    return users.front();
}

std::optional<UserSummary> SqlBackofficeRepository::set_user_active(const QUuid& company_id,
    const QUuid& acting_user_id, const QUuid& target_user_id, bool is_active)
{
    if (!session_.exec_optional(kSelectTarget, { target_user_id, company_id })) {
        return std::nullopt;
    }
    // The version rises also when the flag already had the value; lock and counter stay.
    Users::update(session_, target_user_id, { { "is_active", is_active } }, acting_user_id);
    return user_summaries(company_id, target_user_id).front();
}

std::optional<UserSummary> SqlBackofficeRepository::reset_user_password(const QUuid& company_id,
    const QUuid& acting_user_id, const QUuid& target_user_id, const QString& password_hash)
{
    if (!session_.exec_optional(kSelectTarget, { target_user_id, company_id })) {
        return std::nullopt;
    }
    // A reset also lifts a login lock; is_active stays.
    Users::update(session_, target_user_id,
        { { "password_hash", password_hash }, { "must_change_password", true },
            { "failed_login_count", 0 }, { "locked_until", std::nullopt } },
        acting_user_id);
    return user_summaries(company_id, target_user_id).front();
}

std::vector<UserSummary> SqlBackofficeRepository::user_summaries(
    const QUuid& company_id, const std::optional<QUuid>& user_id)
{
    QHash<QUuid, std::vector<QString>> codes;
    for (const SqlRow& row : session_.exec(kSelectRoleCodes, { company_id, user_id })) {
        codes[row.get<QUuid>("user_id")].push_back(row.get<QString>("code"));
    }
    std::vector<UserSummary> users;
    for (const SqlRow& row : session_.exec(kSelectUsers, { company_id, user_id })) {
        const QUuid id = row.get<QUuid>("id");
        users.push_back({ .id = id,
            .username = row.get<QString>("username"),
            .display_name = row.get<QString>("display_name"),
            .email = row.get<std::optional<QString>>("email"),
            .is_active = row.get<bool>("is_active"),
            .role_codes = codes.value(id),
            .last_login_at = row.get<std::optional<QDateTime>>("last_login_at") });
    }
    return users;
}

} // namespace erp::infrastructure::repositories
