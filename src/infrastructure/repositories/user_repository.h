#pragma once

#include "application/identity/user_repository.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::repositories {

// Users over the `users`, `roles` and `user_roles` tables, within the session of one action.
// Every statement is sent at once; the session's owner commits.
class SqlUserRepository final : public application::identity::UserRepository {
public:
    explicit SqlUserRepository(database::Session& session);

    // Locks the row (SELECT ... FOR UPDATE) to the end of the session's transaction.
    std::optional<domain::identity::User> get_by_username(const QString& username) override;
    // Inserts a missing row (other columns by their defaults), then writes the login state:
    // is_active, failed_login_count, locked_until, last_login_at. The login's bookkeeping
    // leaves `version` and `updated_by_id` alone; `updated_at` moves with every update.
    void save(const domain::identity::User& user) override;

    // Codes of the user's live roles in `company_id`, ascending; empty when there are none.
    std::vector<QString> list_role_codes(const QUuid& user_id, const QUuid& company_id);

private:
    database::Session& session_;
};

} // namespace erp::infrastructure::repositories
