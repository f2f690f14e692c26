#pragma once

#include "presentation/qt/dashboard/dashboard_blocks.h"
#include "presentation/qt/dashboard/dashboard_callables.h"
#include "presentation/qt/reminder_feed.h"

#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QTimer;

namespace erp::presentation {

class BackgroundRead;

// The page "Ana Panel": the money position, the job counts, the two charts, the open reminders
// with a one-time alert for those that are due, and the latest jobs. It reads the design once,
// when built, and lays itself out for it; the main window builds a new page after a theme
// change. Every figure comes from the callables; the page keeps only what it last read.
class DashboardPage : public QWidget {
    Q_OBJECT

public:
    using DashboardSnapshot = application::backoffice::DashboardSnapshot;
    using ReminderSummary = application::backoffice::ReminderSummary;
    using CreateReminderCommand = application::backoffice::CreateReminderCommand;
    using LookupOption = application::common::LookupOption;

    using Callables = DashboardPageCallables;

    explicit DashboardPage(Callables callables, bool show_financials = true,
        bool can_write = true, QWidget* parent = nullptr);
    // The same over the session's reminders (the composition root's, alive for the run): the
    // due alert once a session, not once a page, and, where the feed is read elsewhere, its
    // lists instead of a timer of the page's own. Without one the page reads on its own timer
    // and alerts once in its life.
    DashboardPage(Callables callables, bool show_financials, bool can_write, ReminderFeed* session,
        QWidget* parent = nullptr);

    // Reads the figures and the reminders again; a failure is shown under "Ana Panel".
    void refresh();
    // Shows what `previous` (the page this one replaces after a theme change) shows, instead of
    // reading it again; a page that has read nothing yet reads as usual.
    void keep_figures_of(const DashboardPage& previous);

    // The design the page was built for: "corporate", "modern", "fintech" or "minimal".
    QString theme_key() const { return theme_key_; }
    const DashboardWidgets& widgets() const { return widgets_; }

    // The reminder type's label on this page, the code itself for an unknown one.
    static QString type_label(const QString& code);
    // A recent-activity line with every job status code replaced by its label.
    static QString activity_text(QString text);

Q_SIGNALS:
    // The search asks for a module by its title; the main window opens it when the user may.
    void module_requested(const QString& title);

private:
    void refresh_under(const QString& title);
    void fill_figures(const DashboardSnapshot& snapshot);
    // The reminders read (none: no reminder callable), shown in the table and the footer.
    void show_reminders(const std::optional<std::vector<ReminderSummary>>& reminders);
    // The open ones among them.
    void show_open_reminders(std::vector<ReminderSummary> open);
    void show_due_alert(const QDateTime& now);
    const ReminderSummary* selected_reminder() const;
    void update_complete_button();
    void add_reminder();
    void complete_reminder();
    void search();

    Callables callables_;
    QPointer<ReminderFeed> session_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    BackgroundRead* reminder_reader_ = nullptr; // the reminder timer's, quiet
    std::optional<DashboardSnapshot> snapshot_;
    bool figures_kept_ = false;
    bool show_financials_;
    QString theme_key_;
    DashboardWidgets widgets_;
    std::vector<ReminderSummary> open_reminders_;
    bool alert_shown_ = false;
    QTimer* reminder_timer_ = nullptr;
};

} // namespace erp::presentation
