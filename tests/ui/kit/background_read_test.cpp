// A page's read off the window's thread: applied on the window's thread, overtaken results
// dropped, failures shown once, nothing for a page that is gone, parts read several at a time.
#include "core/exceptions.h"
#include "presentation/qt/widgets/background_read.h"
#include "support/screen_harness.h"

#include <QApplication>
#include <QCursor>
#include <QProgressBar>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using erp::presentation::BackgroundRead;
using erp::presentation::Failure;
using erp::presentation::reads_in_flight;
using erp::presentation::wait_for_reads;
using namespace erp::testing;

// Runs reads through BackgroundRead and checks where their results land, which results are dropped
// and how failures are shown. Many tests hold the worker on a promise, so the test decides when a
// read may end, and call wait_for_reads before looking at what the callbacks wrote. The fixture's
// Failure gives the title and lead text of an error box, and the scripted dialog service records
// the boxes. The count of reads in flight covers every reader, so each test has to end with none
// left.
class BackgroundReadTest : public ::testing::Test {
protected:
    void SetUp() override { ui_app(); }
    // Runs after the locals of the test body are gone but before boxes is destroyed, so a read
    // that is still pending ends while the scripted dialog service exists.
    void TearDown() override { ASSERT_TRUE(wait_for_reads()); }

    ScriptedDialogService boxes;
    const Failure failure = Failure::read("Kasa", "Kasa kayıtları yüklenemedi:");
};

TEST_F(BackgroundReadTest, TheReadRunsOnAWorkerAndItsResultIsAppliedOnTheWindowsThread)
{
    QWidget page;
    auto* reader = new BackgroundRead(&page, failure);
    std::promise<void> release;
    // The worker's lambda copies this handle. A plain std::future can only be moved, which would
    // make the lambda impossible to copy.
    std::shared_future<void> released = release.get_future().share();
    // Atomic because the worker writes it; applied_on below can be a plain pointer, since the
    // result is applied on the thread that checks it.
    std::atomic<QThread*> read_on { nullptr };
    QThread* applied_on = nullptr;
    std::vector<int> shown { 1 }; // what the page showed before

    reader->run(
        [&read_on, released] {
            read_on = QThread::currentThread();
            // Holds the worker until release is set, so the checks between run and set_value are
            // certain to see a read in flight.
            released.wait();
            return std::vector<int> { 2, 3 };
        },
        [&](std::vector<int> rows) {
            applied_on = QThread::currentThread();
            shown = std::move(rows);
        });
    EXPECT_EQ(reads_in_flight(), 1);
    EXPECT_TRUE(reader->busy());
    EXPECT_EQ(page.cursor().shape(), Qt::BusyCursor);
    // Gives a result that came too early the chance to be delivered; without this turn of the loop
    // the next check would prove little.
    QApplication::processEvents();
    EXPECT_EQ(shown, std::vector<int> { 1 }) << "the old rows stay until the new ones are in";

    release.set_value();
    // The result is applied on this same thread, so the checks below count on it having been
    // delivered by the time the wait returns.
    ASSERT_TRUE(wait_for_reads());
    EXPECT_EQ(shown, (std::vector<int> { 2, 3 }));
    EXPECT_NE(read_on.load(), QApplication::instance()->thread());
    EXPECT_EQ(applied_on, QApplication::instance()->thread());
    EXPECT_FALSE(reader->busy());
    EXPECT_EQ(reads_in_flight(), 0);
    EXPECT_EQ(page.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(BackgroundReadTest, AResultOvertakenByANewerReadIsDropped)
{
    QWidget page;
    auto* reader = new BackgroundRead(&page, failure);
    std::promise<void> release_first;
    std::shared_future<void> first_released = release_first.get_future().share();
    std::vector<std::string> applied;

    // The first read is held by its promise while the second returns at once, which makes them end
    // in the opposite order to their start.
    reader->run(
        [first_released] {
            first_released.wait();
            return std::string("eski");
        },
        [&](std::string rows) { applied.push_back(rows); });
    reader->run(
        [] { return std::string("yeni"); }, [&](std::string rows) { applied.push_back(rows); });
    // The newer read ends first; the older one afterwards, and is dropped.
    while (applied.empty()) {
        // Sleeps until an event comes instead of spinning. wait_for_reads can't be used here, as
        // it would wait for the first read, which is still held.
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    EXPECT_TRUE(reader->busy()) << "busy while the older read still runs";
    release_first.set_value();
    ASSERT_TRUE(wait_for_reads());
    EXPECT_EQ(applied, std::vector<std::string> { "yeni" });
    EXPECT_FALSE(reader->busy());

    // A failure that a newer read overtook is not shown either.
    std::promise<void> release_failing;
    std::shared_future<void> failing_released = release_failing.get_future().share();
    // The return type is spelled out because a body that only throws would be deduced as void,
    // while the apply callback takes a string.
    reader->run(
        [failing_released]() -> std::string {
            failing_released.wait();
            throw std::runtime_error("bağlantı koptu");
        },
        [&](std::string rows) { applied.push_back(rows); });
    reader->run(
        [] { return std::string("son"); }, [&](std::string rows) { applied.push_back(rows); });
    // Released only after the newer read was started, so this failure counts as overtaken
    // whichever of the two workers ends first.
    release_failing.set_value();
    ASSERT_TRUE(wait_for_reads());
    EXPECT_EQ(applied, (std::vector<std::string> { "yeni", "son" }));
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(BackgroundReadTest, AFailureIsShownOnceAsTheFailureSaysAndKeepsWhatWasShown)
{
    struct Case {
        std::function<void()> raise;
        QString shown;
    };
    // One case for each way a failure is worded, written as kind, title and text. A business rule
    // error is a warning with its own text alone; another std::exception is critical, with the
    // lead text, a line break and what(); a thrown int carries no message, so a fixed text stands
    // in its place.
    const std::vector<Case> cases {
        { [] { throw erp::core::BusinessRuleError("Kasa kapalı."); }, "warning|Kasa|Kasa kapalı." },
        { [] { throw std::runtime_error("bağlantı koptu"); },
            "critical|Kasa|Kasa kayıtları yüklenemedi:\nbağlantı koptu" },
        { [] { throw 42; }, "critical|Kasa|Kasa kayıtları yüklenemedi:\nbilinmeyen hata" },
    };
    for (const Case& c : cases) {
        QWidget page;
        auto* reader = new BackgroundRead(&page, failure);
        int applied = 0;
        // The raised exception leaves before the return, which is there to give the read an int
        // result that matches the apply callback.
        reader->run(
            [raise = c.raise] {
                raise();
                return 1;
            },
            [&](int) { ++applied; });
        // The list must hold exactly this one entry in every round, so a box left over from the
        // case before would fail here too.
        EXPECT_EQ(boxes.take_summaries(), QStringList { c.shown }) << c.shown.toStdString();
        EXPECT_EQ(applied, 0);
        EXPECT_FALSE(reader->busy());
    }
}

TEST_F(BackgroundReadTest, APageDestroyedWhileItsReadRunsGetsNoResult)
{
    // As in the program: the page goes at once, its reads end on their own.
    erp::presentation::set_readers_wait_on_destruction(false);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Shared counters captured by value stay alive as long as a callback holds them, however late
    // it runs.
    auto applied = std::make_shared<int>(0);
    auto failed = std::make_shared<int>(0);
    {
        auto page = std::make_unique<QWidget>();
        // A handler of its own takes the place of the fixture's Failure, so a late failure is
        // counted here instead of opening a box.
        auto* reader = new BackgroundRead(page.get(),
            BackgroundRead::FailureHandler([failed](const std::exception_ptr&) { ++*failed; }));
        reader->run(
            [released] {
                released.wait();
                return std::vector<int>(1000, 7);
            },
            [applied](std::vector<int>) { ++*applied; });
        auto* failing = new BackgroundRead(page.get(),
            BackgroundRead::FailureHandler([failed](const std::exception_ptr&) { ++*failed; }));
        failing->run(
            [released]() -> int {
                released.wait();
                throw std::runtime_error("geç kaldı");
            },
            [applied](int) { ++*applied; });
        // Two readers with one read each: the count is shared, not kept per reader.
        EXPECT_EQ(reads_in_flight(), 2);
    } // the page goes while both reads run
    release.set_value();
    ASSERT_TRUE(wait_for_reads());
    EXPECT_EQ(*applied, 0);
    EXPECT_EQ(*failed, 0);
    EXPECT_EQ(reads_in_flight(), 0);
    // The setting belongs to no object and would last beyond this test, so it is put back for the
    // tests that follow.
    erp::presentation::set_readers_wait_on_destruction(true);
}

// Many parts, a few at a time: each result applied here as it comes, the bar counting them.
TEST_F(BackgroundReadTest, PartsAreReadSeveralAtATimeAndAppliedAsTheyCome)
{
    QWidget page;
    page.resize(400, 300);
    // A child of a hidden window is never visible, so the page is shown to give the bar's final
    // visibility check a meaning.
    page.show();
    auto* reader = new BackgroundRead(&page, failure);
    std::vector<int> items(40);
    for (int i = 0; i < 40; ++i) {
        // Each item equals its index, so index * 10 tells whether a result came back with the
        // right index even when parts finish out of order.
        items[static_cast<std::size_t>(i)] = i;
    }
    std::atomic<int> running { 0 };
    std::atomic<int> most { 0 };
    std::vector<int> applied;
    std::vector<int> progress;
    bool done = false;
    auto* bar = page.findChild<QProgressBar*>("backgroundReadBar");
    ASSERT_NE(bar, nullptr);
    reader->run_each(
        items, 4,
        [&](const int& item) {
            const int now = ++running;
            int seen = most.load();
            // Raises the maximum without a lock. A failed exchange reloads seen: with now at 3 and
            // seen at 2, if another worker has just stored 4, seen becomes 4 and the loop ends.
            while (now > seen && !most.compare_exchange_weak(seen, now)) { }
            // Keeps each part running long enough for others to start beside it; instant parts
            // might never overlap.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            --running;
            return item * 10;
        },
        [&](std::size_t index, int result) {
            EXPECT_EQ(QThread::currentThread(), QApplication::instance()->thread());
            EXPECT_EQ(result, static_cast<int>(index) * 10);
            applied.push_back(result);
            // Read while the part in hand is not counted yet, hence 0 for the first and 39 for the
            // last of 40.
            progress.push_back(bar->value());
        },
        [&] { done = true; });
    ASSERT_TRUE(wait_for_reads());
    EXPECT_TRUE(done);
    ASSERT_EQ(applied.size(), 40u);
    EXPECT_LE(most.load(), 4);
    EXPECT_GT(most.load(), 1) << "the parts overlap";
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 39) << "the bar counts the parts already in";
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(BackgroundReadTest, APartThatFailsIsShownOnceAndEndsTheRest)
{
    QWidget page;
    auto* reader = new BackgroundRead(&page, failure);
    std::vector<int> items(100);
    std::atomic<int> read { 0 };
    int applied = 0;
    bool done = false;
    reader->run_each(
        items, 3,
        [&](const int&) {
            // The first four parts to get here return and all later ones throw, so at most four
            // results can be applied. Parts already running beside the fifth may throw as well,
            // yet a single box is expected.
            if (++read >= 5) {
                throw std::runtime_error("sunucu yanıt vermedi");
            }
            return 1;
        },
        [&](std::size_t, int) { ++applied; }, [&] { done = true; });
    EXPECT_EQ(boxes.take_summaries(),
        QStringList { "critical|Kasa|Kasa kayıtları yüklenemedi:\nsunucu yanıt vermedi" });
    EXPECT_FALSE(done);
    EXPECT_LT(read.load(), 100) << "the parts not started are not read";
    EXPECT_LE(applied, 4);

    // A newer run drops the parts still to come of an older one.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<int> seen;
    // One part at a time: the first waits on the promise while the run below overtakes it, so none
    // of 1, 2 and 3 may reach seen.
    reader->run_each(
        std::vector<int> { 1, 2, 3 }, 1,
        [released](const int& item) {
            released.wait();
            return item;
        },
        [&](std::size_t, int item) { seen.push_back(item); });
    reader->run([] { return 9; }, [&](int item) { seen.push_back(item); });
    release.set_value();
    ASSERT_TRUE(wait_for_reads());
    EXPECT_EQ(seen, std::vector<int> { 9 });
}

} // namespace
