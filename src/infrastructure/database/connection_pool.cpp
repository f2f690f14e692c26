#include "infrastructure/database/connection_pool.h"

#include "infrastructure/database/connection_factory.h"
#include "infrastructure/database/database_errors.h"

#include <string>

namespace erp::infrastructure::database {

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<pqxx::connection> connection)
    : pool_(&pool)
    , connection_(std::move(connection))
{
}

ConnectionPool::Lease::Lease(Lease&& other) noexcept
    : pool_(other.pool_)
    , connection_(std::move(other.connection_))
    , broken_(other.broken_)
{
}

ConnectionPool::Lease::~Lease()
{
    if (connection_) {
        pool_->give_back(std::move(connection_), broken_);
    }
}

ConnectionPool::ConnectionPool(QString database_url, PoolOptions options)
    : database_url_(std::move(database_url))
    , options_(options)
{
}

ConnectionPool::~ConnectionPool() = default;

ConnectionPool::Lease ConnectionPool::acquire()
{
    const int limit = options_.size + options_.max_overflow;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            lock.unlock();
            if (is_alive(*connection)) {
                return Lease(*this, std::move(connection));
            }
            connection.reset();
            lock.lock();
            --open_;
            continue; // a broken one makes room for a new one
        }
        if (open_ < limit) {
            ++open_;
            lock.unlock();
            try {
                return Lease(*this, open_connection(database_url_));
            } catch (...) {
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
