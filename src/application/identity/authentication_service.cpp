#include "application/identity/authentication_service.h"

#include "core/exceptions.h"

#include <utility>

namespace erp::application::identity {

namespace {

[[noreturn]] void refuse()
{
    throw core::AuthenticationError(QStringLiteral("Kullanıcı adı veya parola hatalı"));
}

} // namespace

AuthenticationService::AuthenticationService(
    UserRepository& users, const core::PasswordHasher& password_hasher, Clock clock)
    : users_(users)
    , password_hasher_(password_hasher)
    , clock_(std::move(clock))
{
}

QString AuthenticationService::normalize_username(const QString& username)
{
    return username.trimmed().toLower();
}

QDateTime AuthenticationService::now() const
{
    return clock_ ? clock_().toUTC() : QDateTime::currentDateTimeUtc();
}

AuthenticatedUser AuthenticationService::login(const LoginCommand& command)
{
    std::optional<domain::identity::User> user
        = users_.get_by_username(normalize_username(command.username));
    // One instant for the whole attempt: the lock check and the lock or login stamp agree.
    const QDateTime at = now();
    // Unknown, inactive and locked users are refused without recording anything, after the
    // same hashing work as a real check, so the time taken tells nothing about the name.
    if (!user || !user->can_login(at)) {
        password_hasher_.verify(command.password, password_hasher_.dummy_hash());
        refuse();
    }
    if (!password_hasher_.verify(command.password, user->password_hash)) {
        user->register_failed_login(
            domain::identity::User::kMaxFailedLogins, domain::identity::User::kLockMinutes, at);
        users_.save(*user);
        refuse();
    }
    user->register_successful_login(at);
    users_.save(*user);
    return AuthenticatedUser { user->id, user->username, user->display_name, {}, {} };
}

} // namespace erp::application::identity
