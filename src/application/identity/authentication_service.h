#pragma once

#include "application/identity/authenticated_user.h"
#include "application/identity/login_command.h"
#include "application/identity/user_repository.h"
#include "core/password_hasher.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace erp::application::identity {

// Local sign-in against stored users: five failures in a row lock a user for 15 minutes.
// Every refusal is the same AuthenticationError after the same hashing work, so neither its
// text nor its time tells why. The repository holds the user's row for the attempt, so that
// parallel attempts on one name are counted one after another.
class AuthenticationService {
public:
    using Clock = std::function<QDateTime()>;

    // `clock` gives the current UTC time; empty means the system clock.
    AuthenticationService(
        UserRepository& users, const core::PasswordHasher& password_hasher, Clock clock = {});

    // Throws core::AuthenticationError. A wrong password is saved as a failed attempt before
    // the throw; the caller must still commit its unit of work (see run_login_committing_failure).
    AuthenticatedUser login(const LoginCommand& command);

    // Trimmed and lower-cased without regard to locale ("ADMIN" -> "admin", "I" -> "i").
    static QString normalize_username(const QString& username);

private:
    QDateTime now() const;

    UserRepository& users_;
    const core::PasswordHasher& password_hasher_;
    Clock clock_;
};

} // namespace erp::application::identity
