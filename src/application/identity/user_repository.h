#pragma once

#include "domain/identity/user.h"

#include <QString>
#include <optional>

namespace erp::application::identity {

// Storage of users for the login.
class UserRepository {
public:
    virtual ~UserRepository() = default;

    // The live (not deleted) user whose name equals `username` exactly. A database-backed
    // repository locks the row to the end of the unit of work, so that parallel login attempts
    // read and write the failure count one after another.
    virtual std::optional<domain::identity::User> get_by_username(const QString& username) = 0;
    // Writes the login state of `user`, inserting the row when it does not exist yet.
    virtual void save(const domain::identity::User& user) = 0;

protected:
    UserRepository() = default;
    UserRepository(const UserRepository&) = default;
    UserRepository& operator=(const UserRepository&) = default;
};

} // namespace erp::application::identity
