#pragma once

#include "core/password_hasher.h"

#include <QString>
#include <optional>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::bootstrap {

// The environment variable that carries the first administrator's password. No password is
// built into the program, the schema or the scripts.
inline constexpr char kAdminPasswordVariable[] = "ERP_ADMIN_PASSWORD";

// The first user's name and display name; the role seeding gives "admin" the ADMIN role.
inline constexpr char kFirstUsername[] = "admin";

enum class FirstUserStatus {
    Created, // the table was empty and "admin" was added
    UsersExist, // nothing to do
    PasswordMissing, // the table is empty but no password was given: nobody can sign in yet
};

// Reads ERP_ADMIN_PASSWORD and removes it from this process's environment, so that child
// processes (dump tools, Compose) never inherit it. No value when it is unset or empty.
std::optional<QString> take_admin_password_from_environment();

// Creates the user "admin" ("Yönetici") with the hash of `password` when the `users` table holds
// no row at all, deleted ones included. Within the caller's session; it never commits. Two
// programs starting at once on an empty database create it once: the second waits for the
// first to commit and answers UsersExist.
// The password must meet the password rules of user administration, else ValidationError.
FirstUserStatus ensure_first_user(database::Session& session,
    const core::PasswordHasher& password_hasher, const std::optional<QString>& password);

// The sentence to show or log for FirstUserStatus::PasswordMissing.
QString missing_admin_password_message();

} // namespace erp::infrastructure::bootstrap
