#pragma once

#include <QString>

namespace erp::application::identity {

// What the login window gives, both fields exactly as typed.
struct LoginCommand {
    QString username;
    QString password;
};

} // namespace erp::application::identity
