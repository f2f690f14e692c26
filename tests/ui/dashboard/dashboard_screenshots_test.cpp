// Pictures of the dashboard and the calendar as a user sees them, in each design and at two
// window sizes, for looking at; and that the dashboard fits those windows.
#include "presentation/qt/calendar/calendar_page.h"
#include "presentation/qt/calendar/reminder_dialog.h"
#include "presentation/qt/dashboard/dashboard_page.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "presentation/qt/widgets/record_list.h"
#include "support/page_factories.h"
#include "support/screen_harness.h"
#include "ui/dashboard/dashboard_samples.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;

// A local time that feeds both the fixed clock and the sample reminders, so the two agree on what
// is overdue. The reminder 90 minutes ahead falls at 12:35 the same day, whenever the tests run.
const QDateTime kNow(QDate(2026, 12, 24), QTime(11, 5));

// Starts from the empty factories and replaces only the dashboard and the calendar. The dashboard
// lambda copies `financials` because it runs after this function has returned.
PageFactories factories(bool financials)
{
    PageFactories f = erp::testing::empty_page_factories();
    f.dashboard_page_factory = [financials] {
        DashboardPage::Callables callables;
        callables.get_snapshot = [] { return erp::testing::busy_snapshot(); };
        callables.list_reminders = [] { return erp::testing::busy_reminders(kNow); };
        return new DashboardPage(callables, financials, true);
    };
    f.calendar_page_factory = [] {
        CalendarPage::Callables callables;
        callables.list_reminders = [] { return erp::testing::busy_reminders(kNow); };
        return new CalendarPage(callables);
    };
    return f;
}

TEST(DashboardScreenshotsTest, EachDesignAtTwoSizes)
{
    // The application object has to exist before the first widget is made.
    erp::testing::ui_app();
    // Takes the place of the current dialog service for as long as it lives, so a question from a
    // page gets a scripted answer and does not wait for a user.
    erp::testing::ScriptedDialogService boxes;
    erp::testing::FixedClock clock(kNow);
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        // Set before the window is built, so its pages are created under this design.
        themes.set_theme(design);
        for (const bool financials : { true, false }) {
            // A new window for each value of `financials`, because the factories fix that value
            // when the page is made. Both sizes then reuse the window.
            MainWindow window(
                QStringLiteral("Ayşe Yılmaz"), factories(financials), false, { "ADMIN" });
            for (const QSize size : erp::testing::kScreenSizes) {
                window.resize(size);
                window.show();
                // Layouts follow a resize through events, so the picture has to wait until these
                // have been handled.
                erp::testing::settle();
                const QString name = erp::testing::sized_name(
                    QStringLiteral("dashboard-%1%2").arg(design, financials ? "" : "-nofinance"),
                    size);
                erp::testing::shoot(window, name);
                // The whole page, also what lies below the window's edge.
                auto* content = window.findChild<QWidget*>(QStringLiteral("dashboardContent"));
                // Ends the test if the object name no longer matches, before the pointer is used
                // below.
                ASSERT_NE(content, nullptr);
                erp::testing::shoot(*content, name + QStringLiteral("-full"));
            }
            // The calendar factory does not depend on `financials`, so a second pass would only
            // repeat the same pictures under the same names.
            if (!financials) {
                continue;
            }
            // Comes after the dashboard pictures, because opening a module changes what the window
            // shows.
            window.open_category(QStringLiteral("Yönetim"));
            window.open_module(QStringLiteral("Takvim"));
            for (const QSize size : erp::testing::kScreenSizes) {
                window.resize(size);
                erp::testing::settle();
                erp::testing::shoot(
                    window, erp::testing::sized_name(QStringLiteral("calendar-") + design, size));
            }
        }
        // Needs no main window, so one picture per design is enough. It is opened with show(), as
        // exec() would block until someone closed it.
        ReminderDialog dialog({ { QUuid::createUuid(), QStringLiteral("C-0001"),
            QStringLiteral("Anadolu Gıda Sanayi ve Ticaret Anonim Şirketi"), QStringLiteral("TRY") } });
        dialog.show();
        erp::testing::settle();
        erp::testing::shoot(dialog, QStringLiteral("reminder-dialog-%1").arg(design));
    }
}

// In every design and at both window sizes the whole dashboard is in sight without scrolling,
// and the reminders table shows all its columns.
TEST(DashboardScreenshotsTest, EveryLayoutFitsTheWindow)
{
    erp::testing::ui_app();
    erp::testing::ScriptedDialogService boxes;
    erp::testing::FixedClock clock(kNow);
    ThemeManager themes;
    for (const auto& [design, record] : THEMES) {
        themes.set_theme(design);
        for (const bool financials : { true, false }) {
            MainWindow window(
                QStringLiteral("Ayşe Yılmaz"), factories(financials), false, { "ADMIN" });
            for (const QSize size : erp::testing::kScreenSizes) {
                // The same checks run for every design, flag and size; the trace tells which
                // combination failed.
                SCOPED_TRACE((design + (financials ? " " : " nofinance ")
                    + erp::testing::sized_name({}, size)).toStdString());
                window.resize(size);
                window.show();
                erp::testing::settle();
                auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("dashboardScroll"));
                ASSERT_NE(scroll, nullptr);
                // The maximum is the height that does not fit: content of 760 pixels in a view of
                // 700 would give 60.
                EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "nothing below the fold";
                auto* dashboard = qobject_cast<DashboardPage*>(window.current_page());
                ASSERT_NE(dashboard, nullptr);
                // The table may count its scroll range in columns or in pixels, but 0 means in
                // both cases that nothing is cut off.
                QTableView* reminders = dashboard->widgets().reminders->table();
                EXPECT_EQ(reminders->horizontalScrollBar()->maximum(), 0) << "every column in view";
                EXPECT_TRUE(dashboard->widgets().reminders_footer->isVisible());
                // Every card whole inside its panel, every figure whole inside its card.
                for (const auto& [key, card] : dashboard->widgets().cards) {
                    // A hidden card takes no part in the layout, so its geometry says nothing
                    // about the fit.
                    if (card->isVisible()) {
                        // geometry() is in the parent's coordinates and the parent's rect() starts
                        // at 0,0, so the two compare directly. In a panel 300 wide, a card 40 wide
                        // at x 290 would stick out and fail.
                        EXPECT_TRUE(card->parentWidget()->rect().contains(card->geometry()))
                            << key.toStdString();
                        // Cards and value labels share their keys; at() throws on a card without a
                        // label, which fails the test.
                        const QLabel* value = dashboard->widgets().values.at(key);
                        // The size hint is the width the text needs. A label of 160 pixels with a
                        // hint of 180 would cut the figure.
                        EXPECT_LE(value->sizeHint().width(), value->width()) << key.toStdString();
                    }
                }
            }
        }
    }
}

} // namespace
