#pragma once

#include "presentation/qt/widgets/failure_guard.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QProgressBar;
class QTimer;
class QWidget;

namespace erp::presentation {

// Reads started on the window's thread and not yet applied or dropped.
int reads_in_flight();
// Runs the window's events until every read started has been applied or dropped (tests, and
// whoever must see a page's rows before going on). False when `timeout_ms` ran out first.
bool wait_for_reads(int timeout_ms = 60000);
// Waits until no worker runs a read any more; the composition root calls it before the database
// and the central client go away. Results still queued are dropped with their pages.
void finish_background_reads();

// With `wait` set, a reader that goes (with its page) first waits until no worker runs one of
// its reads, so nothing the read uses outlives it there: screen tests, whose fakes live no longer
// than the test, set it. Off in the program, where a read only uses what lives for the run.
void set_readers_wait_on_destruction(bool wait);

namespace detail {
// Runs `work` on a worker thread, then `done` on the window's thread, unless `receiver` is gone
// by then. Counted in reads_in_flight() from now until `done` ran or was dropped.
// `workers` counts the reads of one reader still on a worker.
void start_read(QObject* receiver, std::function<void()> work, std::function<void()> done,
    std::shared_ptr<std::atomic<int>> workers = {});
// The workers' pool, at most `parallel` of them for the parts of one read.
void run_parallel(std::size_t count, int parallel, const std::function<void(std::size_t)>& part);
} // namespace detail

// A page's reads, run off the window's thread: the read on a worker (its own pooled connection
// in local mode, its own request in central mode), its result applied on the window's thread.
// A result overtaken by a newer run() of the same reader is dropped; a page destroyed while its
// read runs never gets the result. A failure is shown through `failure` (report_failure) when
// the read's result would have been applied. While a read runs the page shows a busy cursor and,
// past a moment, a thin busy bar over its top edge ("backgroundReadBar"). Parented to the page.
//
//   reader_ = new BackgroundRead(this, Failure::read(kTitle, "Kasa kayıtları yüklenemedi:"));
//   reader_->run([list = callables_.list_accounts] { return list(); },
//       [this](std::vector<CashAccountSummary> rows) { list_->fill(std::move(rows)); });
//
// The read must not touch the page (it runs on another thread): it copies the callables it uses.
class BackgroundRead : public QObject {
public:
    using FailureHandler = std::function<void(const std::exception_ptr&)>;

    BackgroundRead(QWidget* page, Failure failure);
    // Failures go to `on_failure` instead, on the window's thread.
    BackgroundRead(QWidget* page, FailureHandler on_failure);
    ~BackgroundRead() override;

    // `read()` on a worker, then `apply(result)` here; the page's rows stay until then.
    template <typename Read, typename Apply> void run(Read read, Apply apply)
    {
        run(std::move(read), std::move(apply), on_failure_);
    }
    // The same, with this run's failure reported as `failure` says.
    template <typename Read, typename Apply> void run(Read read, Apply apply, Failure failure)
    {
        run(std::move(read), std::move(apply),
            FailureHandler(
                [page = page_, failure = std::move(failure)](
                    const std::exception_ptr& error) { report_failure(page, failure, error); }));
    }
    // The same, with this run's failure handed to `on_failure`.
    template <typename Read, typename Apply>
    void run(Read read, Apply apply, FailureHandler on_failure)
    {
        using Result = std::decay_t<std::invoke_result_t<Read&>>;
        auto outcome = std::make_shared<Outcome<Result>>();
        const std::uint64_t generation = begin();
        detail::start_read(
            this,
            [outcome, read = std::move(read)]() mutable {
                try {
                    outcome->value.emplace(read());
                } catch (...) {
                    outcome->error = std::current_exception();
                }
            },
            [this, outcome, generation, apply = std::move(apply),
                on_failure = std::move(on_failure)]() mutable {
                if (!finish(generation)) {
                    return;
                }
                if (outcome->error) {
                    if (on_failure) {
                        on_failure(outcome->error);
                    }
                    return;
                }
                apply(std::move(*outcome->value));
            },
            workers_);
    }

    // The parts of one read (a card's details each), `parallel` at a time on workers: each
    // `read(item)` result goes to `apply(index, result)` here as it comes, with the busy bar
    // showing how many are in; `done()` after the last. The first failure is reported once and
    // ends the run (the parts not yet started are not read). A newer run() or run_each() drops
    // what is still to come.
    template <typename Item, typename Read, typename Apply>
    void run_each(std::vector<Item> items, int parallel, Read read, Apply apply,
        std::function<void()> done = {})
    {
        using Result = std::decay_t<std::invoke_result_t<Read&, const Item&>>;
        const std::uint64_t generation = begin();
        const std::size_t count = items.size();
        set_progress(0, static_cast<int>(count));
        auto stop = std::make_shared<std::atomic<bool>>(false);
        QPointer<BackgroundRead> self(this);
        auto each = [self, stop, generation, apply](std::size_t index, Result result) mutable {
            if (!self || !self->current(generation)) {
                stop->store(true);
                return;
            }
            apply(index, std::move(result));
            self->advance();
        };
        detail::start_read(
            this,
            [items = std::move(items), parallel, read = std::move(read), stop, self, each,
                failure = std::make_shared<std::exception_ptr>()]() mutable {
                detail::run_parallel(items.size(), parallel, [&](std::size_t index) {
                    if (stop->load()) {
                        return;
                    }
                    try {
                        post_part([each, index, result = read(items[index])]() mutable {
                            each(index, std::move(result));
                        });
                    } catch (...) {
                        if (!stop->exchange(true)) {
                            *failure = std::current_exception();
                        }
                    }
                });
                if (*failure) {
                    post_part([self, error = *failure] {
                        if (self) {
                            self->part_failed_ = error;
                        }
                    });
                }
            },
            [this, generation, done = std::move(done)] {
                const std::exception_ptr error = std::exchange(part_failed_, nullptr);
                if (!finish(generation)) {
                    return;
                }
                if (error) {
                    fail(error);
                } else if (done) {
                    done();
                }
            },
            workers_);
    }

    bool busy() const { return running_ > 0; }
    QWidget* page() const { return page_; }
    // Drops every result still to come (the page's data are replaced some other way).
    void cancel();

private:
    template <typename Result> struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };

    // A piece of a run_each, queued to the window's thread from a worker.
    static void post_part(std::function<void()> part);

    std::uint64_t begin();
    bool finish(std::uint64_t generation);
    bool current(std::uint64_t generation) const { return generation == generation_; }
    void fail(const std::exception_ptr& error);
    void set_progress(int done, int total);
    void advance();
    void show_busy(bool busy);
    void place_bar();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* page_;
    FailureHandler on_failure_;
    std::uint64_t generation_ = 0;
    int running_ = 0;
    int parts_done_ = 0;
    int parts_total_ = 0;
    std::exception_ptr part_failed_;
    QProgressBar* bar_ = nullptr;
    QTimer* bar_delay_ = nullptr;
    std::shared_ptr<std::atomic<int>> workers_ = std::make_shared<std::atomic<int>>(0);
};

// A write on the window's thread (writes stay there, the dialog waiting for them): the busy
// cursor over the whole program while this lives.
class WriteInProgress {
public:
    WriteInProgress();
    ~WriteInProgress();
    WriteInProgress(const WriteInProgress&) = delete;
    WriteInProgress& operator=(const WriteInProgress&) = delete;
};

// The reader of what a page opens after a read (a statement, a card's details), made on first
// use; a newer opening drops an older one still reading, so one click opens one dialog.
BackgroundRead& detail_reader(QWidget* page);

// `read()` off the window's thread, then `open(result)` (a dialog over it) on the page; a
// failure is shown as `failure` says and opens nothing.
template <typename Read, typename Open>
void open_after_read(QWidget* page, const Failure& failure, Read read, Open open)
{
    detail_reader(page).run(std::move(read), std::move(open), failure);
}

} // namespace erp::presentation
