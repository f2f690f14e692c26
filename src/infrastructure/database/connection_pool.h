#pragma once

#include "infrastructure/database/pool_options.h"

#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <vector>

namespace erp::infrastructure::database {

// The connections of one Database. Nothing is opened before the first acquire(). A kept
// connection is handed out as it is, without a round trip to check it: the session finds a
// broken one at its BEGIN, discards it and takes a fresh one (acquire_fresh). Thread-safe.
class ConnectionPool {
public:
    // A connection on loan; it goes back to the pool when the lease ends.
    class Lease {
    public:
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        pqxx::connection& connection() { return *connection_; }
        // The connection is unusable (lost, or left in an unknown state): close it on return.
        void discard() { broken_ = true; }
        // The connection was kept from an earlier lease, not opened for this one.
        bool reused() const { return reused_; }

    private:
        friend class ConnectionPool;
        Lease(ConnectionPool& pool, std::unique_ptr<pqxx::connection> connection, bool reused);

        ConnectionPool* pool_;
        std::unique_ptr<pqxx::connection> connection_;
        bool broken_ = false;
        bool reused_ = false;
    };

    ConnectionPool(QString database_url, PoolOptions options);
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // Throws ConnectionFailure when no connection can be opened, PoolExhausted when every
    // connection stays in use for the whole time-out.
    Lease acquire();
    // A newly opened connection, never a kept one; when the limit is reached, a kept one is
    // closed to make room. Throws as acquire().
    Lease acquire_fresh();

    int open_connections() const;
    int idle_connections() const;

private:
    Lease acquire(bool fresh);
    void give_back(std::unique_ptr<pqxx::connection> connection, bool broken) noexcept;

    const QString database_url_;
    const PoolOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    int open_ = 0; // idle and on loan
};

} // namespace erp::infrastructure::database
