#pragma once

#include "infrastructure/database/database.h"
#include "infrastructure/database/session.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

// Two desktops at once on one database, as threads with a session each.
namespace erp::testing {

// Runs `first` on a thread of its own and `second` on this one while `first`'s unit of work is
// still open: `first` receives a callable `hold` that it calls inside its unit of work once it
// has written; `hold` lets `second` start and keeps `first` from committing for `keep_open`.
// Whatever `second` must wait for is then held by `first`. Errors of `first` are raised here
// after both have ended.
inline void overlapped(const std::function<void(const std::function<void()>& hold)>& first,
    const std::function<void()>& second,
    std::chrono::milliseconds keep_open = std::chrono::milliseconds(400))
{
    std::promise<void> started;
    bool signalled = false;
    std::exception_ptr failure;
    std::thread thread([&] {
        const auto signal = [&] {
            if (!signalled) {
                signalled = true;
                started.set_value();
            }
        };
        try {
            first([&] {
                signal();
                std::this_thread::sleep_for(keep_open);
            });
        } catch (...) {
            failure = std::current_exception();
        }
        signal();
    });
    started.get_future().wait();
    try {
        second();
    } catch (...) {
        thread.join();
        throw;
    }
    thread.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Runs `action(i)` for i in [0, count) on `count` threads released together; returns when all
// have ended. `action` must catch what it expects: an escaping error ends the test program.
inline void all_at_once(int count, const std::function<void(int)>& action)
{
    std::latch ready(count);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            ready.arrive_and_wait();
            action(i);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// Runs `work(session, i)` for i in [0, count) on `count` threads, each in a unit of work of its
// own whose connection is already open when all are released together, and commits each;
// returns how many failed (an error of `work` or of its commit).
inline int failures_at_once(infrastructure::database::Database& database, int count,
    const std::function<void(infrastructure::database::Session&, int)>& work)
{
    std::latch connected(count);
    std::atomic<int> failures { 0 };
    all_at_once(count, [&](int i) {
        std::optional<infrastructure::database::Session> session;
        try {
            session.emplace(database);
            session->exec("SELECT 1");
        } catch (...) {
            failures.fetch_add(1);
            connected.count_down();
            return;
        }
        connected.arrive_and_wait();
        try {
            work(*session, i);
            session->commit();
        } catch (...) {
            failures.fetch_add(1);
        }
    });
    return failures.load();
}

} // namespace erp::testing
