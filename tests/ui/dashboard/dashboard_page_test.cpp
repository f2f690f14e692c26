// The dashboard over fake callables: what it reads and calls, what each layout shows, the
// reminders panel with its alert, and the refusals it reports.
#include "core/exceptions.h"
#include "presentation/qt/calendar/reminder_dialog.h"
#include "presentation/qt/dashboard/dashboard_page.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/reminder_feed.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "presentation/qt/widgets/bar_chart_widget.h"
#include "presentation/qt/widgets/donut_chart_widget.h"
#include "presentation/qt/widgets/record_list.h"
#include "support/page_factories.h"
#include "support/form_field.h"
#include "support/page_test.h"
#include "support/screen_harness.h"
#include "ui/dashboard/dashboard_samples.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using erp::application::backoffice::CreateReminderCommand;
using erp::application::backoffice::DashboardSnapshot;
using erp::application::backoffice::ReminderSummary;
using erp::application::common::LookupOption;
using erp::testing::busy_reminders;
using erp::testing::busy_snapshot;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::reminder_at;
using erp::testing::visible_rows;

// Every relative offset in these tests counts in minutes from this moment. It is a Thursday
// shortly before noon, so the same day has room for both overdue reminders and ones still to come,
// up to 12 hours 54 minutes ahead.
const QDateTime kNow(QDate(2026, 12, 24), QTime(11, 5));

// Callables answering from fields and counting what the page asks.
struct FakeDashboard {
    // Filled by default, so a test that sets nothing still gets all eight figures, three job
    // states and eight recent jobs.
    DashboardSnapshot snapshot = busy_snapshot();
    // Empty by default, so the due alert stays out of tests that are not about it. A test that
    // expects no message boxes must keep its reminders beyond today or completed.
    std::vector<ReminderSummary> reminders;
    // Exactly one party, which lets the dialog test pick it by a fixed position in the combo box.
    std::vector<LookupOption> parties { { QUuid::createUuid(), QStringLiteral("C-001"),
        QStringLiteral("Anadolu Gıda"), QStringLiteral("TRY") } };
    // The three hooks are expected to throw. An empty one means the call succeeds. They are read
    // at call time, so a test can set or clear them while a page is already open.
    std::function<void()> snapshot_failure;
    std::function<void()> reminders_failure;
    std::function<void()> write_failure;
    bool parties_fail = false;
    int snapshot_reads = 0;
    int reminder_reads = 0;
    int party_reads = 0;
    std::vector<CreateReminderCommand> created;
    std::vector<QUuid> completed;

    // The lambdas hold `this`, not copies of the fields: changes made to the fake after the page
    // is built are seen by its next read. For the same reason the fake must stay at its address
    // and outlive every page built from these callables.
    DashboardPage::Callables callables()
    {
        return {
            .get_snapshot =
                [this] {
                    // Counted before the failure hook runs, so a read that throws still counts as
                    // a read. The other two read callables keep the same order.
                    ++snapshot_reads;
                    if (snapshot_failure) {
                        snapshot_failure();
                    }
                    return snapshot;
                },
            .list_reminders =
                [this] {
                    ++reminder_reads;
                    if (reminders_failure) {
                        reminders_failure();
                    }
                    return reminders;
                },
            .list_parties =
                [this] {
                    ++party_reads;
                    if (parties_fail) {
                        // A plain `std::runtime_error`, not one of the application's own exception
                        // types.
                        throw std::runtime_error("sunucu yok");
                    }
                    return parties;
                },
            .create_reminder =
                [this](const CreateReminderCommand& command) {
                    // The hook runs before the command is stored, so `created` holds accepted
                    // writes only. `completed` below follows the same rule.
                    if (write_failure) {
                        write_failure();
                    }
                    created.push_back(command);
                    // The result is an empty summary and `reminders` is left as it was. A created
                    // or completed reminder therefore does not change what the next read returns;
                    // tests check the recorded command or id instead.
                    return ReminderSummary {};
                },
            .complete_reminder =
                [this](const QUuid& id) {
                    if (write_failure) {
                        write_failure();
                    }
                    completed.push_back(id);
                    return ReminderSummary {};
                },
        };
    }
};

class DashboardPageTest : public erp::testing::PageTest<DashboardPage, FakeDashboard> {
protected:
    DashboardPageTest()
        : PageTest({ 1280, 900 })
    {
    }

    // The theme is a property of the application object and outlives a single test. Setting it
    // here keeps a layout chosen by one test from leaking into the next; tests that need another
    // layout overwrite it before building their page.
    void SetUp() override
    {
        PageTest::SetUp();
        qApp->setProperty("erpTheme", QStringLiteral("corporate"));
    }

    // The returned page has already done its first read: tests that press the refresh button once
    // afterwards find two snapshot reads. To see a page before that read, construct
    // `DashboardPage` directly.
    std::unique_ptr<DashboardPage> page(bool financials = true, bool can_write = true)
    {
        return open(financials, can_write);
    }

    // Reads the text as displayed, so expectations include the currency sign and the Turkish
    // separators, as in ₺1.284.350,75.
    static QString value(const DashboardPage& page, const QString& key)
    {
        return page.widgets().values.at(key)->text();
    }

    // The title shown on a card, for the cards that have one (`metricTitle`).
    static QString card_title(const DashboardPage& page, const QString& key)
    {
        auto* title = page.widgets().cards.at(key)->findChild<QLabel*>(QStringLiteral("metricTitle"));
        return title ? title->text() : QString();
    }

    // Part of the fixture, so the time is fixed before any test body builds a page. Overdue, today
    // and upcoming all depend on it.
    erp::testing::FixedClock clock { kNow };
};

// One row per theme. `cards` is the number of entries in the page's card map, and also tells the
// layout with the extra month figure from the others.
struct LayoutCase {
    const char* theme;
    const char* object_name;
    const char* receivable_title;
    const char* card_object_name;
    std::size_t cards;
};

TEST_F(DashboardPageTest, EveryLayoutShowsAllEightFiguresUnderItsOwnTitles)
{
    // The first row leaves the theme empty and expects the same as the corporate row: without a
    // theme the page falls back to that layout.
    const LayoutCase cases[] = {
        { "", "dashboardCorporate", "Cari Alacak", "wowPeriodCard", 9 },
        { "corporate", "dashboardCorporate", "Cari Alacak", "wowPeriodCard", 9 },
        { "modern", "dashboardModern", "Cari Alacak", "projectMoneyCard", 8 },
        { "fintech", "dashboardFintech", "Cari Alacak", "posSalesCard", 8 },
        { "minimal", "dashboardMinimal", "Cari Alacak", "crmContactCard", 8 },
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.theme);
        qApp->setProperty("erpTheme", QString::fromLatin1(c.theme));
        // Built directly rather than through `page()`, because the next check needs the state
        // before the event loop has run. The constructor only schedules the first read; until
        // `settle()` lets it happen, each figure is a dash.
        auto dashboard = std::make_unique<DashboardPage>(fake.callables());
        EXPECT_EQ(value(*dashboard, "receivable"), QStringLiteral("—")) << "before the refresh";
        erp::testing::settle();
        EXPECT_EQ(dashboard->objectName(), QString::fromLatin1(c.object_name));
        EXPECT_EQ(dashboard->widgets().cards.size(), c.cards);
        EXPECT_EQ(dashboard->widgets().cards.at("receivable")->objectName(),
            QString::fromLatin1(c.card_object_name));
        EXPECT_EQ(card_title(*dashboard, "receivable"), QString::fromUtf8(c.receivable_title));
        EXPECT_EQ(value(*dashboard, "receivable"), QStringLiteral("₺1.284.350,75"));
        EXPECT_EQ(value(*dashboard, "payable"), QStringLiteral("₺386.420,10"));
        EXPECT_EQ(value(*dashboard, "cash"), QStringLiteral("₺-12.450,50"));
        EXPECT_EQ(value(*dashboard, "bank"), QStringLiteral("₺2.456.780,35"));
        EXPECT_EQ(value(*dashboard, "active_jobs"), QStringLiteral("37"));
        EXPECT_EQ(value(*dashboard, "delivered_jobs"), QStringLiteral("128"));
        EXPECT_EQ(value(*dashboard, "total_jobs"), QStringLiteral("214"));
        EXPECT_EQ(value(*dashboard, "collection_jobs"), QStringLiteral("19"));
        // The corporate "Dönem Geliri" is this month's job collections.
        if (c.cards == 9U) {
            EXPECT_EQ(card_title(*dashboard, "month_collections"), QStringLiteral("Dönem Geliri"));
            EXPECT_EQ(value(*dashboard, "month_collections"), QStringLiteral("₺184.200,00"));
        }
        // Both sides are booleans, so this checks two things at once: the corporate layout has a
        // wallet figure, and the others leave the pointer null.
        EXPECT_EQ(dashboard->widgets().wallet_value != nullptr,
            dashboard->objectName() == QStringLiteral("dashboardCorporate"));
        if (QLabel* wallet = dashboard->widgets().wallet_value) {
            // Cash and bank together: -12.450,50 + 2.456.780,35 = 2.444.329,85. The negative cash
            // balance is subtracted, not dropped.
            EXPECT_EQ(wallet->text(), QStringLiteral("₺2.444.329,85"));
        }
        // Only the modern layout puts the reminders on the left.
        auto* splitter = dashboard->findChild<QSplitter*>(QStringLiteral("activitySplitter"));
        ASSERT_NE(splitter, nullptr);
        // Widget 0 is the left side of the splitter. Comparing the two booleans also checks that
        // the other layouts keep the reminders out of it.
        EXPECT_EQ(splitter->widget(0)->isAncestorOf(dashboard->widgets().reminders->table()),
            dashboard->objectName() == QStringLiteral("dashboardModern"));
    }
}

TEST_F(DashboardPageTest, ChartsShowTheMoneyPositionAndTheJobStates)
{
    auto dashboard = page();
    // The bars keep a fixed order, cash first and debt last. The negative cash balance reaches the
    // chart with its sign, not as zero or as an absolute value.
    const auto& bars = dashboard->widgets().finance_chart->data();
    ASSERT_EQ(bars.size(), 4U);
    EXPECT_EQ(bars[0].label, QStringLiteral("Kasa"));
    EXPECT_DOUBLE_EQ(bars[0].value, -12450.5);
    EXPECT_EQ(bars[3].label, QStringLiteral("Borç"));
    EXPECT_DOUBLE_EQ(bars[3].value, 386420.1);
    const auto& slices = dashboard->widgets().status_chart->data();
    // The total of 214 jobs has no slice of its own; the slices are the three states, and the last
    // one carries the same 19 as the `collection_jobs` card.
    ASSERT_EQ(slices.size(), 3U);
    EXPECT_EQ(slices[0].label, QStringLiteral("Devam eden"));
    EXPECT_EQ(slices[1].label, QStringLiteral("Teslim"));
    EXPECT_EQ(slices[2].label, QStringLiteral("Tahsilat bekleyen"));
    EXPECT_DOUBLE_EQ(slices[2].value, 19);
}

TEST_F(DashboardPageTest, WithoutTheFinanceRightNoMoneyIsShown)
{
    for (const char* theme : { "corporate", "modern", "fintech", "minimal" }) {
        SCOPED_TRACE(theme);
        qApp->setProperty("erpTheme", QString::fromLatin1(theme));
        auto dashboard = page(false);
        // Widgets in a window that was never shown report themselves as not visible, so without
        // this call the checks for hidden cards would pass whatever the page did.
        dashboard->show();
        const DashboardWidgets& parts = dashboard->widgets();
        for (const char* key : { "cash", "bank", "receivable", "payable", "month_collections" }) {
            // `month_collections` exists in the corporate layout only, so the key is looked up
            // before it is used.
            if (parts.cards.contains(key)) {
                EXPECT_FALSE(parts.cards.at(key)->isVisible()) << key;
            }
        }
        for (const char* key : { "active_jobs", "delivered_jobs", "total_jobs", "collection_jobs" }) {
            EXPECT_TRUE(parts.cards.at(key)->isVisible()) << key;
        }
        if (parts.wallet) {
            EXPECT_FALSE(parts.wallet->isVisible());
        }
        // Hiding the cards is not enough: the chart must not receive the balances either. The job
        // chart and the list of recent jobs are unaffected by the right.
        EXPECT_TRUE(parts.finance_chart->data().empty());
        EXPECT_EQ(parts.status_chart->data().size(), 3U);
        EXPECT_EQ(erp::testing::row_count(*parts.recent->table()), 8);
    }

    // Nor does its reminder dialog ask for an amount.
    erp::testing::DialogAnswers answers;
    // The answer is registered before the button is pressed, because the dialog opens and closes
    // within that press. The expectations inside the lambda run while the dialog is open.
    answers.answer_as<ReminderDialog>([](ReminderDialog& dialog) {
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            EXPECT_NE(label->text(), QStringLiteral("Tutar:"));
        }
        form_field<QLineEdit>(dialog, "Başlık:")->setText(QStringLiteral("Teklif dönüşü"));
        press(dialog, "Kaydet");
    });
    auto dashboard = page(false);
    press(*dashboard, QStringLiteral("+ Yeni"));
    ASSERT_EQ(fake.created.size(), 1U);
    // The amount is optional, and a dialog that never asked for it must leave it empty rather than
    // send a zero.
    EXPECT_FALSE(fake.created[0].amount);
}

// Every text a layout shows is a figure or the name of one: no fixed numbers, no invented
// meetings or period pickers, each chart under the name of what it draws.
TEST_F(DashboardPageTest, EveryLayoutShowsOnlyFiguresItHolds)
{
    struct Case {
        const char* theme;
        const char* bar_chart_panel; // the title over the bar chart's panel
    };
    const Case cases[] = {
        { "corporate", "Bakiye İstatistiği" },
        { "modern", "Bakiye İstatistiği" },
        { "fintech", "Bakiye İstatistiği" },
        { "minimal", "Bakiye İstatistiği" },
    };
    // These are compared with whole label texts, not searched for inside them. A longer label that
    // merely contains one of these phrases would not be caught.
    const QStringList invented { "Yeni görüşme", "Teklif aşaması", "Onay bekleyen", "0%", "%0",
        "Gelir Kategorileri", "Aylık Gider Dağılımı", "Gider İstatistiği", "Ortalama Kazanç",
        "● Gelir     ● Gider", "Müşteri sunum hazırlığı", "Üretim kontrol toplantısı",
        "Takvimden takip edin", "Bu dönem tahsilat", "Brüt Satış", "Nakit Satış",
        "Kazanç İstatistiği", "Stok ve İş Akışı", "Gelir Büyümesi", "Müşteri Fırsatları",
        "Müşteri Durumu", "Yeni Talep", "Fırsatlar" };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        qApp->setProperty("erpTheme", QString::fromLatin1(c.theme));
        auto dashboard = page();
        QStringList texts;
        // The search goes through the whole widget tree and includes hidden labels, so a text
        // cannot escape the check by being invisible.
        for (QLabel* label : dashboard->findChildren<QLabel*>()) {
            texts.append(label->text());
        }
        for (const QString& text : invented) {
            EXPECT_FALSE(texts.contains(text)) << text.toStdString();
        }
        // Buttons are the header's, the reminders' and the tables' own: none without an action.
        QStringList buttons;
        // `QToolButton` is not a `QPushButton`, so the bell does not turn up in this list and is
        // checked separately below.
        for (QPushButton* button : dashboard->findChildren<QPushButton*>()) {
            buttons.append(button->text());
        }
        // The child order differs with the layout. Sorting makes one expected list fit all four;
        // it is in code point order, which puts the plus sign first and the arrow last.
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList { "+ Yeni", "Tamamlandı", "↻ Yenile" }));
        EXPECT_NE(dashboard->widgets().notifications, nullptr) << "the bell, which has one";
        // The bar chart's panel is named after the balances it draws; the donut's after jobs.
        const auto panel_title = [](QWidget* chart) {
            QWidget* panel = chart->parentWidget();
            auto* title = panel->findChild<QLabel*>(QStringLiteral("sectionTitle"));
            return title ? title->text() : QString();
        };
        EXPECT_EQ(panel_title(dashboard->widgets().finance_chart), QString::fromUtf8(c.bar_chart_panel));
        const QString donut = panel_title(dashboard->widgets().status_chart);
        EXPECT_TRUE(donut == QStringLiteral("İş Durumları") || donut == QStringLiteral("Proje Analizi"))
            << donut.toStdString();
    }
}

TEST_F(DashboardPageTest, TheModernWeekIsTheCurrentWeekWithTodayMarked)
{
    qApp->setProperty("erpTheme", QStringLiteral("modern"));
    auto dashboard = page(); // Thursday, 24 December 2026
    QStringList days;
    QString active;
    // Children are found in the order they were added, so the collected list also proves that the
    // days run from Monday to Sunday.
    for (QFrame* chip : dashboard->findChildren<QFrame*>(QStringLiteral("projectDay"))) {
        // Exactly a day name and a day number. The two lookups below go by object name and are
        // dereferenced without a check.
        ASSERT_EQ(chip->findChildren<QLabel*>().size(), 2);
        const QString day = chip->findChild<QLabel*>(QStringLiteral("metricSubtitle"))->text()
            + QLatin1Char(' ')
            + chip->findChild<QLabel*>(QStringLiteral("projectDayNumber"))->text();
        days.append(day);
        if (chip->property("active").toBool()) {
            active = day;
        }
    }
    EXPECT_EQ(days,
        (QStringList { "Pzt 21", "Sal 22", "Çar 23", "Per 24", "Cum 25", "Cmt 26", "Paz 27" }));
    EXPECT_EQ(active, QStringLiteral("Per 24"));
    // Across a month's end: Sunday 3 January 2027 closes the week that began on 28 December.
    erp::testing::FixedClock sunday(QDateTime(QDate(2027, 1, 3), QTime(9, 0)));
    auto next = page();
    QStringList numbers;
    for (QFrame* chip : next->findChildren<QFrame*>(QStringLiteral("projectDay"))) {
        numbers.append(chip->findChild<QLabel*>(QStringLiteral("projectDayNumber"))->text()
            + (chip->property("active").toBool() ? QStringLiteral("*") : QString()));
    }
    EXPECT_EQ(numbers, (QStringList { "28", "29", "30", "31", "1", "2", "3*" }));
}

TEST_F(DashboardPageTest, RecentJobsShowStatusLabelsWhereverTheCodesStand)
{
    // Three cases: a known code at the end, known codes in the middle and at the end of the same
    // line, and a code without a label.
    fake.snapshot.recent_activity = {
        QStringLiteral("IS-1 · Anadolu · Afiş · in_progress"),
        QStringLiteral("IS-2 · Ege · approved logo paketi · awaiting_approval"),
        QStringLiteral("IS-3 · Marmara · Web · production"),
    };
    auto dashboard = page();
    const auto rows = visible_rows(*dashboard->widgets().recent->table());
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0][0], QStringLiteral("IS-1 · Anadolu · Afiş · Devam ediyor"));
    // Replacement is not limited to the last part of the line: `approved` inside the job's name is
    // translated too. In the third row `production` has no label and stays as it is.
    EXPECT_EQ(rows[1][0], QStringLiteral("IS-2 · Ege · Onaylandı logo paketi · Onay bekliyor"));
    EXPECT_EQ(rows[2][0], QStringLiteral("IS-3 · Marmara · Web · production"));
}

TEST_F(DashboardPageTest, OpenRemindersTenAtMostWithTheirStatesAndTheOneTimeAlert)
{
    fake.reminders = busy_reminders(kNow);
    auto dashboard = page();
    QTableView& table = *dashboard->widgets().reminders->table();
    const auto rows = visible_rows(table);
    // The table stops at ten rows, while the footer below counts all twelve open reminders. The
    // two numbers come from different sets and need not agree.
    ASSERT_EQ(rows.size(), 10U) << "twelve open, two completed";
    // Three days before the fixed time, which gives 21.12.2026 11:05. The columns are due time,
    // state, type, title and party.
    EXPECT_EQ(rows[0], (QStringList { "21.12.2026 11:05", "Gecikmiş", "Tahsilat",
                           "Anadolu Gıda fatura tahsilatı",
                           "Anadolu Gıda Sanayi ve Ticaret Anonim Şirketi" }));
    EXPECT_EQ(rows[2][1], QStringLiteral("Gecikmiş")) << "half an hour ago";
    EXPECT_EQ(rows[3][1], QStringLiteral("Bugün")) << "later today";
    EXPECT_EQ(rows[4][2], QStringLiteral("Not")) << "other";
    EXPECT_EQ(rows[5][1], QStringLiteral("Yaklaşan"));
    EXPECT_EQ(rows[6][2], QStringLiteral("Ödeme vadesi"));
    EXPECT_EQ(rows[9][2], QStringLiteral("inventory")) << "an unknown code as it is";
    // The id belonging to the first row must match the reminder shown there, since completing a
    // reminder works by id.
    EXPECT_EQ(erp::testing::visible_ids(table)[0], fake.reminders[0].id);
    EXPECT_EQ(dashboard->widgets().reminders_footer->text(),
        QStringLiteral("12 açık hatırlatma · 3 gecikmiş"));

    // Five due today or earlier: three overdue and two later today.
    const auto alerts = boxes.calls_of("information");
    ASSERT_EQ(alerts.size(), 1U);
    EXPECT_EQ(alerts[0].title, QStringLiteral("Hatırlatmalar"));
    EXPECT_EQ(alerts[0].text,
        QStringLiteral("Bugün veya daha önce zamanı gelmiş 5 hatırlatmanız var:\n\n"
                       "• Anadolu Gıda fatura tahsilatı\n• Matbaa ödemesi\n"
                       "• Ajans içi haftalık değerlendirme toplantısı\n"
                       "• Boğaziçi Mimarlık ile film kurgusu görüşmesi\n"
                       "• Sunum dosyalarını yedekle"));

    // The same five reminders are still due on this second read, so only the page's memory of
    // having alerted keeps the count at one.
    press(*dashboard, QStringLiteral("↻ Yenile"));
    EXPECT_EQ(fake.snapshot_reads, 2);
    EXPECT_EQ(boxes.calls_of("information").size(), 1U) << "once in the page's life";
}

// The header's bell counts the listed reminders that are due (overdue or today) and brings
// them into view.
TEST_F(DashboardPageTest, TheBellCountsTheDueRemindersAndLeadsToThem)
{
    fake.reminders = busy_reminders(kNow);
    auto dashboard = page();
    // The low height forces the content to scroll. Without it the reminders would already be in
    // view and the bell would have nothing to prove.
    dashboard->resize(1280, 420);
    dashboard->show();
    erp::testing::settle();
    QToolButton* bell = dashboard->widgets().notifications;
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(bell->objectName(), QStringLiteral("headerIconButton"));
    EXPECT_EQ(bell->toolTip(), QStringLiteral("Bildirimler"));
    EXPECT_EQ(bell->size(), QSize(38, 38));
    EXPECT_EQ(bell->property("due").toInt(), 5) << "three overdue, two later today";

    QTableView* table = dashboard->widgets().reminders->table();
    auto* scroll = dashboard->findChild<QScrollArea*>(QStringLiteral("dashboardScroll"));
    ASSERT_NE(scroll, nullptr);
    const auto in_view = [&] {
        // The table's position is translated into viewport coordinates, and a point 40 pixels
        // below its top left corner must lie inside. The upper part being visible is enough; the
        // whole table need not fit.
        const QRect shown(table->mapTo(scroll->viewport(), QPoint(0, 0)), table->size());
        return scroll->viewport()->rect().contains(shown.topLeft() + QPoint(0, 40));
    };
    scroll->verticalScrollBar()->setValue(0);
    ASSERT_FALSE(in_view()) << "the window is low enough to hide the reminders";
    bell->click();
    erp::testing::settle();
    EXPECT_TRUE(in_view());
    // The bell also moves the keyboard focus to the table, so the user can go on from there
    // without the mouse.
    EXPECT_EQ(dashboard->focusWidget(), table);

    // The count follows each refresh, so it must fall back to zero and not keep the last number.
    fake.reminders = {};
    press(*dashboard, QStringLiteral("↻ Yenile"));
    EXPECT_EQ(bell->property("due").toInt(), 0);
}

TEST_F(DashboardPageTest, TheAlertCountsEveryDueReminderAndListsFive)
{
    for (int i = 0; i < 7; ++i) {
        // The offsets run from -420 to -60 minutes, that is from 04:05 to 10:05 today, so all
        // seven are overdue and `Görev 0` is the oldest.
        fake.reminders.push_back(reminder_at(kNow, -60 * (7 - i), QStringLiteral("Görev %1").arg(i)));
    }
    fake.reminders.push_back(reminder_at(kNow, 24 * 60, QStringLiteral("Yarın")));
    // Today's last minute is due; tomorrow's first is not.
    fake.reminders.push_back(reminder_at(kNow, 12 * 60 + 54, QStringLiteral("Gece yarısından önce")));
    fake.reminders.push_back(reminder_at(kNow, 12 * 60 + 55, QStringLiteral("Gece yarısı")));
    auto dashboard = page();
    const auto alerts = boxes.calls_of("information");
    ASSERT_EQ(alerts.size(), 1U);
    // Seven overdue plus the one at 23:59 make eight. The number covers all due reminders,
    // although only five titles follow.
    EXPECT_TRUE(alerts[0].text.startsWith(
        QStringLiteral("Bugün veya daha önce zamanı gelmiş 8 hatırlatmanız var:\n\n• Görev 0\n")));
    // Ending with `Görev 4` shows that the list stops after the fifth title, with no further line
    // for the other three.
    EXPECT_TRUE(alerts[0].text.endsWith(QStringLiteral("• Görev 4")));
}

// The page built after a theme change shows the open reminders it is given and, even without
// a session to ask, does not announce them a second time.
TEST_F(DashboardPageTest, APageKeepingTheFiguresShowsTheRemindersWithoutASecondAlert)
{
    fake.reminders = busy_reminders(kNow);
    auto first = page();
    ASSERT_EQ(boxes.calls_of("information").size(), 1U);
    // Built without a feed, so nothing outside the page can tell it that the alert was already
    // shown.
    DashboardPage second(fake.callables(), true, true);
    // Must come before the event loop runs, while the new page's first read is still pending. The
    // snapshot count staying at 1 shows that taking over the figures replaces that read.
    second.keep_figures_of(*first);
    erp::testing::settle();
    EXPECT_EQ(fake.snapshot_reads, 1);
    EXPECT_EQ(visible_rows(*second.widgets().reminders->table()).size(), 10U);
    EXPECT_EQ(second.widgets().reminders_footer->text(),
        QStringLiteral("12 açık hatırlatma · 3 gecikmiş"));
    EXPECT_EQ(boxes.calls_of("information").size(), 1U);
}

TEST_F(DashboardPageTest, NoOpenReminderNoAlert)
{
    // An hour overdue but completed (the last argument), so it appears in neither the table, the
    // footer counts nor the alert.
    fake.reminders = { reminder_at(kNow, -60, QStringLiteral("Bitti"), "task", {}, true) };
    auto dashboard = page();
    EXPECT_EQ(erp::testing::row_count(*dashboard->widgets().reminders->table()), 0);
    EXPECT_EQ(dashboard->widgets().reminders_footer->text(),
        QStringLiteral("0 açık hatırlatma · 0 gecikmiş"));
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(DashboardPageTest, WithoutReminderCallablesThePanelSaysSoAndNoTimerRuns)
{
    DashboardPage::Callables callables = fake.callables();
    // Only the reminder read is taken away; the snapshot can still be read. This separates a panel
    // without a connection from a page that has no callables at all.
    callables.list_reminders = nullptr;
    DashboardPage dashboard(callables);
    erp::testing::settle();
    EXPECT_EQ(dashboard.widgets().reminders_footer->text(),
        QStringLiteral("Hatırlatma bağlantısı hazır değil"));
    // Direct children only, because the page's own timer is the one in question; timers inside
    // nested widgets are not counted.
    EXPECT_TRUE(dashboard.findChildren<QTimer*>(Qt::FindDirectChildrenOnly).empty());

    // With no callables the page must still build. The figures keep their dash, and the footer has
    // a different text from the case above.
    DashboardPage blank({});
    erp::testing::settle();
    EXPECT_EQ(blank.widgets().values.at("cash")->text(), QStringLiteral("—"));
    EXPECT_EQ(blank.widgets().reminders_footer->text(), QStringLiteral("Açık hatırlatma yok"));
}

TEST_F(DashboardPageTest, TheTimerRereadsOnlyTheRemindersAndStaysSilentOnFailure)
{
    // Two days ahead, so no due alert can blur the check for silence at the end.
    fake.reminders = { reminder_at(kNow, 2 * 24 * 60, QStringLiteral("Sonra")) };
    auto dashboard = page();
    const auto timers = dashboard->findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(timers.size(), 1U);
    QTimer* timer = timers.front();
    EXPECT_EQ(timer->interval(), 60'000);
    EXPECT_TRUE(timer->isActive());

    fake.reminders.push_back(reminder_at(kNow, 3 * 24 * 60, QStringLiteral("Daha sonra")));
    // Restarts the page's timer with an interval of zero, so it fires as soon as events are
    // processed and the test need not wait a minute.
    timer->start(0);
    QTest::qWait(20);
    timer->stop();
    EXPECT_EQ(fake.snapshot_reads, 1);
    // At zero interval the timer may fire several times within the 20 milliseconds, so only a
    // lower bound can be checked: the first read and at least one more.
    EXPECT_GE(fake.reminder_reads, 2);
    EXPECT_EQ(erp::testing::row_count(*dashboard->widgets().reminders->table()), 2);

    fake.reminders_failure = [] { throw erp::core::BusinessRuleError("Sunucuya ulaşılamadı."); };
    timer->start(0);
    QTest::qWait(20);
    timer->stop();
    EXPECT_EQ(erp::testing::row_count(*dashboard->widgets().reminders->table()), 0)
        << "emptied before the read";
    // After the failed read the table is empty, but the footer still shows the result of the last
    // successful one. It is not rewritten until a read succeeds.
    EXPECT_EQ(dashboard->widgets().reminders_footer->text(),
        QStringLiteral("2 açık hatırlatma · 0 gecikmiş"));
    // A failure nobody asked for opens no box. The same kind of error during the user's own
    // refresh is shown, as `FailuresAreShownUnderTheirTitles` checks.
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(DashboardPageTest, TheSessionsFeedAnnouncesOnceAndSharesItsMinuteRead)
{
    fake.reminders = { reminder_at(kNow, -30, QStringLiteral("Gecikti")) };
    // The page gets a pointer to the feed, so each feed below is declared before its pages and is
    // destroyed after them.
    const auto with = [this](ReminderFeed& feed) {
        auto built = std::make_unique<DashboardPage>(fake.callables(), true, true, &feed);
        erp::testing::settle();
        return built;
    };

    // Local mode: the first page alerts, a page built after it (a new theme) does not.
    ReminderFeed local(false);
    auto first = with(local);
    // Both pages live at the same time and the reminder is overdue for both. The feed they share
    // is what keeps the second from alerting.
    auto second = with(local);
    EXPECT_EQ(boxes.calls_of("information").size(), 1U) << "once a session";
    EXPECT_EQ(first->findChildren<QTimer*>(Qt::FindDirectChildrenOnly).size(), 1U);
    EXPECT_EQ(second->findChildren<QTimer*>(Qt::FindDirectChildrenOnly).size(), 1U);
    boxes.clear();

    // Central mode: the background notifications read and announce; the page follows their
    // read, with no timer and no alert of its own.
    ReminderFeed central(true);
    // Reset so that the checks below count only what the page in central mode reads.
    fake.reminder_reads = 0;
    auto followed = with(central);
    EXPECT_TRUE(followed->findChildren<QTimer*>(Qt::FindDirectChildrenOnly).empty());
    EXPECT_EQ(fake.reminder_reads, 1) << "its own refresh only";
    QTableView& table = *followed->widgets().reminders->table();
    EXPECT_EQ(erp::testing::row_count(table), 1);
    // Publishing hands the list straight to the page, which redraws from it. The fake still holds
    // one reminder, so two rows can only come from the feed. The second is due at 12:05, later
    // today, so the footer counts one overdue.
    central.publish({ reminder_at(kNow, -30, QStringLiteral("Gecikti")),
        reminder_at(kNow, 60, QStringLiteral("Sonra")) });
    EXPECT_EQ(erp::testing::row_count(table), 2);
    EXPECT_EQ(followed->widgets().reminders_footer->text(),
        QStringLiteral("2 açık hatırlatma · 1 gecikmiş"));
    EXPECT_EQ(fake.reminder_reads, 1) << "no read of its own";
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(DashboardPageTest, CompletingTheSelectedReminder)
{
    fake.reminders = { reminder_at(kNow, 2 * 24 * 60, QStringLiteral("Birinci")),
        reminder_at(kNow, 3 * 24 * 60, QStringLiteral("İkinci")) };
    auto dashboard = page();
    QPushButton* complete = erp::testing::find_button(*dashboard, QStringLiteral("Tamamlandı"));
    ASSERT_NE(complete, nullptr);
    // The button depends on the selection: disabled at first, enabled by choosing a row, disabled
    // again once the refresh has cleared the selection.
    EXPECT_FALSE(complete->isEnabled());
    // The second row rather than the first, so a page that always completed the first reminder
    // would fail here.
    erp::testing::select_row(*dashboard->widgets().reminders->table(), 1);
    EXPECT_TRUE(complete->isEnabled());
    press(*dashboard, QStringLiteral("Tamamlandı"));
    EXPECT_EQ(fake.completed, std::vector<QUuid> { fake.reminders[1].id });
    EXPECT_EQ(fake.snapshot_reads, 2) << "the whole page read again";
    EXPECT_FALSE(complete->isEnabled()) << "nothing selected after the refresh";
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(DashboardPageTest, ANewReminderThroughTheDialog)
{
    erp::testing::DialogAnswers answers;
    answers.answer_as<ReminderDialog>([](ReminderDialog& dialog) {
        form_field<QLineEdit>(dialog, "Başlık:")->setText(QStringLiteral("Teklif dönüşü"));
        // Position 1 is the first party, as the id check below confirms, so the entry at position
        // 0 comes before the parties.
        form_field<QComboBox>(dialog, "Cari:")->setCurrentIndex(1);
        press(dialog, "Kaydet");
    });
    auto dashboard = page();
    press(*dashboard, QStringLiteral("+ Yeni"));
    EXPECT_EQ(fake.party_reads, 1);
    ASSERT_EQ(fake.created.size(), 1U);
    EXPECT_EQ(fake.created[0].title, QStringLiteral("Teklif dönüşü"));
    EXPECT_EQ(fake.created[0].party_id, std::optional(fake.parties[0].id));
    // A successful write makes the page read everything again: once on opening, once after saving.
    EXPECT_EQ(fake.snapshot_reads, 2);
}

TEST_F(DashboardPageTest, AFailedPartyReadOpensNoDialogAndShowsNothing)
{
    erp::testing::DialogAnswers answers;
    fake.parties_fail = true;
    auto dashboard = page();
    press(*dashboard, QStringLiteral("+ Yeni"));
    // No answer is registered because no dialog may appear: the parties are read first, and when
    // that read throws the action ends there.
    EXPECT_TRUE(answers.seen().isEmpty());
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_TRUE(fake.created.empty());
}

TEST_F(DashboardPageTest, ARefusedReminderComesBackInItsDialog)
{
    erp::testing::DialogAnswers answers;
    QString typed_again;
    answers.answer_as<ReminderDialog>([](ReminderDialog& dialog) {
        form_field<QLineEdit>(dialog, "Başlık:")->setText(QStringLiteral("Çek tahsilatı"));
        press(dialog, "Kaydet");
    });
    // The dialog is opened again after the refusal, so a second answer is needed. It notes the
    // title it finds, then rejects, because the failure hook is still set and another save would
    // be refused as well.
    answers.answer_as<ReminderDialog>([&typed_again](ReminderDialog& dialog) {
        typed_again = form_field<QLineEdit>(dialog, "Başlık:")->text();
        dialog.reject();
    });
    fake.write_failure = [] { throw erp::core::ValidationError("Geçersiz para birimi."); };
    auto dashboard = page();
    press(*dashboard, QStringLiteral("+ Yeni"));
    EXPECT_EQ(typed_again, QStringLiteral("Çek tahsilatı"));
    const auto warnings = boxes.calls_of("warning");
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_EQ(warnings[0].title, QStringLiteral("Not / Hatırlatma"));
    EXPECT_EQ(warnings[0].text, QStringLiteral("Geçersiz para birimi."));
    // Nothing was saved, so the page is not read again.
    EXPECT_EQ(fake.snapshot_reads, 1);
}

// `kind` names the message box expected for the failure, and `text` is its full message as UTF-8.
struct FailureCase {
    const char* what;
    std::function<void()> failure;
    const char* kind;
    const char* text;
};

TEST_F(DashboardPageTest, FailuresAreShownUnderTheirTitles)
{
    // The application's own exceptions give a warning with their message unchanged. Any other
    // exception gives a critical box, with a general sentence before the message.
    const FailureCase cases[] = {
        { "own error", [] { throw erp::core::BusinessRuleError("Oturum sona erdi."); }, "warning",
            "Oturum sona erdi." },
        { "other error", [] { throw std::runtime_error("bağlantı koptu"); }, "critical",
            "İşlem tamamlanamadı: bağlantı koptu" },
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // Assigning a fresh fake resets hooks, counters and lists in place. The page of the
        // previous round is already destroyed here, so nothing still reads through it.
        fake = FakeDashboard {};
        fake.snapshot_failure = c.failure;
        auto dashboard = page();
        ASSERT_EQ(boxes.calls().size(), 1U);
        EXPECT_EQ(boxes.calls()[0].kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("Ana Panel"));
        EXPECT_EQ(boxes.calls()[0].text, QString::fromUtf8(c.text));

        // A failed completion is the reminder's, under its own title.
        boxes.clear();
        // The read must work again first, otherwise there would be no row to select. The reminder
        // lies two days ahead, so the refresh brings no alert that would add to the recorded
        // boxes.
        fake.snapshot_failure = nullptr;
        fake.reminders = { reminder_at(kNow, 2 * 24 * 60, QStringLiteral("Arama")) };
        press(*dashboard, QStringLiteral("↻ Yenile"));
        fake.write_failure = c.failure;
        erp::testing::select_row(*dashboard->widgets().reminders->table(), 0);
        press(*dashboard, QStringLiteral("Tamamlandı"));
        ASSERT_EQ(boxes.calls_of(c.kind).size(), 1U);
        EXPECT_EQ(boxes.calls_of(c.kind)[0].title, QStringLiteral("Not / Hatırlatma"));
    }
}

TEST_F(DashboardPageTest, WithoutWriteAccessTheReminderButtonsAreNotShown)
{
    auto dashboard = page(true, false);
    // Needed for the positive check at the end: in a page that was not shown, even the refresh
    // button would count as invisible.
    dashboard->show();
    // The button still exists and can be found; it is hidden, not left out of the page.
    EXPECT_FALSE(erp::testing::find_button(*dashboard, QStringLiteral("+ Yeni"))->isVisible());
    EXPECT_FALSE(erp::testing::find_button(*dashboard, QStringLiteral("Tamamlandı"))->isVisible());
    EXPECT_TRUE(erp::testing::find_button(*dashboard, QStringLiteral("↻ Yenile"))->isVisible());
}

TEST_F(DashboardPageTest, TheSearchAsksForThePartiesWithAText)
{
    auto dashboard = page();
    QSignalSpy requests(dashboard.get(), &DashboardPage::module_requested);
    QLineEdit* search = dashboard->widgets().search;
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Hızlı ara: müşteri, iş veya belge..."));
    // Spaces alone count as no text, so pressing Return must not ask for a module.
    search->setText(QStringLiteral("   "));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(requests.count(), 0);
    search->setText(QStringLiteral("Anadolu"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(requests.count(), 1);
    // The first argument of the signal names the module to open, not the text that was typed.
    EXPECT_EQ(requests.at(0).at(0).toString(), QStringLiteral("Cari Hesaplar"));
}

TEST_F(DashboardPageTest, RenderedInTheModernDesign)
{
    // Created before the page, since the layout is chosen when the page is built. `SetUp` chose
    // the corporate theme, so the modern page below shows that the manager has replaced that
    // setting.
    ThemeManager themes(nullptr, QStringLiteral("modern"));
    auto dashboard = page();
    EXPECT_EQ(dashboard->objectName(), QStringLiteral("dashboardModern"));
    dashboard->show();
    erp::testing::settle();
    QPushButton* refresh = erp::testing::find_button(*dashboard, QStringLiteral("↻ Yenile"));
    // A point 4 pixels in from the left edge at half height, translated from the button's
    // coordinates to the page's. It is expected to show the button's plain background in the
    // accent colour.
    const QPoint left_edge = refresh->mapTo(dashboard.get(), QPoint(4, refresh->height() / 2));
    EXPECT_EQ(erp::testing::pixel_at(*dashboard, left_edge), QColor(THEMES.at("modern").accent));
}

// The dashboard inside the main window: the search opens the party module for a user who
// sees it, the read-only lock leaves the refresh usable, a theme change builds a new page that
// does not alert again in the same session.
class DashboardInWindowTest : public DashboardPageTest {
protected:
    PageFactories factories()
    {
        PageFactories f = erp::testing::empty_page_factories();
        // Each page the window asks for gets the same fake and the same feed. The shared feed
        // carries the knowledge that the alert was shown from one page to the next.
        f.dashboard_page_factory = [this] { return new DashboardPage(fake.callables(), true, true, &feed); };
        return f;
    }

    // In local mode, so pages alert for themselves. As a member of the fixture it outlives the
    // windows, which are local to the tests.
    ReminderFeed feed { false };
};

TEST_F(DashboardInWindowTest, SearchOpensThePartiesOnlyForWhoSeesThem)
{
    // The same search for two roles. The signal is sent either way; whether a page opens is the
    // window's decision.
    for (const auto& [role, opens] : { std::pair { "ADMIN", true }, { "EMPLOYEE", false } }) {
        SCOPED_TRACE(role);
        MainWindow window(QStringLiteral("Ayşe"), factories(), false, { QString::fromLatin1(role) });
        erp::testing::settle();
        auto* dashboard = qobject_cast<DashboardPage*>(window.current_page());
        ASSERT_NE(dashboard, nullptr);
        dashboard->widgets().search->setText(QStringLiteral("Anadolu"));
        QTest::keyClick(dashboard->widgets().search, Qt::Key_Return);
        // For the employee two things must hold: the party page was never built, and the dashboard
        // is still the current page.
        EXPECT_EQ(window.cached_page(QStringLiteral("Cari Hesaplar")) != nullptr, opens);
        EXPECT_EQ(window.current_page() != dashboard, opens);
    }
}

TEST_F(DashboardInWindowTest, ReadOnlyLockKeepsTheRefreshAndAThemeChangeBuildsAQuietPage)
{
    fake.reminders = { reminder_at(kNow, -30, QStringLiteral("Gecikti")) };
    // The page itself is built with write access, and the lock comes from the window. That is why
    // the write button is disabled here, whereas a page without write access hides it.
    MainWindow window(QStringLiteral("Ayşe"), factories(), true, { "VIEWER" });
    erp::testing::settle();
    auto* first = qobject_cast<DashboardPage*>(window.current_page());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(erp::testing::find_button(*first, QStringLiteral("↻ Yenile"))->isEnabled());
    EXPECT_FALSE(erp::testing::find_button(*first, QStringLiteral("+ Yeni"))->isEnabled());
    EXPECT_TRUE(first->widgets().notifications->isEnabled()) << "the bell only shows";
    EXPECT_EQ(boxes.calls_of("information").size(), 1U);

    // The property must be set before the profile is applied, because the new page takes its
    // layout from it while being built.
    qApp->setProperty("erpTheme", QStringLiteral("fintech"));
    window.apply_theme_profile(QStringLiteral("fintech"));
    erp::testing::settle();
    auto* second = qobject_cast<DashboardPage*>(window.current_page());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->objectName(), QStringLiteral("dashboardFintech"));
    EXPECT_TRUE(erp::testing::find_button(*second, QStringLiteral("↻ Yenile"))->isEnabled());
    EXPECT_EQ(boxes.calls_of("information").size(), 1U) << "the session has alerted";
}

TEST_F(DashboardInWindowTest, AThemeChangeKeepsTheFiguresWithoutReadingThemAgain)
{
    fake.reminders = { reminder_at(kNow, 90, QStringLiteral("Teklif gönder")) };
    MainWindow window(QStringLiteral("Ayşe"), factories(), false, { "ADMIN" });
    erp::testing::settle();
    auto* first = qobject_cast<DashboardPage*>(window.current_page());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(fake.snapshot_reads, 1);
    // Remembered rather than assumed to be 1, since what matters is that the theme change adds no
    // read.
    const int reminder_reads = fake.reminder_reads;
    const QStringList figures = erp::testing::metric_values(*first);
    // Makes sure the first page had real figures to pass on; otherwise the check on the second
    // page would say nothing about keeping them.
    ASSERT_FALSE(figures.contains(QStringLiteral("—")));

    qApp->setProperty("erpTheme", QStringLiteral("modern"));
    window.apply_theme_profile(QStringLiteral("modern"));
    erp::testing::settle();
    auto* second = qobject_cast<DashboardPage*>(window.current_page());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(fake.snapshot_reads, 1) << "the figures are not read again";
    EXPECT_EQ(fake.reminder_reads, reminder_reads);
    EXPECT_FALSE(erp::testing::metric_values(*second).contains(QStringLiteral("—")));
    EXPECT_EQ(visible_rows(*second->widgets().reminders->table()).size(), 1U);

    // Taking over the figures replaces only the automatic first read. A refresh by the user must
    // still reach the callables.
    press(*second, QStringLiteral("↻ Yenile"));
    EXPECT_EQ(fake.snapshot_reads, 2) << "the user's refresh reads";
}

} // namespace
