#pragma once

#include "infrastructure/platform/secret_protector.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>

class QSettings;

namespace erp::presentation {

// The warning after a login whose remembered password could not be sealed. It names what
// seals it: Windows data protection on Windows, the desktop keyring elsewhere.
QString remembered_login_not_saved_text();

// The remembered login in the per-user settings store; the password only ever sealed.
class RememberedLogin {
public:
    // Default: the store of "Velkordin Medya" / "Velkordin ERP" and the platform protector.
    RememberedLogin();
    RememberedLogin(std::unique_ptr<QSettings> store,
        std::unique_ptr<infrastructure::platform::SecretProtector> protector);
    ~RememberedLogin();

    // The pair (user name, password), or nothing; a stored login that cannot be read back
    // is cleared.
    std::optional<std::pair<QString, QString>> load();
    // Throws platform::OsError when protecting fails; nothing is written then.
    void save(const QString& username, const QString& password);
    void clear();

private:
    std::unique_ptr<QSettings> store_;
    std::unique_ptr<infrastructure::platform::SecretProtector> protector_;
};

} // namespace erp::presentation
