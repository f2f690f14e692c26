// Pictures of the dashboard and the calendar as a user sees them, in each design and at two
// window sizes, for looking at (nothing is asserted on them but that they were taken).
#include "presentation/qt/calendar/calendar_page.h"
#include "presentation/qt/calendar/reminder_dialog.h"
#include "presentation/qt/dashboard/dashboard_page.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/page_factories.h"
#include "support/screen_harness.h"
#include "ui/dashboard/dashboard_samples.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;

const QDateTime kNow(QDate(2026, 12, 24), QTime(11, 5));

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
                window.resize(size);
                window.show();
                erp::testing::settle();
                const QString name = erp::testing::sized_name(
                    QStringLiteral("dashboard-%1%2").arg(design, financials ? "" : "-nofinance"),
                    size);
                erp::testing::shoot(window, name);
                // The whole page, also what lies below the window's edge.
                auto* content = window.findChild<QWidget*>(QStringLiteral("dashboardContent"));
                ASSERT_NE(content, nullptr);
                erp::testing::shoot(*content, name + QStringLiteral("-full"));
            }
            if (!financials) {
                continue;
            }
            window.open_category(QStringLiteral("Yönetim"));
            window.open_module(QStringLiteral("Takvim"));
            for (const QSize size : erp::testing::kScreenSizes) {
                window.resize(size);
                erp::testing::settle();
                erp::testing::shoot(
                    window, erp::testing::sized_name(QStringLiteral("calendar-") + design, size));
            }
        }
        ReminderDialog dialog({ { QUuid::createUuid(), QStringLiteral("C-0001"),
            QStringLiteral("Anadolu Gıda Sanayi ve Ticaret Anonim Şirketi"), QStringLiteral("TRY") } });
        dialog.show();
        erp::testing::settle();
        erp::testing::shoot(dialog, QStringLiteral("reminder-dialog-%1").arg(design));
    }
}

} // namespace
