// What a user waits for on each screen: every module page and every statement or detail
// dialog a page offers, opened offscreen over the generated agency through the real local
// adapters, from construction to the first filled paint (the first refresh done and a grab()
// taken). Beside the whole wait, the time of the page's calls alone (the database's units of
// work while it opened) and the difference: the screen's own cost. Also the login to the
// dashboard painted (a later login of the day, and the first, whose dump runs beside the
// window), a theme change (the dashboard rebuilt) and a bank posting with the list's reload;
// a search keystroke, a reload ("Yenile") and a switch back to a page already built on the
// largest lists. Beside each row the longest gap of a 5 ms timer on the window's thread while
// it ran ("stall"): how long the window could not answer.
//
//   screens_bench --size=small|medium|large [benchmark flags]
//
// ERP_BENCH_DATABASE_URL and ERP_BENCH_ADMIN_PASSWORD as for agency_bench. The day's dumps go
// under the working folder (backups/database). scripts/bench screens sets all of that up.

#include "agency.h"
#include "offscreen_screen.h"
#include "reporting_dialogs.h"
#include "infrastructure/background_backup.h"
#include "infrastructure/database/database.h"
#include "presentation/qt/adapters/local_page_callables.h"
#include "presentation/qt/application.h"
#include "presentation/qt/bank/bank_detail_dialog.h"
#include "presentation/qt/bank/bank_page.h"
#include "presentation/qt/cash/cash_detail_dialog.h"
#include "presentation/qt/catalog_quotes/quote_detail_dialog.h"
#include "presentation/qt/credit_cards/credit_card_management_dialog.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/employees/employee_detail_dialog.h"
#include "presentation/qt/finance_page.h"
#include "presentation/qt/instruments/instrument_detail_dialog.h"
#include "presentation/qt/invoices/invoice_detail_dialog.h"
#include "presentation/qt/jobs/job_detail_dialog.h"
#include "presentation/qt/module_titles.h"
#include "presentation/qt/orders/order_detail_dialog.h"
#include "presentation/qt/parties/party_detail_dialog.h"
#include "presentation/qt/stock/stock_detail_dialog.h"
#include "presentation/qt/themes.h"
#include "presentation/qt/widgets/background_read.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <pqxx/pqxx>
#include <string>
#include <vector>

namespace {

namespace db = erp::infrastructure::database;
namespace ui = erp::presentation;
namespace titles = erp::presentation::module_titles;
using Clock = std::chrono::steady_clock;

// The content area of a maximised main window on a full HD screen: pages open at this size.
constexpr int kPageWidth = 1680;
constexpr int kPageHeight = 960;

struct Bench {
    std::string url;
    bench::Agency agency;
    db::Database* database = nullptr; // the signed-in program's
    ui::QtApplication* program = nullptr;
    ui::adapters::PageCallables callables;
    ui::PageFactories factories;
    bench::ReportingDialogs* dialogs = nullptr;
};
Bench g;

// Runs what the event loop has queued: first refreshes, layouts, deferred deletions.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop for about `milliseconds`, timers included.
void spin(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Settles, then keeps the event loop running while a unit of work of `database`, a pooled
// thread or a page's read is still busy, so that reads running off the window's thread (and
// what they make ready after their unit of work) are waited for too.
void settle_until_done(const db::Database& database)
{
    settle();
    while (database.units_running() > 0 || QThreadPool::globalInstance()->activeThreadCount() > 0
        || ui::reads_in_flight() > 0) {
        spin(2);
        settle();
    }
}

// The longest gap between two ticks of a 5 ms timer on the window's thread while it runs,
// from its start to its end: the longest time the window could not answer input or paint.
class StallMeter {
public:
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        last_ = Clock::now();
        timer_.start();
    }
    double stop_ms()
    {
        tick();
        timer_.stop();
        return std::chrono::duration<double, std::milli>(longest_).count();
    }

private:
    void tick()
    {
        const auto now = Clock::now();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    QTimer timer_;
    Clock::time_point last_;
    Clock::duration longest_ {};
};

// The rows of the largest table a screen holds.
int table_rows(const QWidget* screen)
{
    int rows = 0;
    for (const QTableView* table : screen->findChildren<QTableView*>()) {
        if (table->model() != nullptr) {
            rows = std::max(rows, table->model()->rowCount());
        }
    }
    return rows;
}

// A page as the main window holds it: in a scroll area, no smaller than 860 x 620.
std::unique_ptr<QWidget> in_window(QWidget* page)
{
    auto window = std::make_unique<QScrollArea>();
    window->setWidgetResizable(true);
    window->setFrameShape(QFrame::NoFrame);
    page->setMinimumSize(860, 620);
    window->setWidget(page);
    window->resize(kPageWidth, kPageHeight);
    window->show();
    return window;
}

std::unique_ptr<QWidget> shown(std::unique_ptr<QWidget> dialog)
{
    dialog->show();
    return dialog;
}

struct Sample {
    double open_ms = 0;
    double calls_ms = 0;
    double statements = 0;
    double rows = 0;
    double stall_ms = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void report(benchmark::State& state, const std::vector<Sample>& samples, const char* target)
{
    std::vector<double> open, calls, statements, rows;
    double stall = 0; // the worst sample's: the window must never stall longer
    for (const Sample& s : samples) {
        open.push_back(s.open_ms);
        calls.push_back(s.calls_ms);
        statements.push_back(s.statements);
        rows.push_back(s.rows);
        stall = std::max(stall, s.stall_ms);
    }
    state.counters["stall_ms"] = stall;
    state.counters["open_ms"] = median(open);
    state.counters["calls_ms"] = median(calls);
    state.counters["statements"] = median(statements);
    state.counters["rows"] = median(rows);
    state.counters["messages"] = g.dialogs->shown;
    state.SetLabel(target);
    g.dialogs->shown = 0;
}

double milliseconds(std::chrono::nanoseconds span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

// Runs `act`, which does what the user waits for, waits for the reads it started, and paints
// the widget `shown()` then gives: the wait, the time of the units of work of `database`
// meanwhile, the statements they sent and the longest stall of the window's thread.
Sample timed(const db::Database& database, const std::function<void()>& act,
    const std::function<QWidget*()>& shown_widget)
{
    const auto calls_before = database.unit_time();
    const long long statements_before = database.statement_count();
    StallMeter stalls;
    const auto started = Clock::now();
    act();
    settle_until_done(database);
    QWidget* shown = shown_widget();
    if (shown == nullptr) {
        std::fprintf(stderr, "nothing was opened\n");
        std::exit(1);
    }
    const QPixmap painted = shown->grab();
    const auto ended = Clock::now();
    const double stall = stalls.stop_ms();
    benchmark::DoNotOptimize(painted);
    return { .open_ms = milliseconds(ended - started),
        .calls_ms = milliseconds(database.unit_time() - calls_before),
        .statements = double(database.statement_count() - statements_before),
        .rows = double(table_rows(shown)),
        .stall_ms = stall };
}

// The same for an `act` that gives the widget that shows what it did.
Sample timed(const db::Database& database, const std::function<QWidget*()>& act)
{
    QWidget* shown = nullptr;
    return timed(database, [&] { shown = act(); }, [&] { return shown; });
}

// Times `open` (which builds and shows a screen) to the first filled paint; the screen is
// closed outside the clock.
Sample sample(const std::function<std::unique_ptr<QWidget>()>& open)
{
    std::unique_ptr<QWidget> screen;
    const Sample s = timed(*g.database, [&] {
        screen = open();
        return screen.get();
    });
    screen.reset();
    settle_until_done(*g.database);
    return s;
}

// Targets: a page or dialog's own cost within half a second; the login within a second. Every
// row: no stall of the window's thread longer than 0.1 s.
constexpr const char* kOwnTarget = "own";
constexpr const char* kLoginTarget = "login";
constexpr const char* kNoTarget = "";
constexpr double kOwnLimitMs = 500.0;
constexpr double kLoginLimitMs = 1000.0;
constexpr double kStallLimitMs = 100.0;

// Takes `one` once to warm up (the pool's connection, the server's caches, fonts and styles),
// then once per iteration, and reports the samples.
std::vector<Sample> repeat(benchmark::State& state, const std::function<Sample()>& one)
{
    one();
    std::vector<Sample> samples;
    for (auto _ : state) {
        samples.push_back(one());
        state.SetIterationTime(samples.back().open_ms / 1000.0);
    }
    return samples;
}

void measure(benchmark::State& state, const std::function<std::unique_ptr<QWidget>()>& open,
    const char* target = kOwnTarget)
{
    report(state, repeat(state, [&open] { return sample(open); }), target);
}

void page(benchmark::State& state, ui::PageFactory ui::PageFactories::*factory)
{
    measure(state, [factory] { return in_window((g.factories.*factory)()); });
}

// The login as the user meets it: the password check and the login's unit of work, the start
// of the main window, and the dashboard's first paint (its frame; its figures follow from a
// read beside the window). "open" ends at that paint; the pieces, and when the figures are in
// and painted too, are given beside. On the first login of the day the day's dump starts
// beside the window; it is waited for outside the clock and removed, so the next sample is a
// first login again.
void login(benchmark::State& state, bool first_of_day)
{
    const auto remove_dumps = [] { QDir(QStringLiteral("backups")).removeRecursively(); };
    std::vector<double> dumps, checks, windows, paints, figures;
    const auto one = [&] {
        if (first_of_day) {
            remove_dumps();
        }
        // Made before the clock: it opens nothing until the login.
        auto program = std::make_unique<ui::QtApplication>(*qApp);
        const db::Database& database = program->database();
        const auto calls_before = database.unit_time();
        const long long statements_before = database.statement_count();
        StallMeter stalls;
        const auto started = Clock::now();
        if (!program->login(QStringLiteral("admin"), bench::password(), std::nullopt).accepted) {
            std::fprintf(stderr, "the login was refused\n");
            std::exit(1);
        }
        const auto checked = Clock::now();
        program->start_local_application();
        const auto built = Clock::now();
        settle();
        QWidget* window = program->main_window();
        QPixmap painted = window->grab();
        const auto first_paint = Clock::now();
        const auto calls_at_paint = database.unit_time();
        const long long statements_at_paint = database.statement_count();
        settle_until_done(database);
        painted = window->grab();
        const auto complete = Clock::now();
        const double stall = stalls.stop_ms();
        benchmark::DoNotOptimize(painted);
        checks.push_back(milliseconds(checked - started));
        windows.push_back(milliseconds(built - checked));
        paints.push_back(milliseconds(first_paint - built));
        figures.push_back(milliseconds(complete - started));
        const Sample s { .open_ms = milliseconds(first_paint - started),
            .calls_ms = milliseconds(calls_at_paint - calls_before),
            .statements = double(statements_at_paint - statements_before),
            .rows = double(table_rows(window)),
            .stall_ms = stall };
        const auto ended = Clock::now();
        // Written beside the window, measured from the window to its end.
        erp::infrastructure::BackgroundBackup::wait_for_running();
        dumps.push_back(std::chrono::duration<double>(Clock::now() - ended).count());
        program.reset();
        settle();
        return s;
    };
    const std::vector<Sample> samples = repeat(state, one);
    for (auto* warm : { &dumps, &checks, &windows, &paints, &figures }) {
        warm->erase(warm->begin()); // the warm-up's
    }
    if (first_of_day) {
        remove_dumps();
        state.counters["dump_s"] = median(dumps);
    }
    state.counters["check_ms"] = median(checks);
    state.counters["window_ms"] = median(windows);
    state.counters["paint_ms"] = median(paints);
    state.counters["figures_ms"] = median(figures);
    report(state, samples, kLoginTarget);
}

// The main window's theme changed: the dashboard rebuilt in the new design and painted.
void theme_change(benchmark::State& state)
{
    const QString themes[]
        = { ui::theme_value(ui::Theme::Modern), ui::theme_value(ui::Theme::Corporate) };
    int next = 0;
    ui::MainWindow* window = g.program->main_window();
    const auto change = [&] {
        return timed(*g.database, [&] {
            g.program->apply_theme(themes[next++ % 2]);
            return window;
        });
    };
    const std::vector<Sample> samples = repeat(state, change);
    g.program->apply_theme(ui::theme_value(ui::Theme::Corporate));
    settle();
    report(state, samples, kNoTarget);
}

// A posting into the main bank account as the user waits for it: the call, then the page's
// reload of its list and the paint. The posted rows are removed outside the clock.
void bank_posting(benchmark::State& state)
{
    QWidget* built = g.factories.bank_page_factory();
    auto* bank_page = qobject_cast<ui::BankPage*>(built);
    std::unique_ptr<QWidget> window = in_window(built);
    settle();
    pqxx::connection connection(g.url);
    const auto undo = [&] {
        pqxx::nontransaction q(connection);
        q.exec("DELETE FROM bank_transactions WHERE reference_no = 'OLCUM'");
    };
    const auto post = [&] {
        const Sample s = timed(*g.database, [&] {
            g.callables.bank->add_transaction(g.agency.main_bank,
                { .transaction_type = QStringLiteral("inflow"),
                    .transaction_date = QDateTime::currentDateTime(),
                    .amount = erp::core::Decimal::parse("10.00"),
                    .fee_amount = erp::core::Decimal::parse("0.00"),
                    .reference_no = QStringLiteral("OLCUM") });
            bank_page->refresh();
            return window.get();
        });
        undo();
        return s;
    };
    report(state, repeat(state, post), kNoTarget);
}

// A page of the program's main window, built once, and what the user does on it.
struct OnPage {
    QString title;
    QWidget* page = nullptr;
};

OnPage built_page(const QString& title)
{
    ui::MainWindow* window = g.program->main_window();
    window->open_module(title);
    settle_until_done(*g.database);
    QWidget* page = window->cached_page(title);
    if (page == nullptr) {
        std::fprintf(stderr, "the main window has no page %s\n", qPrintable(title));
        std::exit(1);
    }
    return { title, page };
}

// One letter typed into the page's search: the filter and the repaint. The search is emptied
// again outside the clock, so each sample filters the whole list.
void keystroke(benchmark::State& state, const QString& title)
{
    const OnPage on = built_page(title);
    // The list's search: the field with a clear button (add_list_frame's).
    QLineEdit* search = nullptr;
    for (QLineEdit* field : on.page->findChildren<QLineEdit*>()) {
        if (field->isClearButtonEnabled() && field->isVisible()) {
            search = field;
            break;
        }
    }
    if (search == nullptr) {
        state.SkipWithError("the page has no search");
        return;
    }
    const auto one = [&] {
        search->clear();
        settle_until_done(*g.database);
        const Sample s = timed(*g.database, [&] {
            search->setFocus();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(search, &press);
            QCoreApplication::sendEvent(search, &release);
            return on.page;
        });
        return s;
    };
    const std::vector<Sample> samples = repeat(state, one);
    search->clear();
    settle_until_done(*g.database);
    report(state, samples, kNoTarget);
}

// "Yenile" pressed on a filled page: the read and the refill.
void reload(benchmark::State& state, const QString& title)
{
    const OnPage on = built_page(title);
    QPushButton* button = nullptr;
    for (QPushButton* candidate : on.page->findChildren<QPushButton*>()) {
        if (candidate->text() == QStringLiteral("Yenile")
            || candidate->text() == QStringLiteral("↻ Yenile")) {
            button = candidate;
            break;
        }
    }
    if (button == nullptr) {
        state.SkipWithError("the page has no \"Yenile\"");
        return;
    }
    const auto one = [&] {
        return timed(*g.database, [&] {
            button->click();
            return on.page;
        });
    };
    report(state, repeat(state, one), kNoTarget);
}

// Back to a page built before, from a page that reads nothing (the processes).
void page_switch(benchmark::State& state, const QString& title)
{
    const OnPage on = built_page(title);
    ui::MainWindow* window = g.program->main_window();
    const auto one = [&] {
        window->open_module(titles::kProcesses);
        settle_until_done(*g.database);
        return timed(*g.database, [&] {
            window->open_module(title);
            return on.page;
        });
    };
    report(state, repeat(state, one), kNoTarget);
}

// The table: one row per screen.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    explicit TableReporter(std::string size)
        : size_(std::move(size))
    {
    }
    bool ReportContext(const Context&) override
    {
        std::printf("\n| screen (%s) | open ms | calls ms | own ms | statements | rows | "
                    "own µs per row | target | stall ms | stall limit |\n"
                    "|---|---:|---:|---:|---:|---:|---:|---|---:|---|\n",
            size_.c_str());
        std::fflush(stdout);
        return true;
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                std::fprintf(
                    stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
                continue;
            }
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            const auto counter = [&run](const char* name) {
                const auto found = run.counters.find(name);
                return found == run.counters.end() ? -1.0 : double(found->second);
            };
            const double open = counter("open_ms");
            const double calls = counter("calls_ms");
            const double own = open - calls;
            const double rows = counter("rows");
            char per_row[32] = "–";
            if (rows >= 100) {
                std::snprintf(per_row, sizeof per_row, "%.1f", own * 1000.0 / rows);
            }
            std::string verdict = "–";
            if (run.report_label == kOwnTarget) {
                verdict = std::string("own ≤ 500 ms: ") + (own <= kOwnLimitMs ? "met" : "missed");
            } else if (run.report_label == kLoginTarget) {
                verdict = std::string("open ≤ 1 s: ") + (open <= kLoginLimitMs ? "met" : "missed");
            }
            const double stall = counter("stall_ms");
            const std::string stall_verdict
                = std::string("≤ 100 ms: ") + (stall <= kStallLimitMs ? "met" : "missed");
            if (counter("messages") > 0) {
                verdict += " (a message box was shown)";
            }
            std::string name = run.run_name.function_name;
            if (const double check = counter("check_ms"); check >= 0) {
                char note[160];
                std::snprintf(note, sizeof note,
                    " (password check and login %.0f ms, window %.0f ms, first paint %.0f ms; "
                    "figures in at %.0f ms)",
                    check, counter("window_ms"), counter("paint_ms"), counter("figures_ms"));
                name += note;
            }
            if (const double dump = counter("dump_s"); dump >= 0) {
                char note[64];
                std::snprintf(note, sizeof note, " (dump beside it: %.1f s)", dump);
                name += note;
            }
            std::printf("| %s | %.1f | %.1f | %.1f | %.0f | %.0f | %s | %s | %.1f | %s |\n",
                name.c_str(), open, calls, own, counter("statements"), rows, per_row,
                verdict.c_str(), stall, stall_verdict.c_str());
            std::fflush(stdout);
        }
    }
    void Finalize() override { }

private:
    std::string size_;
};

template <typename Function> void add(const char* name, Function function, int iterations)
{
    benchmark::RegisterBenchmark(name, function)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
}

// A dialog as its page opens it: the page's read of one record beside the window, then the
// dialog `open(result)` makes over it on the window's thread (open_after_read, as the pages
// call it).
template <typename Read, typename Open>
void dialog_after_read(benchmark::State& state, const Read& read, const Open& open)
{
    QWidget page; // what the dialog is opened from
    const auto one = [&] {
        std::unique_ptr<QWidget> dialog;
        const Sample sampled = timed(
            *g.database,
            [&] {
                ui::open_after_read(&page, ui::Failure::operation(QStringLiteral("Ölçüm")), read,
                    [&dialog, &open](auto details) { dialog = open(std::move(details)); });
            },
            [&dialog] { return dialog.get(); });
        dialog.reset();
        settle_until_done(*g.database);
        return sampled;
    };
    report(state, repeat(state, one), kOwnTarget);
}

template <typename Dialog, typename Read> void add_dialog(const char* name, Read read, int n)
{
    add(
        name,
        [read](benchmark::State& s) {
            dialog_after_read(s, read,
                [](auto details) { return shown(std::make_unique<Dialog>(std::move(details))); });
        },
        n);
}

} // namespace

int main(int argc, char** argv)
{
    std::string size = "small";
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--size=", 0) == 0)
            size = argument.substr(7);
        else
            rest.push_back(argv[i]);
    }
    const int scale = bench::scale_of(size);
    const bool large = scale >= 100;
    g.url = bench::environment("ERP_BENCH_DATABASE_URL");
    // The program's own settings (and its dump tool) read the database from here.
    qputenv("DATABASE_URL", QByteArray::fromStdString(g.url));

    QTemporaryDir platform_folder;
    bench::choose_offscreen_platform(platform_folder);
    QApplication qt(argc, argv);
    bench::ReportingDialogs dialogs;
    ui::install_dialog_service(&dialogs);
    g.dialogs = &dialogs;

    {
        erp::core::Settings settings;
        settings.database_url = QString::fromStdString(g.url);
        db::Database database(settings);
        bench::prepare(database, g.url, scale);
    }
    g.agency = bench::find_agency(g.url);

    // The program signed in once for the pages and dialogs, its day's dump done.
    ui::QtApplication program(qt);
    if (!program.login(QStringLiteral("admin"), bench::password(), std::nullopt).accepted) {
        std::fprintf(stderr, "the login was refused\n");
        return 1;
    }
    program.start_local_application();
    settle(); // the dashboard's first read, then the day's dump starts
    erp::infrastructure::BackgroundBackup::wait_for_running();
    settle();
    g.program = &program;
    g.database = &program.database();
    g.callables = ui::adapters::local_page_callables(
        program.local_adapter(), [&program](const QString& theme) { program.apply_theme(theme); },
        [] { return true; });
    g.callables.rights = { .financial_access = true, .write_access = true };
    g.factories = ui::page_factories(g.callables);

    const int n = large ? 3 : 5;
    using F = ui::PageFactories;
    add(
        "login to the dashboard, a later login of the day",
        [](benchmark::State& s) { login(s, false); }, n);
    add(
        "login to the dashboard, the first login of the day",
        [](benchmark::State& s) { login(s, true); }, large ? 2 : 3);
    add("theme change, the dashboard rebuilt", theme_change, n);
    add("posting into the main bank account, with the list's reload", bank_posting, n);

    const std::pair<const char*, ui::PageFactory F::*> pages[] = {
        { "page: dashboard", &F::dashboard_page_factory },
        { "page: parties", &F::party_page_factory },
        { "page: jobs", &F::job_page_factory },
        { "page: quotes", &F::quote_page_factory },
        { "page: service catalogue", &F::service_catalog_page_factory },
        { "page: processes", &F::process_page_factory },
        { "page: income and expense", &F::income_expense_page_factory },
        { "page: payments", &F::payments_page_factory },
        { "page: cash (the finance page's first tab)", &F::cash_page_factory },
        { "page: bank (the finance page's second tab)", &F::bank_page_factory },
        { "page: cheques and notes", &F::instrument_page_factory },
        { "page: invoices", &F::invoice_page_factory },
        { "page: stock", &F::stock_page_factory },
        { "page: purchase orders", &F::purchase_page_factory },
        { "page: sales", &F::sales_page_factory },
        { "page: employees", &F::employee_page_factory },
        { "page: reports", &F::reports_page_factory },
        { "page: documents", &F::documents_page_factory },
        { "page: calendar", &F::calendar_page_factory },
        { "page: settings", &F::settings_page_factory },
    };
    for (const auto& [name, factory] : pages) {
        add(
            name, [factory](benchmark::State& s) { page(s, factory); }, n);
    }
    add(
        "page: finance, both tabs",
        [](benchmark::State& s) {
            measure(s, [] {
                return in_window(new ui::FinancePage(
                    g.factories.cash_page_factory, g.factories.bank_page_factory));
            });
        },
        n);

    // The largest lists: a keystroke in their search, "Yenile", and a switch back to them.
    const std::pair<const char*, QString> lists[] = {
        { "jobs", titles::kJobs },
        { "income and expense", titles::kIncomeExpense },
        { "invoices", titles::kInvoices },
        { "parties", titles::kParties },
        { "payments", titles::kPayments },
    };
    for (const auto& [name, title] : lists) {
        const QString module = title;
        add(
            (std::string("search keystroke: ") + name).c_str(),
            [module](benchmark::State& s) { keystroke(s, module); }, n);
        add(
            (std::string("reload: ") + name).c_str(),
            [module](benchmark::State& s) { reload(s, module); }, n);
        add(
            (std::string("page switch: back to ") + name).c_str(),
            [module](benchmark::State& s) { page_switch(s, module); }, n);
    }

    const auto& c = g.callables;
    for (const auto& [name, party] :
        { std::pair { "dialog: a typical party's statement", &g.agency.party },
            std::pair { "dialog: the largest party's statement", &g.agency.busy_party } }) {
        add(
            name,
            [&c, party](benchmark::State& s) {
                dialog_after_read(
                    s, [read = c.parties->get_party_details, id = *party] { return read(id); },
                    [&c](const erp::application::parties::PartyDetails& details) {
                        return shown(std::make_unique<ui::PartyDetailDialog>(
                            details, ui::detail_callables(*c.parties)));
                    });
            },
            n);
    }
    add_dialog<ui::CashDetailDialog>(
        "dialog: the main cash box's statement",
        [&c] { return c.cash->get_details(g.agency.main_box); }, n);
    add_dialog<ui::BankDetailDialog>(
        "dialog: the main bank account's statement",
        [&c] { return c.bank->get_details(g.agency.main_bank); }, n);
    add(
        "dialog: credit cards",
        [&c](benchmark::State& s) {
            measure(s, [&c] {
                const auto& b = *c.bank;
                return shown(std::make_unique<ui::CreditCardManagementDialog>(
                    ui::CreditCardManagementCallables { .list_cards = b.list_credit_cards,
                        .create_card = b.create_credit_card,
                        .set_active = b.set_credit_card_active,
                        .delete_card = b.delete_credit_card }));
            });
        },
        n);
    add_dialog<ui::JobDetailDialog>(
        "dialog: a job", [&c] { return c.jobs->get_job(g.agency.job); }, n);
    add_dialog<ui::QuoteDetailDialog>(
        "dialog: a quote", [&c] { return c.quotes->get_quote(g.agency.quote); }, n);
    add_dialog<ui::InvoiceDetailDialog>(
        "dialog: an invoice", [&c] { return c.invoices->get_details(g.agency.invoice); }, n);
    add_dialog<ui::OrderDetailDialog>(
        "dialog: an order", [&c] { return c.purchase->get_order(g.agency.order); }, n);
    add_dialog<ui::EmployeeDetailDialog>(
        "dialog: an employee", [&c] { return c.employees->get_employee(g.agency.employee); }, n);
    add_dialog<ui::InstrumentDetailDialog>(
        "dialog: a cheque", [&c] { return c.instruments->get_details(g.agency.instrument); }, n);
    add_dialog<ui::StockDetailDialog>(
        "dialog: a typical product's movements",
        [&c] { return c.stock->get_product_details(g.agency.product); }, n);
    add_dialog<ui::StockDetailDialog>(
        "dialog: the busiest product's movements",
        [&c] { return c.stock->get_product_details(g.agency.busy_product); }, n);

    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    TableReporter table(size);
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    ui::install_dialog_service(nullptr);
    return 0;
}
