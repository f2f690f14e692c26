#pragma once

#include <QString>
#include <memory>
#include <pqxx/connection>

namespace erp::infrastructure::database {

// Opens a connection for a settings URL and sets it up: time zone UTC, client encoding UTF-8,
// ISO dates. Throws ConnectionFailure, whose texts never hold the URL or its password.
std::unique_ptr<pqxx::connection> open_connection(const QString& database_url);

// Connects once to the database of `database_url` within its connect time-out and closes the
// connection again. Throws ConnectionFailure, with the server's SQLSTATE when the server itself
// refused (28P01 for a wrong password).
void check_connection(const QString& database_url);

} // namespace erp::infrastructure::database
