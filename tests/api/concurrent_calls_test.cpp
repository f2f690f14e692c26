// The client called from several threads at once, as pages read off the window's thread:
// requests overlap, each carries the token held when it was sent, and a session dropped
// meanwhile ends the later calls cleanly.
#include "api_outcome.h"
#include "infrastructure/api/erp_api_client.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace erp::testing {
namespace {

using namespace infrastructure::api;

// Answers every list at once from any thread, a moment later, and notes how many overlapped.
class OverlappingTransport final : public HttpTransport {
public:
    HttpResponse send(const HttpRequest& request) override
    {
        // The count includes the calling thread, so a lone call sees 1 and two calls inside at
        // once see 2. That is why the test asks for more than 1.
        const int now = ++running_;
        int seen = most.load();
        // Raises the maximum without a lock. A failed exchange reloads `seen`: with `now` 3 and
        // `seen` 2, if another thread stores 5 first, the loop reads 5 and stops, leaving the
        // higher value.
        while (now > seen && !most.compare_exchange_weak(seen, now)) { }
        // Holds the call open so that others can enter. The lock below is taken after this wait,
        // as holding it here would let one call in at a time.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --running_;
        {
            const std::lock_guard lock(mutex_);
            for (const auto& [name, value] : request.headers) {
                if (name == QLatin1String("Authorization")) {
                    bearers.push_back(value.toStdString());
                }
            }
        }
        if (request.url.endsWith(QLatin1String("/v1/auth/login"))) {
            return { 200, R"({"access_token": "tok-1"})" };
        }
        return { 200, R"({"items": []})" };
    }

    std::atomic<int> most { 0 };
    // Written under `mutex_` while calls run; the test reads it without the lock, after the
    // threads have been joined.
    std::vector<std::string> bearers;

private:
    std::atomic<int> running_ { 0 };
    std::mutex mutex_;
};

TEST(ConcurrentCallsTest, CallsFromSeveralThreadsOverlapAndEachSendsTheToken)
{
    auto http = std::make_shared<OverlappingTransport>();
    ErpApiClient client(QStringLiteral("https://erp.example/api"), 5.0, {}, http);
    client.login(QStringLiteral("ayse"), QStringLiteral("gizli"));

    std::atomic<int> answered { 0 };
    {
        // The inner scope matters: each jthread joins when the vector is destroyed, so the checks
        // below see the final counts.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < 10; ++i) {
                    if (client.list_cash_accounts().empty()) {
                        ++answered;
                    }
                }
            });
        }
    }
    EXPECT_EQ(answered.load(), 80);
    EXPECT_GT(http->most.load(), 1) << "the requests overlap";
    // 8 threads of 10 calls give 80. The login carries no token yet, or there would be 81.
    ASSERT_EQ(http->bearers.size(), 80u);
    for (const std::string& bearer : http->bearers) {
        EXPECT_EQ(bearer, "Bearer tok-1");
    }
}

TEST(ConcurrentCallsTest, ASessionDroppedWhileOthersReadEndsTheLaterCallsCleanly)
{
    auto http = std::make_shared<OverlappingTransport>();
    ErpApiClient client(QStringLiteral("https://erp.example/api"), 5.0, {}, http);
    client.login(QStringLiteral("ayse"), QStringLiteral("gizli"));

    std::atomic<int> answered { 0 };
    std::atomic<int> refused { 0 };
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < 20; ++i) {
                    const std::string outcome = api_outcome([&] { client.list_cash_accounts(); });
                    if (outcome == "ok") {
                        ++answered;
                    } else {
                        EXPECT_EQ(outcome, "auth: Geçerli bir sunucu oturumu bulunamadı.");
                        ++refused;
                    }
                }
            });
        }
        // A thread needs at least 20 x 2 ms = 40 ms for its calls, so a drop after about 10 ms
        // falls in the middle of the run.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        client.clear_session();
    }
    // The split between the two counts depends on scheduling, so just the sum, 4 x 20, is exact.
    EXPECT_EQ(answered.load() + refused.load(), 80);
    EXPECT_GT(refused.load(), 0);
    EXPECT_FALSE(client.has_session());
}

} // namespace
} // namespace erp::testing
