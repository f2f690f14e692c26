#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::backoffice {

struct RoleSummary {
    QUuid id;
    QString code;
    QString name;

    friend bool operator==(const RoleSummary&, const RoleSummary&) = default;
};

// A user linked to the company; role_codes are the codes of the user's live roles there, in
// ascending order.
struct UserSummary {
    QUuid id;
    QString username;
    QString display_name;
    std::optional<QString> email;
    bool is_active = true;
    std::vector<QString> role_codes;
    std::optional<QDateTime> last_login_at;

    friend bool operator==(const UserSummary&, const UserSummary&) = default;
};

// `password` is the plain text as typed; only its hash is stored. `role_id` is required by the
// service.
struct CreateUserCommand {
    QString username;
    QString display_name;
    std::optional<QString> email;
    QString password;
    std::optional<QUuid> role_id;
};

} // namespace erp::application::backoffice
