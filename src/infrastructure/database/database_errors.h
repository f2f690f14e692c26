#pragma once

#include "core/exceptions.h"

#include <QString>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace erp::infrastructure::database {

// SQLSTATEs of a unit of work the server ended because of another one at the same moment.
inline constexpr std::string_view kDeadlockDetected = "40P01";
inline constexpr std::string_view kSerializationFailure = "40001";

// A statement or commit the server refused. The text is the server's message (never the
// connection URL); `sqlstate` is its five-character code, `constraint_name` the constraint a
// violation names (empty otherwise).
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(
        const std::string& message, std::string sqlstate, std::string constraint_name = {})
        : std::runtime_error(message)
        , sqlstate_(std::move(sqlstate))
        , constraint_name_(std::move(constraint_name))
    {
    }

    const std::string& sqlstate() const noexcept { return sqlstate_; }
    const std::string& constraint_name() const noexcept { return constraint_name_; }

private:
    std::string sqlstate_;
    std::string constraint_name_;
};

// SQLSTATE 23505: a unique key (or primary key) is taken.
class UniqueViolation : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// SQLSTATE 23503: a reference to a row that does not exist (or a referenced row removed).
class ForeignKeyViolation : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// Every connection of the pool is in use and none came back within the pool's time-out.
class PoolExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// SQLSTATEs of a server that refused the user or the password at the connection.
inline constexpr std::string_view kInvalidPassword = "28P01";
inline constexpr std::string_view kInvalidAuthorization = "28000";

// The database cannot be reached (refused, unknown host, wrong password, lost connection).
// message() is the sentence a user reads; reason() is the client library's explanation with
// the connection URL and its password taken out; sqlstate() the server's code when it is known
// that the server answered with one (check_connection), else empty.
class ConnectionFailure : public core::ErpError {
public:
    explicit ConnectionFailure(QString reason, std::string sqlstate = {})
        : core::ErpError(QStringLiteral(
            "PostgreSQL bağlantısı kurulamadı. .env ve veritabanı hizmetini kontrol edin."))
        , reason_(std::move(reason))
        , sqlstate_(std::move(sqlstate))
    {
    }

    const QString& reason() const noexcept { return reason_; }
    const std::string& sqlstate() const noexcept { return sqlstate_; }

    // The server refused the user or the password: trying again cannot help.
    bool is_authentication_refusal() const noexcept
    {
        return sqlstate_ == kInvalidPassword || sqlstate_ == kInvalidAuthorization;
    }

private:
    QString reason_;
    std::string sqlstate_;
};

inline bool is_unique_violation(const std::exception& error)
{
    return dynamic_cast<const UniqueViolation*>(&error) != nullptr;
}

// A deadlock or serialization failure: the server rolled the unit of work back only because
// another one ran at the same moment, so running it again may succeed.
inline bool is_transaction_conflict(const DatabaseError& error)
{
    return error.sqlstate() == kDeadlockDetected || error.sqlstate() == kSerializationFailure;
}

inline bool is_connection_failure(const std::exception& error)
{
    return dynamic_cast<const ConnectionFailure*>(&error) != nullptr;
}

} // namespace erp::infrastructure::database
