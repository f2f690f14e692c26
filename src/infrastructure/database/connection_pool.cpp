/*
 * Lends out database connections, keeping up to options_.size idle for reuse and allowing
 * max_overflow more. acquire returns a Lease, whose destructor hands the connection to give_back,
 * which keeps or closes it and wakes a waiter. mutex_ guards idle_ and open_ but is released while
 * a connection is opened or closed, so other threads can go on.
 */
#include "infrastructure/database/connection_pool.h"

#include "infrastructure/database/connection_factory.h"
#include "infrastructure/database/database_errors.h"

#include <string>

namespace erp::infrastructure::database {

ConnectionPool::Lease::Lease(
    ConnectionPool& pool, std::unique_ptr<pqxx::connection> connection, bool reused)
    : pool_(&pool)
    , connection_(std::move(connection))
    , reused_(reused)
{
}

ConnectionPool::Lease::Lease(Lease&& other) noexcept
    : pool_(other.pool_)
    , connection_(std::move(other.connection_))
    , broken_(other.broken_)
    , reused_(other.reused_)
{
}

ConnectionPool::Lease::~Lease()
{
    // A moved-from lease holds a null connection_, so only the last owner returns it.
    if (connection_) {
        pool_->give_back(std::move(connection_), broken_);
    }
}

ConnectionPool::ConnectionPool(QString database_url, PoolOptions options)
    : database_url_(std::move(database_url))
    , options_(options)
{
}

// Leases hold a plain pointer to the pool, so they must end before it does.
ConnectionPool::~ConnectionPool() = default;

ConnectionPool::Lease ConnectionPool::acquire()
{
    return acquire(false);
}

ConnectionPool::Lease ConnectionPool::acquire_fresh()
{
    return acquire(true);
}

ConnectionPool::Lease ConnectionPool::acquire(bool fresh)
{
    const int limit = options_.size + options_.max_overflow;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!idle_.empty() && (!fresh || open_ >= limit)) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            if (!fresh) {
                return Lease(*this, std::move(connection), true);
            }
            // No room for a new one: the kept one gives way.
            --open_;
            lock.unlock();
            connection.reset();
            // Another thread may have taken the freed place meanwhile, so the loop checks
            // everything again.
            lock.lock();
            continue;
        }
        if (open_ < limit) {
            // Counting before unlocking reserves the place, so threads arriving together cannot
            // claim the same one. With size 2 and max_overflow 1, a fourth caller waits.
            ++open_;
            lock.unlock();
            try {
                return Lease(*this, open_connection(database_url_), false);
            } catch (...) {
                // The reserved place is given back, and one waiter is woken to use it.
                lock.lock();
                --open_;
                returned_.notify_one();
                throw;
            }
        }
        if (!returned_.wait_for(
                lock, options_.timeout, [&] { return !idle_.empty() || open_ < limit; })) {
            throw PoolExhausted("all " + std::to_string(limit)
                + " database connections stayed in use for "
                + std::to_string(options_.timeout.count()) + " ms");
        }
    }
}

void ConnectionPool::give_back(std::unique_ptr<pqxx::connection> connection, bool broken) noexcept
{
    std::unique_lock lock(mutex_);
    // With size 2 and two connections already idle, a third one returned is closed.
    if (broken || !connection->is_open() || static_cast<int>(idle_.size()) >= options_.size) {
        --open_;
        lock.unlock();
        connection.reset();
    } else {
        idle_.push_back(std::move(connection));
        lock.unlock();
    }
    returned_.notify_one();
}

int ConnectionPool::open_connections() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

int ConnectionPool::idle_connections() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(idle_.size());
}

} // namespace erp::infrastructure::database
