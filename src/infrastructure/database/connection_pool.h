#pragma once

#include "infrastructure/database/pool_options.h"

#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <vector>

namespace erp::infrastructure::database {

// The connections of one Database. Nothing is opened before the first acquire(); a kept
// connection is checked for liveness before it is handed out and replaced when it is broken.
// Thread-safe.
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

    private:
        friend class ConnectionPool;
        Lease(ConnectionPool& pool, std::unique_ptr<pqxx::connection> connection);

        ConnectionPool* pool_;
        std::unique_ptr<pqxx::connection> connection_;
        bool broken_ = false;
    };

    ConnectionPool(QString database_url, PoolOptions options);
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // Throws ConnectionFailure when no connection can be opened, PoolExhausted when every
    // connection stays in use for the whole time-out.
    Lease acquire();

    int open_connections() const;
    int idle_connections() const;

private:
    void give_back(std::unique_ptr<pqxx::connection> connection, bool broken) noexcept;

    const QString database_url_;
    const PoolOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    int open_ = 0; // idle and on loan
};

} // namespace erp::infrastructure::database
