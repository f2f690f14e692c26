#include "infrastructure/database/sql_error_translation.h"

#include "infrastructure/database/database_errors.h"

#include <pqxx/except>
#include <string>

namespace erp::infrastructure::database {

namespace {

// The server names the violated constraint in double quotes: ... constraint "uq_roles_code".
std::string constraint_of(const std::string& message)
{
    const std::string marker = "constraint \"";
    std::size_t start = message.find(marker);
    if (start == std::string::npos) {
        start = message.find('"');
        if (start == std::string::npos) {
            return {};
        }
        ++start;
    } else {
        start += marker.size();
    }
    const std::size_t end = message.find('"', start);
    return end == std::string::npos ? std::string() : message.substr(start, end - start);
}

// The server's primary message only. Its DETAIL lines quote row and key values (a NOT NULL
// violation lists the whole failing row, password hashes included), which must not reach an
// error text, a log or a screen.
std::string primary_message(const std::string& message)
{
    std::string text = message.substr(0, message.find('\n'));
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

} // namespace

void throw_translated(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const pqxx::broken_connection& error) {
        throw ConnectionFailure(QString::fromUtf8(error.what()).trimmed());
    } catch (const pqxx::unique_violation& error) {
        const std::string message = error.what();
        throw UniqueViolation(primary_message(message), error.sqlstate(), constraint_of(message));
    } catch (const pqxx::foreign_key_violation& error) {
        const std::string message = error.what();
        throw ForeignKeyViolation(
            primary_message(message), error.sqlstate(), constraint_of(message));
    } catch (const pqxx::sql_error& error) {
        throw DatabaseError(primary_message(error.what()), error.sqlstate());
    } catch (const pqxx::deadlock_detected& error) {
        // The client library's rollback classes carry no SQLSTATE of their own.
        throw DatabaseError(primary_message(error.what()), std::string(kDeadlockDetected));
    } catch (const pqxx::serialization_failure& error) {
        throw DatabaseError(primary_message(error.what()), std::string(kSerializationFailure));
    } catch (const pqxx::statement_completion_unknown& error) {
        throw DatabaseError(primary_message(error.what()), "40003");
    } catch (const pqxx::transaction_rollback& error) {
        throw DatabaseError(primary_message(error.what()), "40000");
    } catch (const pqxx::failure& error) {
        throw DatabaseError(primary_message(error.what()), {});
    }
}

} // namespace erp::infrastructure::database
