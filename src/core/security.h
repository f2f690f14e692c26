#pragma once

#include "core/password_hasher.h"

#include <QString>

namespace erp::core {

// bcrypt over libcrypt. Hashes are "$2b$" strings of 60 characters carrying cost and salt.
//
// bcrypt reads at most 72 bytes of a password: longer passwords are accepted and only their
// first 72 UTF-8 bytes count, in hash() and verify() alike. verify() checks only well-formed
// bcrypt strings ("$2a$", "$2b$", "$2y$"); any other format libcrypt knows (MD5, SHA-crypt,
// DES ...) is refused rather than checked with a weaker algorithm.
class BcryptPasswordHasher final : public PasswordHasher {
public:
    static constexpr int kDefaultRounds = 12;
    static constexpr int kMinimumRounds = 10;
    static constexpr int kMaximumRounds = 31;
    static constexpr int kMinimumPasswordLength = 10; // characters (code points)

    // Throws std::invalid_argument when `rounds` is outside [10, 31].
    explicit BcryptPasswordHasher(int rounds = kDefaultRounds);

    int rounds() const { return rounds_; }

    // Throws std::invalid_argument for fewer than 10 characters or a NUL character, which
    // libcrypt would silently cut the password at; std::runtime_error when libcrypt fails.
    QString hash(const QString& plain_password) const override;
    bool verify(const QString& plain_password, const QString& password_hash) const override;
    // "$2b$" with this hasher's cost, an all-zero salt and a digest no password yields.
    QString dummy_hash() const override;

    // True for "$2a$" / "$2b$" / "$2y$", a two-digit cost 04..31, "$" and 53 characters of
    // bcrypt's alphabet: 60 characters in all.
    static bool is_bcrypt_hash(const QString& password_hash);

private:
    int rounds_;
};

} // namespace erp::core
