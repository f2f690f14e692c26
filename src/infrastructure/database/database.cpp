/*
 * Builds the connection pool from the settings and passes on its counts; the destructor is defined
 * here because unique_ptr needs the complete ConnectionPool type to delete it.
 */
#include "infrastructure/database/database.h"

#include "infrastructure/database/connection_pool.h"

namespace erp::infrastructure::database {

Database::Database(const core::Settings& settings, PoolOptions pool)
    : sql_echo_(settings.sql_echo)
    , pool_(std::make_unique<ConnectionPool>(settings.database_url, pool))
{
}

Database::~Database() = default;

int Database::open_connections() const
{
    return pool_->open_connections();
}

int Database::idle_connections() const
{
    return pool_->idle_connections();
}

} // namespace erp::infrastructure::database
