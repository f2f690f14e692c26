#pragma once

#include <QSet>
#include <QString>
#include <QUuid>

namespace erp::application::identity {

// The signed-in user for the rest of the run. The login leaves both sets empty; the
// composition root fills `role_codes` once the company is known.
struct AuthenticatedUser {
    QUuid user_id;
    QString username;
    QString display_name;
    QSet<QString> permissions;
    QSet<QString> role_codes;
};

} // namespace erp::application::identity
