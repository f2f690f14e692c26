/*
 * Sets up the first sign-in on an empty database. The password is taken out of the environment
 * once and can then be handed to ensure_first_user(), which looks for users, takes a named lock,
 * looks again and only then judges the password. A missing or weak password therefore matters only
 * while the users table is empty.
 */
#include "infrastructure/bootstrap/first_user.h"

#include "application/backoffice/password_policy.h"
#include "domain/identity/user.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/row_locks.h"
#include "infrastructure/repositories/user_repository.h"

#include <QtGlobal>
#include <string_view>

namespace erp::infrastructure::bootstrap {

std::optional<QString> take_admin_password_from_environment()
{
    const QString value = qEnvironmentVariable(kAdminPasswordVariable);
    // Removed even when empty; a second call in the same process returns no value, so the caller
    // must keep the first result.
    qunsetenv(kAdminPasswordVariable);
    if (value.isEmpty()) {
        return std::nullopt;
    }
    return value;
}

FirstUserStatus ensure_first_user(database::Session& session,
    const core::PasswordHasher& password_hasher, const std::optional<QString>& password)
{
    // EXISTS yields exactly one row even for an empty table, which suits exec_one().
    constexpr std::string_view any_user = "SELECT EXISTS (SELECT 1 FROM users) AS has_users";
    if (session.exec_one(any_user).get<bool>("has_users")) {
        return FirstUserStatus::UsersExist;
    }
    // Another program may be creating the first user right now: wait for it, then look again.
    repositories::lock_named(session, QStringLiteral("first_user"));
    if (session.exec_one(any_user).get<bool>("has_users")) {
        return FirstUserStatus::UsersExist;
    }
    if (!password || password->isEmpty()) {
        return FirstUserStatus::PasswordMissing;
    }
    // Throws before anything is hashed or saved, so a rejected password leaves the table empty and
    // the next start can try again.
    application::backoffice::check_password_policy(*password);
    const domain::identity::User admin(QString::fromLatin1(kFirstUsername),
        password_hasher.hash(*password), QStringLiteral("Yönetici"));
    repositories::SqlUserRepository(session).save(admin);
    return FirstUserStatus::Created;
}

QString missing_admin_password_message()
{
    // The password rules are written out by hand here, so a change to the policy needs this
    // sentence changed too.
    return QStringLiteral("Veritabanında henüz kullanıcı yok; ilk kullanıcı \"admin\" için "
                          "ERP_ADMIN_PASSWORD ortam değişkenine en az 10 karakterli, büyük harf, "
                          "küçük harf ve rakam içeren bir parola verip programı yeniden başlatın.");
}

} // namespace erp::infrastructure::bootstrap
