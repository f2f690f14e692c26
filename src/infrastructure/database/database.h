#pragma once

#include "core/config.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/pool_options.h"
#include "infrastructure/database/session.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace erp::infrastructure::database {

class ConnectionPool;

// The local database of one run: a pool of connections to `database_url` and the units of
// work over it. Constructing it opens no connection.
//
//   const QUuid id = database.run([&](Session& session) { return repository(session).add(...); });
//
// run() commits when the block returns; when the block or the commit throws, it rolls back
// and the very same exception leaves run(). The connection always goes back to the pool.
// A unit of work the server rolled back for a deadlock or a serialization failure (another
// desktop at the same moment) runs once more on a new session, unless it marked an effect
// outside the database (Session::mark_outside_effect): a unit of work is database-only
// otherwise, so the block must be safe to call twice. A second failure leaves run().
// With `sql_echo`, each statement's text is logged at info level whatever `log_level` says;
// parameter values never are.
class Database {
public:
    explicit Database(const core::Settings& settings = core::get_settings(), PoolOptions pool = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    template <typename Block> std::invoke_result_t<Block&, Session&> run(Block&& block)
    {
        const UnitClock clock(unit_nanoseconds_, units_running_);
        bool outside_effect = false;
        try {
            return run_once(block, outside_effect);
        } catch (const DatabaseError& error) {
            if (!is_transaction_conflict(error) || outside_effect) {
                throw;
            }
        }
        return run_once(block, outside_effect);
    }

    // Statements run by every session of this database so far.
    long long statement_count() const { return statements_.load(); }
    // Time spent in run() so far, over every unit of work of this database: what a screen's
    // calls cost, told apart from the screen's own work (the screen benchmark reads it).
    std::chrono::nanoseconds unit_time() const
    {
        return std::chrono::nanoseconds(unit_nanoseconds_.load());
    }
    // Units of work running at this moment, on any thread (the screen benchmark waits for a
    // screen's reads to end).
    int units_running() const { return units_running_.load(); }
    bool sql_echo() const { return sql_echo_; }

    // Sees each statement's text and parameters just before it is sent, on the sending thread.
    // For measurements only (the benchmarks explain what a call sent); none by default. Set it
    // while no unit of work runs.
    using StatementObserver = std::function<void(const std::string& sql, const SqlParams& params)>;
    void set_statement_observer(StatementObserver observer) { observer_ = std::move(observer); }
    const StatementObserver& statement_observer() const { return observer_; }

    int open_connections() const;
    int idle_connections() const;

private:
    friend class Session;

    // Adds the time from its making to its end to `total`; counts itself in `running` meanwhile.
    class UnitClock {
    public:
        UnitClock(std::atomic<long long>& total, std::atomic<int>& running)
            : total_(total)
            , running_(running)
        {
            running_.fetch_add(1);
        }
        ~UnitClock()
        {
            running_.fetch_sub(1);
            total_.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now() - started_)
                                 .count());
        }
        UnitClock(const UnitClock&) = delete;
        UnitClock& operator=(const UnitClock&) = delete;

    private:
        std::atomic<long long>& total_;
        std::atomic<int>& running_;
        const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    };

    template <typename Block>
    std::invoke_result_t<Block&, Session&> run_once(Block& block, bool& outside_effect)
    {
        using Result = std::invoke_result_t<Block&, Session&>;
        Session session(*this);
        try {
            if constexpr (std::is_void_v<Result>) {
                block(session);
                session.commit();
            } else {
                Result result = block(session);
                session.commit();
                return result;
            }
        } catch (...) {
            outside_effect = session.has_outside_effect();
            session.rollback();
            throw;
        }
    }

    ConnectionPool& pool() { return *pool_; }
    void count_statement() { statements_.fetch_add(1); }

    bool sql_echo_;
    std::unique_ptr<ConnectionPool> pool_;
    std::atomic<long long> statements_ { 0 };
    std::atomic<long long> unit_nanoseconds_ { 0 };
    std::atomic<int> units_running_ { 0 };
    StatementObserver observer_;
};

} // namespace erp::infrastructure::database
