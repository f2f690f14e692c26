#pragma once

#include <QString>

namespace erp::core {

// Turns passwords into stored hashes and checks them. Services depend on this contract only,
// so tests can give a cheap fake and the composition root the bcrypt implementation.
class PasswordHasher {
public:
    virtual ~PasswordHasher() = default;

    virtual QString hash(const QString& plain_password) const = 0;
    // False, never an error, when the stored hash is not one this hasher accepts.
    virtual bool verify(const QString& plain_password, const QString& password_hash) const = 0;
    // A stored hash of this hasher's own cost that no password matches: verifying against it
    // costs what a real check costs, so a refused unknown name takes as long as a wrong
    // password. Empty for a hasher whose checks cost nothing.
    virtual QString dummy_hash() const { return {}; }

protected:
    PasswordHasher() = default;
    PasswordHasher(const PasswordHasher&) = default;
    PasswordHasher& operator=(const PasswordHasher&) = default;
};

} // namespace erp::core
