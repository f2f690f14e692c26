/*
 * Builds the panel once, for the design read at construction, and then fills the same widgets from
 * every later read. Figures travel from the background read through fill_figures; reminder lists
 * pass through show_reminders, which keeps the open ones, to show_open_reminders, which fills the
 * table, footer and button and ends with the due alert. open_reminders_ is what the selection, the
 * counts and the alert work on, so it must match the table. A replacement page has to be given
 * keep_figures_of before the event loop starts its first read.
 */
#include "presentation/qt/dashboard/dashboard_page.h"

#include "presentation/qt/calendar/reminder_dialog.h"
#include "presentation/qt/calendar/reminder_texts.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/module_titles.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/bar_chart_widget.h"
#include "presentation/qt/widgets/donut_chart_widget.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>

namespace erp::presentation {

using namespace dashboard_keys;

namespace {

const QString kPageTitle = QStringLiteral("Ana Panel");
const QString kReminderTitle = QStringLiteral("Not / Hatırlatma");
// Limits the table only: with 14 open reminders 10 rows are shown, while the footer and the alert
// still count all 14.
constexpr std::size_t kReminderRows = 10;
constexpr int kAlertTitles = 5;
// In milliseconds, so one read a minute.
constexpr int kReminderInterval = 60'000;

// Replaced in this order, wherever the code stands in the text.
constexpr std::array<std::array<const char*, 2>, 7> STATUS_LABELS { {
    { "in_progress", "Devam ediyor" },
    { "completed", "Tamamlandı" },
    { "delivered", "Teslim edildi" },
    { "new_request", "Yeni talep" },
    { "approved", "Onaylandı" },
    { "cancelled", "İptal edildi" },
    { "awaiting_approval", "Onay bekliyor" },
} };

// The four layouts by design name, with the page's object name in each.
constexpr std::array<std::array<const char*, 2>, 4> LAYOUTS { {
    { "corporate", "dashboardCorporate" },
    { "modern", "dashboardModern" },
    { "fintech", "dashboardFintech" },
    { "minimal", "dashboardMinimal" },
} };

// The design the application is in; an empty or unknown one is the corporate design.
QString read_theme_key()
{
    // An application without the property yields an empty text here, which matches no layout and
    // falls through to the corporate design.
    const QString key = qApp->property("erpTheme").toString();
    for (const auto& [design, object_name] : LAYOUTS) {
        if (key == QLatin1String(design)) {
            return key;
        }
    }
    return QStringLiteral("corporate");
}

QString page_object_name(const QString& theme_key)
{
    for (const auto& [design, object_name] : LAYOUTS) {
        if (theme_key == QLatin1String(design)) {
            return QString::fromLatin1(object_name);
        }
    }
    // The first row has to stay the corporate one, since it is the fallback here as well as in
    // read_theme_key.
    return QString::fromLatin1(LAYOUTS[0][1]);
}

} // namespace

QString DashboardPage::type_label(const QString& code)
{
    // The calendar's labels, except that the panel calls "other" a note.
    if (code == QLatin1String("other")) {
        return QStringLiteral("Not");
    }
    return reminder_type_labels().label_of(code);
}

// Works on its own copy of the line and replaces codes as substrings, so "A-12 in_progress"
// becomes "A-12 Devam ediyor".
QString DashboardPage::activity_text(QString text)
{
    for (const auto& [code, label] : STATUS_LABELS) {
        // The labels hold Turkish letters in UTF-8 and would be garbled as Latin-1; the codes are
        // plain ASCII.
        text.replace(QLatin1String(code), QString::fromUtf8(label));
    }
    return text;
}

DashboardPage::DashboardPage(
    Callables callables, bool show_financials, bool can_write, QWidget* parent)
    : DashboardPage(std::move(callables), show_financials, can_write, nullptr, parent)
{
}

DashboardPage::DashboardPage(Callables callables, bool show_financials, bool can_write,
    ReminderFeed* session, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
    , session_(session)
    , show_financials_(show_financials)
    , theme_key_(read_theme_key())
{
    setObjectName(page_object_name(theme_key_));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("dashboardScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the scroll area; its layout's minimum size below then
    // decides when scrolling starts.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("dashboardContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);

    // The handlers capture the page and the blocks fill widgets_, which everything after the
    // layout is built relies on.
    DashboardBlocks blocks(widgets_,
        { .refresh = [this] { refresh(); },
            .search = [this] { search(); },
            .complete = [this] { complete_reminder(); },
            .add = [this] { add_reminder(); },
            .selection_changed = [this] { update_complete_button(); } },
        can_write);
    layout->addWidget(blocks.header(screen_now().date().year()));
    if (theme_key_ == QLatin1String("modern")) {
        build_modern_layout(blocks, layout);
    } else if (theme_key_ == QLatin1String("fintech")) {
        build_fintech_layout(blocks, layout);
    } else if (theme_key_ == QLatin1String("minimal")) {
        build_minimal_layout(blocks, layout);
    } else {
        build_corporate_layout(blocks, layout);
    }
    // A style sheet's min-height on a frame would stand in for its layout's minimum and let
    // the page squeeze the frame's contents; every frame keeps at least what it holds.
    for (QFrame* frame : content->findChildren<QFrame*>()) {
        if (QLayout* inner = frame->layout()) {
            inner->setSizeConstraint(QLayout::SetMinimumSize);
        }
    }
    scroll->setWidget(content);

    // Done after the layout, when the cards exist. They are hidden rather than left out because
    // fill_figures writes their values whether or not the user may see them.
    if (!show_financials_) {
        for (const QString& key : { kCash, kBank, kReceivable, kPayable, kMonthCollections }) {
            // Looked up with find because not every key needs a card in every design.
            if (const auto card = widgets_.cards.find(key); card != widgets_.cards.end()) {
                card->second->hide();
            }
        }
        if (widgets_.wallet) {
            widgets_.wallet->hide();
        }
    }
    update_complete_button();

    reader_ = new BackgroundRead(this, Failure::operation(kPageTitle));
    if (callables_.get_snapshot) {
        // Runs once control is back in the event loop, so whoever builds the page can call
        // keep_figures_of first and spare this read.
        QTimer::singleShot(0, this, [this] {
            if (!figures_kept_) {
                refresh();
            }
        });
    }
    if (ReminderFeed* feed = session_.data(); feed && feed->read_elsewhere()) {
        // The session's one minute read fills the panel; the page reads on refreshes only.
        connect(
            feed, &ReminderFeed::read, this, [this](const std::vector<ReminderSummary>& reminders) {
                // Qt does not support exceptions leaving a slot, so a failure to show this list
                // ends here.
                try {
                    show_reminders(reminders);
                } catch (...) {
                }
            });
    } else if (callables_.list_reminders) {
        // A failed read on the timer stays silent (the table was emptied); the next time-out
        // tries again.
        reminder_reader_ = new BackgroundRead(this,
            BackgroundRead::FailureHandler(
                [this](const std::exception_ptr&) { widgets_.reminders->fill({}); }));
        reminder_timer_ = new QTimer(this);
        reminder_timer_->setInterval(kReminderInterval);
        // The first time-out comes a full minute after construction; until then the table has what
        // refresh or keep_figures_of put there.
        connect(reminder_timer_, &QTimer::timeout, this, [this] {
            // The work gets a copy of the callable and not the page, because it runs off the
            // window's thread; only the second function touches widgets.
            reminder_reader_->run([list = callables_.list_reminders] { return list(); },
                [this](std::vector<ReminderSummary> reminders) {
                    show_reminders(std::move(reminders));
                });
        });
        reminder_timer_->start();
    }
}

void DashboardPage::keep_figures_of(const DashboardPage& previous)
{
    // Without a snapshot to take over, figures_kept_ stays false and the queued first read goes
    // ahead.
    if (!previous.snapshot_) {
        return;
    }
    figures_kept_ = true;
    // Reminders the previous page announced are not announced again.
    alert_shown_ = previous.alert_shown_;
    snapshot_ = previous.snapshot_;
    fill_figures(*snapshot_);
    // The previous page's list holds open reminders only, so it skips the filter in
    // show_reminders. alert_shown_ is already carried over at this point; otherwise showing the
    // list could announce the same reminders again.
    if (previous.callables_.list_reminders) {
        show_open_reminders(previous.open_reminders_);
    } else {
        show_reminders(std::nullopt);
    }
}

void DashboardPage::refresh()
{
    refresh_under(kPageTitle);
}

// The title is the one a failure is reported under, so a read that follows a reminder action fails
// under the reminder title and not the page's.
void DashboardPage::refresh_under(const QString& title)
{
    if (!callables_.get_snapshot) {
        return;
    }
    // Carries the whole result to the window's thread in one value. An empty `reminders` without
    // an exception means there is no reminder callable; with one, the reminder read failed.
    struct Read {
        DashboardSnapshot snapshot;
        std::optional<std::vector<ReminderSummary>> reminders;
        std::exception_ptr reminders_failed;
    };
    const Failure failure = Failure::operation(title);
    reader_->run(
        [snapshot = callables_.get_snapshot, reminders = callables_.list_reminders] {
            // An exception from the snapshot is not caught here: the whole read fails and the
            // reminders are not asked for.
            Read read { snapshot(), std::nullopt, nullptr };
            if (reminders) {
                // The figures are shown even when the reminders cannot be read.
                try {
                    read.reminders = reminders();
                } catch (...) {
                    // Kept for the window's thread, since a message box must not be opened from
                    // the background one.
                    read.reminders_failed = std::current_exception();
                }
            }
            return read;
        },
        [this, failure](Read read) {
            snapshot_ = read.snapshot;
            fill_figures(read.snapshot);
            if (read.reminders_failed) {
                widgets_.reminders->fill({});
                report_failure(this, failure, read.reminders_failed);
                return;
            }
            show_reminders(read.reminders);
        },
        failure);
}

// Every layout has to provide a value label for the keys set here without a check, as `at` throws
// for a missing one. Only the month's collections and the wallet are optional.
void DashboardPage::fill_figures(const DashboardSnapshot& snapshot)
{
    const auto set = [this](const QString& key, const QString& text) {
        widgets_.values.at(key)->setText(text);
    };
    set(kCash, money(snapshot.cash_total));
    set(kBank, money(snapshot.bank_total));
    set(kReceivable, money(snapshot.receivables));
    set(kPayable, money(snapshot.payables));
    if (widgets_.values.contains(kMonthCollections)) {
        set(kMonthCollections, money(snapshot.month_collections));
    }
    set(kActiveJobs, QString::number(snapshot.active_jobs));
    set(kDeliveredJobs, QString::number(snapshot.delivered_jobs));
    set(kTotalJobs, QString::number(snapshot.total_jobs));
    set(kCollectionJobs, QString::number(snapshot.collection_waiting_jobs));
    if (widgets_.wallet_value) {
        // The wallet is the sum of both accounts: 100 in cash and 250 in the bank show as 350.
        widgets_.wallet_value->setText(money(snapshot.cash_total + snapshot.bank_total));
    }

    widgets_.status_chart->set_data({
        { QStringLiteral("Devam eden"), static_cast<double>(snapshot.active_jobs), {} },
        { QStringLiteral("Teslim"), static_cast<double>(snapshot.delivered_jobs), {} },
        { QStringLiteral("Tahsilat bekleyen"),
            static_cast<double>(snapshot.collection_waiting_jobs), {} },
    });
    // The doubles serve the drawing only; the labels above get the amounts themselves through
    // money.
    if (show_financials_) {
        widgets_.finance_chart->set_data({
            { QStringLiteral("Kasa"), snapshot.cash_total.to_double() },
            { QStringLiteral("Banka"), snapshot.bank_total.to_double() },
            { QStringLiteral("Alacak"), snapshot.receivables.to_double() },
            { QStringLiteral("Borç"), snapshot.payables.to_double() },
        });
    }

    std::vector<RecentActivityRow> recent;
    recent.reserve(snapshot.recent_activity.size());
    for (const QString& line : snapshot.recent_activity) {
        recent.push_back({ activity_text(line) });
    }
    widgets_.recent->fill(std::move(recent));
}

void DashboardPage::show_reminders(const std::optional<std::vector<ReminderSummary>>& read)
{
    // No list is different from an empty list: the latter goes on to show_open_reminders and gives
    // a footer with two zeros.
    if (!read) {
        widgets_.reminders->fill({});
        widgets_.reminders_footer->setText(QStringLiteral("Hatırlatma bağlantısı hazır değil"));
        return;
    }
    const std::vector<ReminderSummary>& reminders = *read;
    std::vector<ReminderSummary> open;
    // A reminder is open as long as it has no completion time. The order of the read is kept, and
    // it decides which rows make it into the shortened table.
    std::copy_if(reminders.begin(), reminders.end(), std::back_inserter(open),
        [](const ReminderSummary& reminder) { return !reminder.completed_at.has_value(); });
    show_open_reminders(std::move(open));
}

void DashboardPage::show_open_reminders(std::vector<ReminderSummary> open)
{
    widgets_.reminders->fill({});
    open_reminders_ = std::move(open);

    const QDateTime now = screen_now().toLocalTime();
    const QDate today = now.date();
    const std::size_t shown = std::min(kReminderRows, open_reminders_.size());
    std::vector<ReminderRow> rows;
    rows.reserve(shown);
    for (std::size_t index = 0; index < shown; ++index) {
        const ReminderSummary& reminder = open_reminders_[index];
        const QDateTime due = reminder.due_at.toLocalTime();
        // Overdue is tested before today. At 14:00, a reminder due at 09:00 today is "Gecikmiş",
        // one due at 18:00 today is "Bugün" and one due tomorrow at 08:00 is "Yaklaşan".
        const QString state = due < now ? QStringLiteral("Gecikmiş")
            : due.date() == today       ? QStringLiteral("Bugün")
                                        : QStringLiteral("Yaklaşan");
        rows.push_back({ .id = reminder.id,
            .due = date_time_text(due),
            .state = state,
            .type = type_label(reminder.reminder_type),
            .title = reminder.title,
            .party = reminder.party_name.value_or(QString()) });
    }
    widgets_.reminders->fill(std::move(rows));

    // Against instants in UTC, as the reminders' own are: no time zone look-up per reminder.
    const QDateTime now_utc = now.toUTC();
    const auto overdue = std::count_if(open_reminders_.begin(), open_reminders_.end(),
        [&now_utc](const ReminderSummary& reminder) { return reminder.due_at < now_utc; });
    // Both numbers cover all open reminders, including those beyond the last table row.
    widgets_.reminders_footer->setText(QStringLiteral("%1 açık hatırlatma · %2 gecikmiş")
                                           .arg(open_reminders_.size())
                                           .arg(overdue));
    // Comes after the table and open_reminders_ both hold the new list, because selected_reminder
    // looks up the one in the other.
    update_complete_button();
    // Last, so that the panel is already up to date behind the box while the user reads it.
    show_due_alert(now);
}

void DashboardPage::show_due_alert(const QDateTime& now)
{
    if (alert_shown_) {
        return;
    }
    // Due today or before: before the start of tomorrow here (an unreadable time counts too).
    const QDateTime tomorrow = now.date().addDays(1).startOfDay().toUTC();
    QStringList titles;
    int due = 0;
    for (const ReminderSummary& reminder : open_reminders_) {
        // Wider than the table's overdue state: at 10:00 a reminder due at 18:00 the same day
        // counts, one due at midnight that night does not.
        if (!reminder.due_at.isValid() || reminder.due_at < tomorrow) {
            ++due;
            // Only the titles are limited; with 8 due the box says 8 and lists the first five.
            if (titles.size() < kAlertTitles) {
                titles.append(QStringLiteral("• ") + reminder.title);
            }
        }
    }
    // The alert is not used up when nothing is due, so a later read can still raise it.
    if (due == 0) {
        return;
    }
    // Set before the box opens: a reminder read arriving while it is open comes back here and must
    // not open another.
    alert_shown_ = true;
    // Once a session: a page built after a theme change, or one whose reminders the background
    // notifications announce, shows no second box.
    if (session_ && !session_->claim_announcement()) {
        return;
    }
    // The count is filled in before the titles are appended, so a title that contains "%1" is
    // shown as typed.
    dialogs().information(this, QStringLiteral("Hatırlatmalar"),
        QStringLiteral("Bugün veya daha önce zamanı gelmiş %1 hatırlatmanız var:\n\n").arg(due)
            + titles.join(QLatin1Char('\n')));
}

// The pointer leads into open_reminders_ and is good only until the next list replaces it. An id
// that is no longer in the list gives nullptr, the same as no selection.
const DashboardPage::ReminderSummary* DashboardPage::selected_reminder() const
{
    const std::optional<QUuid> id = widgets_.reminders->selected_id();
    if (!id) {
        return nullptr;
    }
    const auto found = std::find_if(open_reminders_.begin(), open_reminders_.end(),
        [&id](const ReminderSummary& reminder) { return reminder.id == *id; });
    return found != open_reminders_.end() ? &*found : nullptr;
}

void DashboardPage::update_complete_button()
{
    widgets_.complete_button->setEnabled(selected_reminder() != nullptr);
}

void DashboardPage::add_reminder()
{
    // The dialog needs the parties to choose from and a way to save, so without either callable
    // the action does nothing.
    if (!callables_.create_reminder || !callables_.list_parties) {
        return;
    }
    std::vector<LookupOption> parties;
    try {
        parties = callables_.list_parties();
    } catch (...) {
        return; // the action ends without a dialog and without a message
    }
    ReminderDialog dialog(parties, show_financials_, this);
    // Creating the reminder is the form's save step; the page reads again only when submit_form
    // reports success.
    if (submit_form(dialog, this, Failure::operation(kReminderTitle),
            [this](
                const CreateReminderCommand& command) { callables_.create_reminder(command); })) {
        refresh_under(kReminderTitle);
    }
}

void DashboardPage::complete_reminder()
{
    const ReminderSummary* reminder = selected_reminder();
    if (!reminder) {
        return;
    }
    // Copied because a list arriving while an error box is open would replace the vector that
    // `reminder` points into.
    const QUuid id = reminder->id;
    // Without a callable there is nothing to complete and the page just reads again; a failed
    // completion leaves the list as it is.
    if (callables_.complete_reminder && !guarded(this, Failure::operation(kReminderTitle), [&] {
            callables_.complete_reminder(id);
        })) {
        return;
    }
    refresh_under(kReminderTitle);
}

void DashboardPage::search()
{
    // The typed text only decides whether the signal is sent; the signal carries the module's
    // title and not the text.
    if (!widgets_.search->text().trimmed().isEmpty()) {
        Q_EMIT module_requested(module_titles::kParties);
    }
}

} // namespace erp::presentation
