/*
 * Runs reads on a private thread pool and brings their results back to the window's thread as
 * queued events, while the page shows a busy cursor and, after a delay, a thin bar. start_read
 * counts the read, runs the work on a worker and posts the completion, which is skipped if its
 * receiver has gone. BackgroundRead pairs begin with finish to drive the busy display, and its
 * generation number separates the latest read from superseded ones.
 */
#include "presentation/qt/widgets/background_read.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressBar>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <thread>

namespace erp::presentation {

namespace {

// Shown only when a read lasts longer than this, so a quick one does not flicker.
constexpr int kBarDelayMs = 150;
constexpr int kBarHeight = 3;

// Raised when a read starts and lowered when its posted completion runs, so it also covers
// finished work whose result is still queued.
int in_flight = 0; // the window's thread only
std::atomic<bool> wait_on_destruction { false };

QThreadPool& read_pool()
{
    // Never destroyed: finish_background_reads() waits for it while the run's objects live.
    static auto* pool = [] {
        auto* made = new QThreadPool;
        // Two cores still give 4 threads, eight give 8.
        made->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        return made;
    }();
    return *pool;
}

// Delivers `call` on the window's thread (the application object's), or drops it when there is
// no application any more.
void post_to_window(std::function<void()> call)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        return;
    }
    QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}

} // namespace

int reads_in_flight()
{
    return in_flight;
}

// Runs the event loop while waiting, so completions and other window events are handled inside
// this call. False means reads were still in flight at the deadline.
bool wait_for_reads(int timeout_ms)
{
    const QDeadlineTimer deadline(timeout_ms);
    while (in_flight > 0) {
        if (deadline.hasExpired()) {
            return false;
        }
        // A finished read posts its result: that event ends the wait for more.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void finish_background_reads()
{
    // Waits for the workers only: completions they posted stay queued until the event loop runs.
    read_pool().waitForDone();
}

namespace detail {

// Call it on the window's thread, which owns in_flight. work must keep its exceptions to itself,
// because the steps after it post the completion and lower the worker count.
void start_read(QObject* receiver, std::function<void()> work, std::function<void()> done,
    std::shared_ptr<std::atomic<int>> workers)
{
    ++in_flight;
    if (workers) {
        ++*workers;
    }
    QPointer<QObject> guard(receiver);
    auto finished = std::make_shared<std::function<void()>>([guard, done = std::move(done)] {
        --in_flight;
        // The count above drops even when the receiver was destroyed meanwhile; only done is
        // skipped.
        if (guard) {
            done();
        }
    });
    read_pool().start([work = std::move(work), finished, workers]() mutable {
        work();
        work = {}; // what the read captured goes before the worker counts as done
        post_to_window([finished] { (*finished)(); });
        if (workers) {
            --*workers;
        }
    });
}

// Returns once every index below count has been handled. part runs on several threads at once and
// must not throw, since an exception leaving a helper ends the process.
void run_parallel(std::size_t count, int parallel, const std::function<void(std::size_t)>& part)
{
    const std::size_t threads
        = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(1, parallel)));
    std::atomic<std::size_t> next { 0 };
    const auto drain = [&] {
        // Each thread claims the next free index, so slow parts do not hold up the rest. With
        // count 10 and parallel 4, three helpers and the caller share the indices; count 0 starts
        // no helper.
        for (std::size_t index = next++; index < count; index = next++) {
            part(index);
        }
    };
    // Declared after next and drain, so the helpers are joined before the variables they reference
    // go away.
    std::vector<std::jthread> helpers;
    for (std::size_t i = 1; i < threads; ++i) {
        helpers.emplace_back(drain);
    }
    drain();
}

} // namespace detail

// Delegates with an empty handler for the shared set-up, then installs one that reports the
// failure on the page.
BackgroundRead::BackgroundRead(QWidget* page, Failure failure)
    : BackgroundRead(page, FailureHandler {})
{
    on_failure_ = [page, failure = std::move(failure)](
                      const std::exception_ptr& error) { report_failure(page, failure, error); };
}

BackgroundRead::BackgroundRead(QWidget* page, FailureHandler on_failure)
    : QObject(page)
    , page_(page)
    , on_failure_(std::move(on_failure))
{
    bar_delay_ = new QTimer(this);
    bar_delay_->setSingleShot(true);
    bar_delay_->setInterval(kBarDelayMs);
    connect(bar_delay_, &QTimer::timeout, this, [this] {
        if (!busy() || !bar_) {
            return;
        }
        place_bar();
        bar_->show();
        bar_->raise();
    });
    bar_ = new QProgressBar(page);
    bar_->setObjectName(QStringLiteral("backgroundReadBar"));
    bar_->setTextVisible(false);
    // An equal minimum and maximum makes the bar show activity without a percentage.
    bar_->setRange(0, 0);
    bar_->setFixedHeight(kBarHeight);
    bar_->hide();
    page->installEventFilter(this);
}

BackgroundRead::~BackgroundRead()
{
    // Polls only when the flag is set. start_read's worker lowers its count without needing the
    // event loop, so blocking the window's thread here does not stall it.
    while (wait_on_destruction.load() && workers_->load() > 0) {
        QThread::msleep(1);
    }
}

void set_readers_wait_on_destruction(bool wait)
{
    wait_on_destruction = wait;
}

void BackgroundRead::post_part(std::function<void()> part)
{
    post_to_window(std::move(part));
}

std::uint64_t BackgroundRead::begin()
{
    // Reads may overlap: the first one turns the busy display on, and finish turns it off when the
    // last one ends.
    ++running_;
    if (running_ == 1) {
        show_busy(true);
    }
    return ++generation_;
}

bool BackgroundRead::finish(std::uint64_t generation)
{
    --running_;
    if (running_ == 0) {
        show_busy(false);
    }
    return current(generation);
}

void BackgroundRead::cancel()
{
    // Running work is not stopped, and running_ stays as it is, so the busy display lasts until
    // finish is called.
    ++generation_;
}

void BackgroundRead::fail(const std::exception_ptr& error)
{
    if (on_failure_) {
        on_failure_(error);
    }
}

void BackgroundRead::set_progress(int done, int total)
{
    parts_done_ = done;
    parts_total_ = total;
    if (total > 0) {
        bar_->setRange(0, total);
        bar_->setValue(done);
    } else {
        bar_->setRange(0, 0);
    }
}

void BackgroundRead::advance()
{
    set_progress(parts_done_ + 1, parts_total_);
}

void BackgroundRead::show_busy(bool busy)
{
    if (busy) {
        page_->setCursor(Qt::BusyCursor);
        bar_delay_->start();
        return;
    }
    page_->unsetCursor();
    // A read that ends before the delay is over never shows its bar.
    bar_delay_->stop();
    bar_->hide();
    // Back to the range without a total, so the next read does not start with old progress.
    set_progress(0, 0);
}

void BackgroundRead::place_bar()
{
    bar_->setGeometry(0, 0, page_->width(), kBarHeight);
}

bool BackgroundRead::eventFilter(QObject* watched, QEvent* event)
{
    // A hidden bar needs no update, because the delay timer places it just before showing it.
    if (watched == page_ && event->type() == QEvent::Resize && bar_->isVisible()) {
        place_bar();
    }
    return QObject::eventFilter(watched, event);
}

// Override cursors stack, so nested objects each undo only their own.
WriteInProgress::WriteInProgress()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
}

WriteInProgress::~WriteInProgress()
{
    QGuiApplication::restoreOverrideCursor();
}

BackgroundRead& detail_reader(QWidget* page)
{
    static const QString name = QStringLiteral("detailReader");
    // Looks at direct children only, so a reader belonging to a nested page is not taken. Later
    // calls for the same page get the same reader, which the page owns.
    if (auto* made = page->findChild<BackgroundRead*>(name, Qt::FindDirectChildrenOnly)) {
        return *made;
    }
    auto* reader = new BackgroundRead(page, BackgroundRead::FailureHandler {});
    reader->setObjectName(name);
    return *reader;
}

} // namespace erp::presentation
