#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <latch>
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

} // namespace erp::testing
