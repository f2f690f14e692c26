#pragma once

#include "infrastructure/database/sql_params.h"
#include "infrastructure/database/sql_result.h"
#include "infrastructure/database/sql_row.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace erp::infrastructure::database {

class Database;

// One unit of work: one transaction on one pooled connection. The connection is taken at the
// first statement, so a session that runs none never connects; a kept connection that turns
// out lost at the transaction's BEGIN (server restart, ended backend) is replaced once, as
// nothing of the unit of work was sent yet. Use it through Database::run, or directly:
// commit() ends it, and a session destroyed without commit() rolls back.
//
// Statement failures arrive as DatabaseError (UniqueViolation, ForeignKeyViolation) or
// ConnectionFailure. After a failure the transaction is aborted; the unit of work rolls back,
// and commit() throws DatabaseError even when the block caught the failure and went on.
// Not thread-safe: one session belongs to one thread and one user action.
class Session {
public:
    explicit Session(Database& database);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs one statement with its parameters bound to $1 .. $n; no text is ever pasted in.
    // A parameter holding a NUL character is refused with a ValidationError before anything
    // is sent, since the server would receive it cut at that character.
    SqlResult exec(std::string_view sql, const SqlParams& params = {});
    SqlResult exec(const QString& sql, const SqlParams& params = {});
    SqlResult exec(const char* sql, const SqlParams& params = {})
    {
        return exec(std::string_view(sql), params);
    }
    // Exactly one row, else std::logic_error.
    SqlRow exec_one(std::string_view sql, const SqlParams& params = {});
    SqlRow exec_one(const QString& sql, const SqlParams& params = {});
    SqlRow exec_one(const char* sql, const SqlParams& params = {})
    {
        return exec_one(std::string_view(sql), params);
    }
    // No row or one row; more is std::logic_error.
    std::optional<SqlRow> exec_optional(std::string_view sql, const SqlParams& params = {});
    std::optional<SqlRow> exec_optional(const QString& sql, const SqlParams& params = {});
    std::optional<SqlRow> exec_optional(const char* sql, const SqlParams& params = {})
    {
        return exec_optional(std::string_view(sql), params);
    }

    // The first column of exactly one row: `exec_scalar<long long>("SELECT count(*) ...")`.
    template <typename T> T exec_scalar(std::string_view sql, const SqlParams& params = {})
    {
        return exec_one(sql, params).template get<T>(0);
    }

    // Statements this session ran (its own transaction control excluded).
    long long statement_count() const;

    // Runs `action` once the commit has succeeded, in the order added; dropped on rollback.
    void after_commit(std::function<void()> action);

    // The unit of work has changed something outside the database (a file written): were it
    // rolled back by a conflict with another desktop, Database::run does not run it again.
    void mark_outside_effect() noexcept;
    bool has_outside_effect() const noexcept;

    // Commits (nothing to send when no statement ran), gives the connection back and runs the
    // after-commit actions. A failing commit has rolled back when it throws.
    void commit();
    // Rolls back and gives the connection back; never throws. A no-op once ended.
    void rollback() noexcept;

    bool is_connected() const;
    bool is_active() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace erp::infrastructure::database

// Session and Database come as a pair.
#include "infrastructure/database/database.h"
