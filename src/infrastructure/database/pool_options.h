#pragma once

#include <chrono>

namespace erp::infrastructure::database {

// Size of the connection pool: `size` connections are kept, up to `max_overflow` more are
// opened under load and closed again when they come back; a session that finds all of them in
// use waits up to `timeout` for one.
struct PoolOptions {
    int size = 10;
    int max_overflow = 20;
    std::chrono::milliseconds timeout { 30'000 };
};

} // namespace erp::infrastructure::database
