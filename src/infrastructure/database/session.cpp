#include "infrastructure/database/session.h"

#include "application/common/normalize.h"
#include "core/exceptions.h"
#include "core/logging_config.h"
#include "infrastructure/database/connection_pool.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/result_data.h"
#include "infrastructure/database/sql_error_translation.h"

#include <pqxx/pqxx>
#include <stdexcept>
#include <vector>

namespace erp::infrastructure::database {

namespace {

// Parameters travel as C strings, which would end at a NUL byte: refuse rather than cut.
void refuse_nul_parameters(const SqlParams& params)
{
    for (const SqlValue& value : params.values()) {
        if (value.text().find('\0') != std::string::npos) {
            throw core::ValidationError(QString::fromUtf8(application::common::kNulCharacterText));
        }
    }
}

SqlRow one_row(const SqlResult& result)
{
    if (result.size() != 1) {
        throw std::logic_error(
            "expected one row, the statement returned " + std::to_string(result.size()));
    }
    return result.row(0);
}

std::optional<SqlRow> optional_row(const SqlResult& result)
{
    if (result.size() > 1) {
        throw std::logic_error(
            "expected at most one row, the statement returned " + std::to_string(result.size()));
    }
    if (result.empty()) {
        return std::nullopt;
    }
    return result.row(0);
}

} // namespace

struct Session::Impl {
    enum class State { Open, Committed, RolledBack };

    explicit Impl(Database& database)
        : database(database)
    {
    }

    // Takes a connection and opens the transaction. A kept connection may have been lost
    // since its last use (server restart, ended backend), which only its BEGIN tells: nothing
    // of the unit of work has been sent then, so a lost one is discarded and the BEGIN goes
    // once more on a newly opened connection. Any other failure is not retried.
    void begin()
    {
        lease.emplace(database.pool().acquire());
        for (;;) {
            try {
                pqxx::connection& connection = lease->connection();
                const int backend = connection.backendpid();
                work = std::make_unique<pqxx::work>(connection);
                if (connection.backendpid() == backend) {
                    return;
                }
                // The client library reconnected by itself, without the session settings.
                work.reset();
                throw pqxx::broken_connection("the connection was replaced");
            } catch (const std::exception& error) {
                const bool lost = dynamic_cast<const pqxx::broken_connection*>(&error) != nullptr
                    || !lease->connection().is_open();
                const bool retry = lost && lease->reused();
                lease->discard();
                lease.reset();
                if (!retry) {
                    throw_translated(std::current_exception());
                }
            }
            lease.emplace(database.pool().acquire_fresh());
        }
    }

    SqlResult exec(const std::string& sql, const SqlParams& params);

    // The transaction first, so that it ends before its connection goes back.
    void release() noexcept
    {
        work.reset();
        lease.reset();
    }

    Database& database;
    std::optional<ConnectionPool::Lease> lease;
    std::unique_ptr<pqxx::work> work;
    std::vector<std::function<void()>> after_commit;
    long long statements = 0;
    State state = State::Open;
    // A statement failed: the server has aborted the transaction and will not commit it.
    bool aborted = false;
    bool outside_effect = false;
};

Session::Session(Database& database)
    : impl_(std::make_unique<Impl>(database))
{
}

Session::~Session()
{
    rollback();
}

SqlResult Session::Impl::exec(const std::string& sql, const SqlParams& params)
{
    if (state != State::Open) {
        throw std::logic_error("the session has already ended");
    }
    refuse_nul_parameters(params);
    if (!work) {
        begin();
    }
    if (database.sql_echo()) {
        // The statement's text only: parameter values carry password hashes and personal data.
        core::log_sql_statement(sql);
    }
    ++statements;
    database.count_statement();
    if (const auto& observe = database.statement_observer()) {
        observe(sql, params);
    }

    std::vector<const char*> values;
    values.reserve(params.size());
    for (const SqlValue& value : params.values()) {
        values.push_back(value.is_null() ? nullptr : value.text().c_str());
    }
    try {
        auto data = std::make_shared<detail::ResultData>();
        data->result = work->exec_params(sql, pqxx::prepare::make_dynamic_params(values));
        data->read();
        return SqlResult(std::move(data));
    } catch (const pqxx::broken_connection&) {
        aborted = true;
        lease->discard();
        throw_translated(std::current_exception());
    } catch (const pqxx::failure&) {
        aborted = true;
        throw_translated(std::current_exception());
    } catch (const std::exception&) {
        throw_translated(std::current_exception());
    }
}

SqlResult Session::exec(std::string_view sql, const SqlParams& params)
{
    return impl_->exec(std::string(sql), params);
}

SqlResult Session::exec(const QString& sql, const SqlParams& params)
{
    return impl_->exec(sql.toStdString(), params);
}

SqlRow Session::exec_one(std::string_view sql, const SqlParams& params)
{
    return one_row(exec(sql, params));
}

SqlRow Session::exec_one(const QString& sql, const SqlParams& params)
{
    return one_row(exec(sql, params));
}

std::optional<SqlRow> Session::exec_optional(std::string_view sql, const SqlParams& params)
{
    return optional_row(exec(sql, params));
}

std::optional<SqlRow> Session::exec_optional(const QString& sql, const SqlParams& params)
{
    return optional_row(exec(sql, params));
}

long long Session::statement_count() const
{
    return impl_->statements;
}

void Session::after_commit(std::function<void()> action)
{
    if (impl_->state != Impl::State::Open) {
        throw std::logic_error("the session has already ended");
    }
    impl_->after_commit.push_back(std::move(action));
}

void Session::mark_outside_effect() noexcept
{
    impl_->outside_effect = true;
}

bool Session::has_outside_effect() const noexcept
{
    return impl_->outside_effect;
}

void Session::commit()
{
    Impl& impl = *impl_;
    if (impl.state != Impl::State::Open) {
        throw std::logic_error("the session has already ended");
    }
    if (impl.aborted) {
        // The server would answer COMMIT with a silent ROLLBACK: never report that as saved.
        rollback();
        throw DatabaseError("the transaction was aborted by an earlier failing statement and has"
                            " been rolled back",
            "25P02");
    }
    if (impl.work) {
        try {
            impl.work->commit();
        } catch (const std::exception&) {
            // The server has rolled back; a lost connection is replaced at its next BEGIN.
            impl.state = Impl::State::RolledBack;
            impl.after_commit.clear();
            auto failure = std::current_exception();
            impl.release();
            throw_translated(failure);
        }
    }
    impl.state = Impl::State::Committed;
    impl.release();
    auto actions = std::move(impl.after_commit);
    impl.after_commit.clear();
    for (auto& action : actions) {
        action();
    }
}

void Session::rollback() noexcept
{
    Impl& impl = *impl_;
    if (impl.state != Impl::State::Open) {
        return;
    }
    impl.state = Impl::State::RolledBack;
    impl.after_commit.clear();
    if (impl.work) {
        try {
            impl.work->abort();
        } catch (...) {
            impl.lease->discard();
        }
    }
    impl.release();
}

bool Session::is_connected() const
{
    return impl_->lease.has_value();
}

bool Session::is_active() const
{
    return impl_->state == Impl::State::Open;
}

} // namespace erp::infrastructure::database
