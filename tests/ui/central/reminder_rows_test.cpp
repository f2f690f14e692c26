// Every central row of "Ana Panel" and "Takvim": the request each one sends, the write check
// that sends nothing for a read-only user, and the calendar over the real client.
#include "presentation/qt/calendar/calendar_page.h"
#include "presentation/qt/dashboard/dashboard_page.h"
#include "presentation/qt/widgets/record_list.h"
#include "remote_rows.h"
#include "support/screen_harness.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace erp::testing;
using erp::presentation::adapters::PageCallables;
using namespace std::string_literals;

// Pins down what the dashboard and calendar callables send in central mode, then loads both real
// pages from prepared answers under a fixed clock. The table feeds the shared CentralRowTest
// suite, which checks the request, the handling of a refusal and the write check for each row.
// Both pages list, create and complete reminders through the same addresses, so their rows share
// one command, one expected body and the same answers.
const char* const kA = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";
const std::string sA = kA;
// Not completed and due on 20 December, which the page test's clock has already passed. The due
// time carries an offset, unlike the times the client sends.
const std::string kReminder = R"({"id": ")" + sA + R"(", "reminder_type": "collection",
    "title": "Tahsilat", "due_at": "2026-12-20T09:30:00+03:00", "amount": "1500.00",
    "currency": "USD", "party_name": "Ada Ltd", "completed_at": null, "notes": null})";
// Money comes as strings and counts as numbers. The activity text ends in the raw status
// "approved", which the page is expected to translate.
const std::string kDashboard = R"({"receivables": "1000.00", "payables": "200.00",
    "cash_total": "50.00", "bank_total": "8.50", "today_sales": "0", "today_purchases": "0",
    "low_stock_count": 1, "open_instruments": 2, "pending_orders": 0, "pending_reminders": 3,
    "active_jobs": 4, "delivered_jobs": 1, "total_jobs": 5, "collection_waiting_jobs": 2,
    "overdue_jobs": 0, "due_soon_jobs": 1, "month_collections": "500.00",
    "recent_activity": ["IS-1 · Ada Ltd · Afiş · approved"]})";
const std::string kParties = R"({"items": [{"id": ")" + sA
    + R"(", "code": "C-1", "party_type": "supplier", "name": "Ada", "legal_name": null,
    "balance": "0", "is_active": true, "is_deleted": false}]})";

// Shared by both create rows. The missing amount becomes null in the body while the currency is
// still sent, and the local time is written without an offset.
erp::application::backoffice::CreateReminderCommand command()
{
    return { "meeting", "Sunum", QDateTime(QDate(2026, 12, 28), QTime(10, 0), Qt::LocalTime),
        std::nullopt, "TRY", uuid(kA), QStringLiteral("Salon 2") };
}

std::vector<RemoteRow> reminder_rows()
{
    // May be a plain local, since each row copies its path into a string of its own.
    const std::string reminder = "/v1/reminders/"s + kA;
    // RemoteRow keeps only the pointer to a body, so it must point to text that outlives this
    // function, as a literal does. The c_str() of a local string would dangle.
    const char* created = R"({"reminder_type":"meeting","title":"Sunum",)"
                          R"("due_at":"2026-12-28T10:00:00","amount":null,"currency":"TRY",)"
                          R"("party_id":"5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab","notes":"Salon 2"})";
    // Completing is a POST without a body, and the calendar's delete must accept an empty answer.
    return {
        // "Ana Panel"
        { "DashboardSnapshot", [](const PageCallables& p) { p.dashboard->get_snapshot(); }, "GET",
            "/v1/dashboard/snapshot", nullptr, kDashboard, false },
        { "DashboardReminders", [](const PageCallables& p) { p.dashboard->list_reminders(); },
            "GET", "/v1/reminders", nullptr, "{\"items\": [" + kReminder + "]}", false },
        { "DashboardParties", [](const PageCallables& p) { p.dashboard->list_parties(); }, "GET",
            "/v1/parties?include_deleted=true", nullptr, kParties, false },
        { "DashboardCreate", [](const PageCallables& p) { p.dashboard->create_reminder(command()); },
            "POST", "/v1/reminders", created, kReminder, true },
        { "DashboardComplete",
            [](const PageCallables& p) { p.dashboard->complete_reminder(uuid(kA)); }, "POST",
            reminder + "/complete", nullptr, kReminder, true },
        // "Takvim"
        { "CalendarList", [](const PageCallables& p) { p.calendar->list_reminders(); }, "GET",
            "/v1/reminders", nullptr, "{\"items\": [" + kReminder + "]}", false },
        { "CalendarParties", [](const PageCallables& p) { p.calendar->list_parties(); }, "GET",
            "/v1/parties?include_deleted=true", nullptr, kParties, false },
        { "CalendarCreate", [](const PageCallables& p) { p.calendar->create_reminder(command()); },
            "POST", "/v1/reminders", created, kReminder, true },
        { "CalendarComplete",
            [](const PageCallables& p) { p.calendar->complete_reminder(uuid(kA)); }, "POST",
            reminder + "/complete", nullptr, kReminder, true },
        { "CalendarDelete", [](const PageCallables& p) { p.calendar->delete_reminder(uuid(kA)); },
            "DELETE", reminder, nullptr, "", true },
    };
}

INSTANTIATE_TEST_SUITE_P(Reminders, CentralRowTest, ::testing::ValuesIn(reminder_rows()), row_name);

// The pages over the real client and the recording transport: what the server sends is what
// the user reads, the money figures as they come.
TEST(ReminderPagesCentralTest, TheServersRemindersAndFiguresAsTheyCome)
{
    ui_app();
    ScriptedDialogService boxes;
    // No page is handed this clock, so it is set up before they are built and outlives them. At 24
    // December 11:05 the reminder is four days late.
    FixedClock clock(QDateTime(QDate(2026, 12, 24), QTime(11, 5)));
    RemoteRows remote;

    // One answer is enough for the calendar's first load, which reads the reminder list.
    remote.fake.http->answer(200, QByteArray::fromStdString("{\"items\": [" + kReminder + "]}"));
    erp::presentation::CalendarPage calendar(*remote.callables.calendar);
    settle();
    const auto rows = visible_rows(*calendar.findChild<QTableView*>(QStringLiteral("dataTable")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "Tahsilat");
    EXPECT_EQ(rows[0][3], "Ada Ltd");
    EXPECT_EQ(rows[0][4], "$1.500,00");
    // Follows from the null completed_at and a due time before the fixed clock.
    EXPECT_EQ(rows[0][5], "Gecikmiş");

    // The theme is a property of the whole application, so it is set before the dashboard is
    // built.
    qApp->setProperty("erpTheme", QStringLiteral("minimal"));
    // The order of these two answers matters: the snapshot is read first, then the reminders.
    // Swapped, each read would get the other's JSON.
    remote.fake.http->answer(200, QByteArray::fromStdString(kDashboard));
    remote.fake.http->answer(200, QByteArray::fromStdString("{\"items\": [" + kReminder + "]}"));
    erp::presentation::DashboardPage dashboard(*remote.callables.dashboard, true, true);
    settle();
    // The snapshot's "1000.00" is shown in lira with Turkish separators.
    EXPECT_EQ(dashboard.widgets().values.at("receivable")->text(), "₺1.000,00");
    EXPECT_EQ(dashboard.widgets().values.at("total_jobs")->text(), "5");
    // Only the trailing status changes, from approved to Onaylandı; the rest of the line is shown
    // as sent.
    EXPECT_EQ(visible_rows(*dashboard.widgets().recent->table())[0][0],
        "IS-1 · Ada Ltd · Afiş · Onaylandı");
    // Counted from the one reminder in the list, not from the snapshot, whose pending_reminders is
    // 3.
    EXPECT_EQ(dashboard.widgets().reminders_footer->text(), "1 açık hatırlatma · 1 gecikmiş");
    // The count runs over the whole test, so it also proves that the calendar raised no
    // information box of its own.
    EXPECT_EQ(boxes.calls_of("information").size(), 1u) << "the due alert";
}

} // namespace
