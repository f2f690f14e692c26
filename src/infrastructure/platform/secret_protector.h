#pragma once

#include <QByteArray>
#include <memory>
#include <stdexcept>

namespace erp::infrastructure::platform {

// The operating system refused to protect or unprotect a secret.
class OsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Seals a secret for the signed-in desktop user. Neither direction ever writes the clear
// secret anywhere; both throw OsError when the platform refuses.
class SecretProtector {
public:
    virtual ~SecretProtector() = default;
    virtual QByteArray protect(const QByteArray& plain) = 0;
    virtual QByteArray unprotect(const QByteArray& sealed) = 0;
};

// Windows: data protection bound to the user. Elsewhere: AES-256-GCM under a random key that
// the desktop keyring (Secret Service) keeps; without a keyring, protecting fails.
std::unique_ptr<SecretProtector> make_platform_secret_protector();

} // namespace erp::infrastructure::platform
