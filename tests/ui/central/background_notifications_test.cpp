// The background notifications of central mode with a fixed clock and a client over a
// recording transport: due reminders, their boxes and completion, the update check and the
// tray.
#include "api/endpoint_cases.h"
#include "core/exceptions.h"
#include "presentation/qt/adapters/shared_remote.h"
#include "presentation/qt/background_notifications.h"
#include "presentation/qt/main_window.h"
#include "support/screen_harness.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace erp::testing;
using erp::presentation::BackgroundNotifications;
using erp::presentation::MainWindow;

// Each reminder needs its own id, since the hour of waiting is kept per reminder. kFirst also
// turns up in the completion path, /api/v1/reminders/, then the id, then /complete.
const char* const kFirst = "11111111-1111-4111-8111-111111111111";
const char* const kSecond = "22222222-2222-4222-8222-222222222222";

// The clock is set in local time because the due texts without an offset are compared with it: a
// reminder with "2026-12-27T10:00:00" is due from at(10, 0) on.
QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2026, 12, 27), QTime(hour, minute), Qt::LocalTime);
}

// The title is put between quotes here, but completed and notes go in as raw JSON. A caller passes
// either null or a text that brings its own quotes, such as R"("2026-12-27T10:00:00+03:00")".
// Nothing is escaped, so a title with a quote in it would break the body.
std::string reminder(const char* id, const char* title, const char* due,
    const char* completed = "null", const char* notes = "null")
{
    return std::string(R"({"id": ")") + id + R"(", "reminder_type": "task", "title": ")" + title
        + R"(", "due_at": ")" + due + R"(", "amount": null, "currency": "TRY",
        "party_name": null, "completed_at": )"
        + completed + R"(, "notes": )" + notes + "}";
}

// An empty list gives {"items": []}, which is a valid answer with nothing due.
QByteArray reminders(const std::vector<std::string>& items)
{
    std::string body = R"({"items": [)";
    for (std::size_t i = 0; i < items.size(); ++i) {
        body += (i ? ", " : "") + items[i];
    }
    return QByteArray::fromStdString(body + "]}");
}

// Only the dashboard factory is set, which is all these tests need to build the window; a test
// that opens another page has to add its factory here.
erp::presentation::PageFactories plain_pages()
{
    erp::presentation::PageFactories factories;
    factories.dashboard_page_factory = [] { return new QWidget; };
    return factories;
}

// A test calls start() first, queues the server's answers and the replies to the boxes, then runs
// a check by hand. The transport hands out its answers in the order they were queued, so that
// order has to match the order of the requests.
class BackgroundNotificationsTest : public ::testing::Test {
protected:
    // The notifications over the logged-in fake client; the completion is the central adapter
    // with the given write access.
    BackgroundNotifications& start(bool tray = false, bool can_write = true,
        const QString& api_url = QStringLiteral("https://erp.example/api"))
    {
        // The lambda holds can_write by value because it is called after start() has returned.
        // Throwing here is how a read-only user is played: the completion fails before it reaches
        // the transport.
        const erp::presentation::adapters::RemoteAdapter api(fake.client, [can_write] {
            if (!can_write) {
                throw erp::core::AuthorizationError(QStringLiteral("salt okunur"));
            }
        });
        BackgroundNotifications::Environment environment;
        // The clock is read from the fixture at each call, so a test moves time by assigning to
        // now, without a new start().
        environment.now = [this] { return now; };
        environment.system_tray = tray;
        environment.open_url = [this](const QUrl& url) { opened.push_back(url.toString()); };
        environment.show_balloon = [this](const QString& title, const QString& message) {
            balloons.push_back(title + " | " + message);
        };
        // The lambdas above hold this, and the object is given the fixture's app, window and
        // client, so it must not outlive the fixture.
        notifications.reset(new BackgroundNotifications(app, window, fake.client,
            erp::presentation::adapters::remote_complete_reminder(api), api_url,
            std::move(environment)));
        return *notifications;
    }

    // The reminder boxes shown since the last look, by their task line.
    QStringList reminder_boxes()
    {
        QStringList shown;
        for (const auto& call : boxes.calls_of("confirm")) {
            if (call.title == "İş Hatırlatması") {
                shown.append(call.text.section('\n', 1, 1));
            }
        }
        // Forgetting the recorded calls is what makes the next look show new boxes only. It also
        // drops the calls of other kinds, so a test that needs those has to read them first.
        boxes.clear();
        return shown;
    }

    QApplication& app = ui_app(); // first: the window needs it
    EndpointClient fake;
    MainWindow window { QStringLiteral("Ayşe Kaya"), plain_pages() };
    ScriptedDialogService boxes;
    QDateTime now = at(10, 0);
    std::vector<QString> opened;
    std::vector<QString> balloons;
    // Declared last, so it is destroyed first, while the window, the client and the clock it uses
    // still exist.
    std::unique_ptr<BackgroundNotifications> notifications;
};

TEST_F(BackgroundNotificationsTest, ADueReminderIsAskedAboutWithItsTexts)
{
    BackgroundNotifications& background = start();
    // The first reminder is due at the very minute of the clock and the second one minute later,
    // so one box proves both sides of the limit. The spaces around the note are there to show that
    // the detail is trimmed.
    fake.http->answer(200,
        reminders({ reminder(kFirst, "Teklifi gönder", "2026-12-27T10:00:00", "null",
                        R"(" Müşteriyi ara ")"),
            reminder(kSecond, "Faturayı kes", "2026-12-27T10:01:00") }));
    // False stands for the second button, "1 Saat Sonra Tekrar Hatırlat"; true would be
    // "Tamamladım" and would send a completion.
    boxes.answers.push_back(false);
    background.check_reminders();

    // The list is the only request: putting a task off is not reported to the server.
    ASSERT_EQ(fake.http->requests.size(), 1u);
    EXPECT_EQ(fake.last().method, "GET");
    EXPECT_EQ(fake.last().url, "https://erp.example/api/v1/reminders");
    const auto confirms = boxes.calls_of("confirm");
    ASSERT_EQ(confirms.size(), 1u); // due exactly now; the other a minute later
    EXPECT_EQ(confirms[0].title, "İş Hatırlatması");
    EXPECT_EQ(confirms[0].text, "Yapılacak iş:\nTeklifi gönder\n\nBu işlemi tamamladınız mı?");
    EXPECT_EQ(confirms[0].detail, "Müşteriyi ara");
    EXPECT_EQ(confirms[0].items,
        (QStringList {
            QStringLiteral("Tamamladım"), QStringLiteral("1 Saat Sonra Tekrar Hatırlat") }));
    EXPECT_EQ(confirms[0].parent, &window);
    EXPECT_TRUE(balloons.empty()); // no tray, no balloon
}

// A note that starts with "auto_job:" is meant for the program and a note of spaces says nothing,
// so neither may reach the user. Both fall back to the same default sentence.
TEST_F(BackgroundNotificationsTest, MachineAndBlankNotesGiveTheDefaultDetail)
{
    BackgroundNotifications& background = start();
    fake.http->answer(200,
        reminders({ reminder(kFirst, "İş teslimi", "2026-12-27T09:00:00", "null",
                        R"("auto_job:5f0c8a2e")"),
            reminder(kSecond, "Ödeme", "2026-12-27T09:30:00", "null", R"("   ")") }));
    // No reply is queued for the two boxes. An unscripted confirm counts as "later", so the turn
    // goes on to the second task and sends no completion.
    background.check_reminders();
    const auto confirms = boxes.calls_of("confirm");
    ASSERT_EQ(confirms.size(), 2u); // the next due reminder follows with its own box
    for (const auto& call : confirms) {
        EXPECT_EQ(call.detail, "Tamamlayana kadar saatte bir yeniden hatırlatılacak.");
    }
}

TEST_F(BackgroundNotificationsTest, ARemindedLaterTaskComesBackAfterAnHour)
{
    BackgroundNotifications& background = start();
    // The same list is served at every turn, so whatever differs between turns comes from the
    // clock and the remembered alerts. The third task is long overdue but has a completed_at,
    // which alone must keep it quiet.
    const QByteArray open = reminders({ reminder(kFirst, "Teklifi gönder", "2026-12-27T10:00:00"),
        reminder(kSecond, "Faturayı kes", "2026-12-27T10:01:00"),
        reminder("33333333-3333-4333-8333-333333333333", "Eski iş", "2026-12-26T08:00:00+03:00",
            R"("2026-12-26T09:00:00+03:00")") });
    // Each task has its own hour, counted from its last box. The first is shown at 10:00, so at
    // 10:59 only 59 minutes have passed and nothing comes; at 11:00 the full 60 are reached and it
    // returns. The second was shown at 10:01 and therefore waits until 11:01.
    const std::pair<QDateTime, QStringList> turns[] = {
        { at(10, 0), { "Teklifi gönder" } },
        { at(10, 1), { "Faturayı kes" } }, // at the first turn after its due time
        { at(10, 30), {} },
        { at(10, 59), {} },
        { at(11, 0), { "Teklifi gönder" } },
        { at(11, 1), { "Faturayı kes" } },
    };
    for (const auto& [when, expected] : turns) {
        SCOPED_TRACE(when.toString().toStdString());
        now = when;
        // Every check reads the list anew, so each turn needs its own queued answer.
        fake.http->answer(200, open);
        background.check_reminders(); // every box answered "1 Saat Sonra Tekrar Hatırlat"
        EXPECT_EQ(reminder_boxes(), expected); // the completed one never
    }
    EXPECT_EQ(fake.http->requests.size(), 6u); // one list per turn, nothing else
}

TEST_F(BackgroundNotificationsTest, DoneCompletesOnTheServer)
{
    BackgroundNotifications& background = start();
    // Two answers are queued for one check: the list for the GET, then the completed reminder for
    // the POST that "Tamamladım" sends.
    fake.http->answer(
        200, reminders({ reminder(kFirst, "Teklifi gönder", "2026-12-27T09:00:00") }));
    fake.http->answer(200,
        QByteArray::fromStdString(reminder(
            kFirst, "Teklifi gönder", "2026-12-27T09:00:00", R"("2026-12-27T10:00:00+03:00")")));
    boxes.answers.push_back(true);
    background.check_reminders();
    // The list and the completion make two requests; the list is not read again after the
    // completion.
    ASSERT_EQ(fake.http->requests.size(), 2u);
    EXPECT_EQ(fake.last().method, "POST");
    EXPECT_EQ(fake.last().url.toStdString(),
        std::string("https://erp.example/api/v1/reminders/") + kFirst + "/complete");
    EXPECT_EQ(header(fake.last(), "Authorization"), "Bearer tok");

    // Its last alert is forgotten: still open on the server a minute later, it is asked again.
    now = at(10, 1);
    // Only one minute has passed since the first box, so a remembered alert would silence the task
    // until 11:00. The second box shows that a successful completion removes that memory and the
    // server's list decides again.
    fake.http->answer(
        200, reminders({ reminder(kFirst, "Teklifi gönder", "2026-12-27T09:00:00") }));
    background.check_reminders();
    // The boxes were not looked at between the two checks, so both turns show up here.
    EXPECT_EQ(reminder_boxes(), (QStringList { "Teklifi gönder", "Teklifi gönder" }));
}

TEST_F(BackgroundNotificationsTest, AReadOnlyUsersDoneLeavesTheTaskOpenForAnHour)
{
    // The second false takes the write access away, so "Tamamladım" ends in an AuthorizationError
    // instead of a POST.
    BackgroundNotifications& background = start(false, false);
    const QByteArray open = reminders({ reminder(kFirst, "Teklifi gönder", "2026-12-27T09:00:00"),
        reminder(kSecond, "Faturayı kes", "2026-12-27T09:30:00") });
    fake.http->answer(200, open);
    boxes.answers.push_back(true);
    background.check_reminders();
    // The write check refused before any request; the turn ends there without a message, the
    // second task waits for the next minute.
    EXPECT_EQ(fake.http->requests.size(), 1u);
    EXPECT_EQ(reminder_boxes(), QStringList { "Teklifi gönder" });

    // The first task was marked as shown before its completion failed, so it now waits for its
    // hour. That leaves the turn to the second task, which an always failing first one would
    // otherwise block.
    now = at(10, 1);
    fake.http->answer(200, open);
    background.check_reminders();
    EXPECT_EQ(reminder_boxes(), QStringList { "Faturayı kes" });

    // At 11:00 the first task was last shown 60 minutes ago and the second, shown at 10:01, only
    // 59, so just the first returns.
    now = at(11, 0);
    fake.http->answer(200, open);
    background.check_reminders();
    EXPECT_EQ(reminder_boxes(), QStringList { "Teklifi gönder" });
    EXPECT_EQ(fake.http->requests.size(), 3u); // lists only
}

TEST_F(BackgroundNotificationsTest, EachReadIsHandedOnBeforeItsBoxes)
{
    BackgroundNotifications& background = start();
    // The slot runs inside check_reminders(), so the boxes recorded at that moment tell whether
    // the signal came before them. It writes to this local vector, so no check may run once the
    // test body has ended.
    std::vector<std::size_t> handed;
    QObject::connect(&background, &BackgroundNotifications::reminders_read,
        [&](const std::vector<erp::application::backoffice::ReminderSummary>& read) {
            handed.push_back(read.size());
            EXPECT_TRUE(boxes.calls().empty()) << "before the first box";
        });
    fake.http->answer(200,
        reminders({ reminder(kFirst, "Teklifi gönder", "2026-12-27T09:00:00"),
            reminder(kSecond, "Faturayı kes", "2026-12-27T11:00:00") }));
    // One box follows although two reminders are handed on: the signal carries the whole list,
    // including the one due at 11:00, not just what is due now.
    boxes.answers.push_back(false);
    background.check_reminders();
    fake.http->fail();
    background.check_reminders();
    EXPECT_EQ(handed, std::vector<std::size_t> { 2 }) << "the failed read hands nothing on";
    EXPECT_EQ(fake.http->requests.size(), 2u);
}

// A background check that goes wrong must not disturb the user, so a failed connection, an ended
// session and an unreadable body all leave no box.
TEST_F(BackgroundNotificationsTest, AFailedCheckEndsSilently)
{
    BackgroundNotifications& background = start();
    fake.http->fail();
    background.check_reminders();
    fake.http->answer(401, "{}"); // the session ended
    background.check_reminders();
    // The 401 before made the client drop its token, so this check stops before the transport.
    // That is why no answer is queued for it.
    background.check_reminders(); // no token: nothing is sent
    fake.http->answer(200, "kein json");
    background.check_for_update();
    EXPECT_TRUE(boxes.calls().empty());
    // The failed read, the 401 and the update check make three. The update check is still sent
    // after the session has ended because it needs no token.
    EXPECT_EQ(fake.http->requests.size(), 3u);
}

TEST(VersionTest, NewerIsDecidedOnIntegerTuples)
{
    struct Case {
        const char* offered;
        // Three outcomes are kept apart: newer, not newer, and nullopt for a text that is no
        // version at all.
        std::optional<bool> newer;
    };
    const Case cases[] = {
        { "0.12.9", false },
        { "0.12.10", true },
        { "0.13", true },
        { "0.12.9.1", true },
        { "0.12", false },
        { "0.12.8", false },
        { "1", true },
        { "0.12.9-beta", std::nullopt },
        { "0.12.x", std::nullopt },
        { "0..13", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& row : cases) {
        EXPECT_EQ(erp::presentation::is_newer_version(QString::fromLatin1(row.offered), "0.12.9"),
            row.newer)
            << row.offered;
    }
}

TEST(UpdateAddressTest, LiesDirectlyUnderTheServersAddress)
{
    // Spaces around the address and any number of slashes at its end are dropped before the path
    // is added, so no spelling gives a double slash. The path has no /v1, unlike the reminder
    // requests.
    for (const char* url : { "https://erp.example/api", "https://erp.example/api/",
             "https://erp.example/api//", "  https://erp.example/api/ " }) {
        EXPECT_EQ(erp::presentation::client_update_address(QString::fromLatin1(url)),
            "https://erp.example/api/client-update/latest")
            << url;
    }
}

TEST_F(BackgroundNotificationsTest, ANewerVersionIsAnnouncedOncePerRun)
{
    // The tray is needed here because a balloon is shown only with one.
    BackgroundNotifications& background = start(true);
    const QByteArray answer = R"({"version": "0.13.0", "message": "Yeni raporlar geldi.",
        "download_url": "https://indir.example/velkordin-0.13.0.exe", "notes": "yok sayılır"})";
    fake.http->answer(200, answer);
    boxes.answers.push_back(true);
    background.check_for_update();

    ASSERT_EQ(fake.http->requests.size(), 1u);
    const auto& sent = fake.last();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.url, "https://erp.example/api/client-update/latest");
    // The fake client is logged in, so the empty headers prove that its token is kept out of this
    // request.
    EXPECT_TRUE(sent.headers.empty()); // no token, no extra header
    EXPECT_FALSE(sent.body.has_value());
    EXPECT_EQ(sent.timeout_seconds, 8.0);
    EXPECT_TRUE(sent.follow_redirects);

    EXPECT_EQ(
        balloons, std::vector<QString> { "Yeni Velkordin ERP Sürümü | Yeni raporlar geldi." });
    const auto confirms = boxes.calls_of("confirm");
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].title, "Yeni Sürüm Var");
    EXPECT_EQ(confirms[0].text, "Velkordin ERP 0.13.0");
    EXPECT_EQ(confirms[0].detail, "Yeni raporlar geldi.");
    EXPECT_EQ(confirms[0].items,
        (QStringList { QStringLiteral("Güncellemeyi İndir"), QStringLiteral("Daha Sonra") }));
    // The address is opened because the box was answered with true, the download button.
    EXPECT_EQ(opened, std::vector<QString> { "https://indir.example/velkordin-0.13.0.exe" });

    // The hourly check finds it again: nothing more.
    boxes.clear();
    // The same 0.13.0 is offered again. The memory is per version, not one box per run: a
    // different newer version would be announced.
    fake.http->answer(200, answer);
    background.check_for_update();
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_EQ(balloons.size(), 1u);
}

TEST_F(BackgroundNotificationsTest, UpdateAnswersThatAnnounceNothing)
{
    BackgroundNotifications& background = start();
    // The rows are an equal, an older and an unreadable version, then an empty, a missing and a
    // null one, a body that is a list instead of an object, and one that is no JSON.
    for (const char* body : { R"({"version": "0.12.9"})", R"({"version": "0.12"})",
             R"({"version": "0.13-beta"})", R"({"version": ""})", R"({"title": "Yeni"})",
             R"({"version": null})", R"(["0.13"])", "not json" }) {
        SCOPED_TRACE(body);
        fake.http->answer(200, body);
        background.check_for_update();
    }
    // The body names a much newer version, so only the status 404 can be what keeps it quiet.
    fake.http->answer(404, R"({"version": "9.0"})");
    background.check_for_update();
    fake.http->fail();
    background.check_for_update();
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(BackgroundNotificationsTest, TheDefaultsAndOnlyAnHttpsDownloadAddressIsOpened)
{
    BackgroundNotifications& background = start(true);
    struct Case {
        const char* body;
        bool opens;
    };
    const Case cases[] = {
        { R"({"version": 1, "download_url": "http://indir.example/kur.exe"})", false },
        { R"({"version": "2.0", "download_url": "file:///tmp/kur.sh"})", false },
        { R"({"version": "3.0"})", false },
        { R"({"version": "4.0", "download_url": "HTTPS://indir.example/kur.exe"})", true },
        { R"({"version": "5.0", "download_url": "Daha sonra bakın"})", false },
    };
    for (const Case& row : cases) {
        fake.http->answer(200, row.body);
        boxes.answers.push_back(true);
        background.check_for_update();
    }
    EXPECT_EQ(opened, std::vector<QString> { "https://indir.example/kur.exe" });
    const auto confirms = boxes.calls_of("confirm");
    // All five boxes appear: an address that cannot be used stops the download, not the
    // announcement.
    ASSERT_EQ(confirms.size(), 5u);
    EXPECT_EQ(confirms[0].text, "Velkordin ERP 1"); // a number is its text
    EXPECT_EQ(confirms[0].detail, "Yeni güncelleme hazır.");
    // Without a message the balloon and the box have different default texts, and the balloon's is
    // built from the version.
    EXPECT_EQ(balloons[0], "Yeni Velkordin ERP Sürümü | 1 sürümü hazır.");
}

TEST_F(BackgroundNotificationsTest, TheTimersAndTheFirstChecks)
{
    BackgroundNotifications& background = start();
    // The timers are found by their object names, so renaming one in the class makes this lookup
    // return null.
    const auto* reminders_timer = background.findChild<QTimer*>("reminderTimer");
    const auto* update_timer = background.findChild<QTimer*>("updateTimer");
    const auto* first = background.findChild<QTimer*>("firstCheckTimer");
    ASSERT_TRUE(reminders_timer && update_timer && first);
    EXPECT_EQ(reminders_timer->interval(), 60'000);
    EXPECT_EQ(update_timer->interval(), 3'600'000);
    EXPECT_TRUE(reminders_timer->isActive() && !reminders_timer->isSingleShot());
    EXPECT_TRUE(update_timer->isActive() && !update_timer->isSingleShot());
    EXPECT_EQ(first->interval(), 2'000);
    EXPECT_TRUE(first->isSingleShot());

    // The order of the two answers matters: if the reminders were read first, they would be given
    // the version body.
    fake.http->answer(200, R"({"version": "0.12.9"})");
    fake.http->answer(200, reminders({}));
    // The wait runs the event loop past the 2,000 ms of the first check but stays far below the
    // 60,000 ms of the reminder timer, so exactly one round of checks falls into it.
    QTest::qWait(2'300);
    ASSERT_EQ(fake.http->requests.size(), 2u); // the update check first, then the reminders
    EXPECT_EQ(fake.http->requests[0].url, "https://erp.example/api/client-update/latest");
    EXPECT_EQ(fake.http->requests[1].url, "https://erp.example/api/v1/reminders");
}

TEST_F(BackgroundNotificationsTest, WithATrayClosingHidesAndTheMenuEnds)
{
    window.show();
    BackgroundNotifications& background = start(true);
    ASSERT_NE(background.tray_icon(), nullptr);
    EXPECT_TRUE(background.tray_icon()->isVisible());
    // This is a setting of the whole application. It is turned off because a window hidden into
    // the tray would otherwise end the program as the last one closed.
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    QMenu* menu = background.tray_menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(background.tray_icon()->contextMenu(), menu);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "Velkordin ERP'yi Aç");
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), "Tamamen Çık");

    // close() returns false when the window refuses its close event.
    EXPECT_FALSE(window.close()); // hidden into the tray
    EXPECT_FALSE(window.isVisible());
    actions[0]->trigger();
    EXPECT_TRUE(window.isVisible());
    window.showMinimized();
    // The signal is emitted by hand in place of a real double click. A minimized window still
    // counts as visible in Qt, so isMinimized() is the check that shows it was restored.
    Q_EMIT background.tray_icon()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());

    actions[2]->trigger(); // "Tamamen Çık"
    EXPECT_FALSE(window.isVisible());
    // The destructor gives the application its old setting back, which matters because later tests
    // use the same application. From here on background refers to a destroyed object.
    notifications.reset();
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
}

TEST_F(BackgroundNotificationsTest, WithoutATrayClosingEndsTheProgram)
{
    window.show();
    BackgroundNotifications& background = start(false);
    EXPECT_EQ(background.tray_icon(), nullptr);
    EXPECT_EQ(background.tray_menu(), nullptr);
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
    // Without a tray nothing intercepts the close event, so close() succeeds.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());

    // The boxes still come, without balloons.
    fake.http->answer(
        200, reminders({ reminder(kFirst, "Teklifi gönder", "2026-12-27T09:00:00") }));
    // The notifications do not depend on the window being open: the check still works after it was
    // closed.
    background.check_reminders();
    EXPECT_EQ(reminder_boxes(), QStringList { "Teklifi gönder" });
    EXPECT_TRUE(balloons.empty());
}

} // namespace
