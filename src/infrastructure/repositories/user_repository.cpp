/*
 * Loads a user by name under a row lock and writes the login state back, all through the one
 * session it is given. A login reads with get_by_username, changes the entity and hands it to
 * save, which tries the UPDATE first and inserts only when no row matched. Both calls belong in
 * the same transaction, because the lock taken by the read protects the failure count only until
 * that transaction ends.
 */
#include "infrastructure/repositories/user_repository.h"

#include "infrastructure/database/session.h"

#include <string_view>

namespace erp::infrastructure::repositories {

using database::SqlRow;
using domain::identity::User;

namespace {

// Held for the attempt: a parallel attempt on the same name waits and then reads the count
// this one wrote.
constexpr std::string_view kSelectByUsername
    = "SELECT id, username, password_hash, display_name, is_active, failed_login_count, "
      "locked_until, last_login_at FROM users WHERE username = $1 AND is_deleted = false "
      "FOR UPDATE";

// The login's bookkeeping: no acting user and no version bump; the schema's trigger moves
// updated_at.
constexpr std::string_view kUpdateLoginState
    = "UPDATE users SET is_active = $2, failed_login_count = $3, locked_until = $4, "
      "last_login_at = $5 WHERE id = $1";

// A new row: the columns the entity does not carry take the program's defaults.
constexpr std::string_view kInsertUser
    = "INSERT INTO users (id, is_active, failed_login_count, locked_until, last_login_at, "
      "username, password_hash, display_name, must_change_password, version) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, true, 1)";

// Roles are linked per company, so the same user can have other codes under another company_id.
constexpr std::string_view kSelectRoleCodes
    = "SELECT r.code FROM user_roles ur JOIN roles r ON r.id = ur.role_id "
      "WHERE ur.user_id = $1 AND ur.company_id = $2 AND r.is_deleted = false ORDER BY r.code";

} // namespace

// Keeps a reference, so the session must outlive the repository.
SqlUserRepository::SqlUserRepository(database::Session& session)
    : session_(session)
{
}

std::optional<User> SqlUserRepository::get_by_username(const QString& username)
{
    // A deleted user is filtered out by the query and so looks like an unknown name.
    const std::optional<SqlRow> row = session_.exec_optional(kSelectByUsername, { username });
    if (!row) {
        return std::nullopt;
    }
    User user(row->get<QString>("username"), row->get<QString>("password_hash"),
        row->get<QString>("display_name"));
    user.id = row->get<QUuid>("id");
    user.is_active = row->get<bool>("is_active");
    user.failed_login_count = row->get<int>("failed_login_count");
    user.locked_until = row->get<std::optional<QDateTime>>("locked_until");
    user.last_login_at = row->get<std::optional<QDateTime>>("last_login_at");
    return user;
}

void SqlUserRepository::save(const User& user)
{
    // The order is that of the placeholders: these five are $1 to $5 in both statements, so the
    // insert can reuse the list.
    database::SqlParams params { user.id, user.is_active, user.failed_login_count,
        user.locked_until, user.last_login_at };
    if (session_.exec(kUpdateLoginState, params).affected_rows() > 0) {
        return;
    }
    // Appended as $6 to $8, which only the insert has; for an existing user, changes to these
    // three fields are not written.
    params.add(user.username).add(user.password_hash).add(user.display_name);
    session_.exec(kInsertUser, params);
}

std::vector<QString> SqlUserRepository::list_role_codes(
    const QUuid& user_id, const QUuid& company_id)
{
    std::vector<QString> codes;
    for (const SqlRow& row : session_.exec(kSelectRoleCodes, { user_id, company_id })) {
        codes.push_back(row.get<QString>("code"));
    }
    return codes;
}

} // namespace erp::infrastructure::repositories
