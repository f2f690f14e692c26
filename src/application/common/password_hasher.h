#pragma once

#include <QString>

namespace erp::application::common {

// Turns passwords into stored hashes and checks them. Services depend on this contract only,
// so tests can give a cheap fake and the composition root the bcrypt implementation.
class PasswordHasher {
public:
    virtual ~PasswordHasher() = default;

    virtual QString hash(const QString& plain_password) const = 0;
    // False, never an error, when the stored hash is not one this hasher accepts.
    virtual bool verify(const QString& plain_password, const QString& password_hash) const = 0;

protected:
    PasswordHasher() = default;
    PasswordHasher(const PasswordHasher&) = default;
    PasswordHasher& operator=(const PasswordHasher&) = default;
};

} // namespace erp::application::common
