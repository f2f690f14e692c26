// The start-up road of central mode over a recording transport: login with and without a
// company choice, refusals, configuration errors and a server that refuses the settings.
#include "central_fixture.h"
#include "infrastructure/api/api_errors.h"
#include "infrastructure/database/database.h"
#include "presentation/qt/background_notifications.h"
#include "presentation/qt/dashboard/dashboard_page.h"
#include "presentation/qt/login_window.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/payments/payments_page.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/widgets/record_list.h"
#include "support/screen_harness.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace erp::testing;
using erp::presentation::LoginAttempt;
using erp::presentation::LoginWindow;
using erp::presentation::QtApplication;

// A request without a body gives "(none)", which keeps it apart from one that carries an empty
// body.
std::string body_of(const erp::infrastructure::api::HttpRequest& request)
{
    return request.body ? request.body->toStdString() : std::string("(none)");
}

// The dashboard's figures of an agency with nothing booked yet.
QByteArray dashboard_answer(int pending_reminders = 0)
{
    // Money is answered as strings and counts as plain numbers. Only the reminder count can be
    // varied, and it should agree with the reminders answered next, as in dashboard_answer(1)
    // followed by a list with one item.
    return QByteArray(R"({"receivables": "0", "payables": "0", "cash_total": "0",
        "bank_total": "0", "today_sales": "0", "today_purchases": "0", "low_stock_count": 0,
        "open_instruments": 0, "pending_orders": 0, "pending_reminders": )")
        + QByteArray::number(pending_reminders) + R"(, "active_jobs": 0,
        "delivered_jobs": 0, "total_jobs": 0, "collection_waiting_jobs": 0, "overdue_jobs": 0,
        "due_soon_jobs": 0, "month_collections": "0", "recent_activity": []})";
}

// Types the credentials into the login window and submits them.
void type_and_submit(DialogAnswers& answers, const QString& password = QStringLiteral("Parola-1"))
{
    // This must be called before the login window opens, because the step is stored and runs once
    // start() or the button shows the window. The password is captured by value since this
    // function has returned by then. On a refused login the closing reject() is what lets the
    // waiting caller go on.
    answers.answer_as<LoginWindow>([password](LoginWindow& window) {
        // The blanks around the name are deliberate: the login body is expected to carry "ayse"
        // without them.
        window.username_field()->setText(QStringLiteral(" ayse "));
        window.password_field()->setText(password);
        window.remember_box()->setChecked(false);
        window.login_button()->click();
        if (window.isVisible()) { // a failed login leaves the window open
            window.reject();
        }
    });
}

TEST(CentralStartTest, LoginOpensTheCentralMainWindow)
{
    // The Qt application has to exist before any widget or dialog helper is made, so it is
    // requested first.
    ui_app();
    CentralRoot central;
    // Answers are used up in the order they are queued: the token, then the context, then the
    // company settings. Swapping two of them would feed a step JSON that it cannot read.
    central.http->answer(200, R"({"access_token": "tok-1", "expires_at": null})");
    central.http->answer(200, context_answer(R"(["ACCOUNTING"])"));
    central.http->answer(200, company_settings_answer("dark"));
    ScriptedDialogService boxes;
    DialogAnswers answers;
    type_and_submit(answers);

    // An assertion, not an expectation, because the lines below dereference the user, the company
    // and the main window, which exist only after a successful start.
    ASSERT_TRUE(central.root.start());
    EXPECT_EQ(central.sent(),
        (std::vector<std::string> {
            "POST /v1/auth/login", "GET /v1/company/context", "GET /v1/settings/company" }));
    // The user name goes trimmed, the password as typed, no company on the first try.
    EXPECT_EQ(body_of(central.http->requests[0]), R"({"username":"ayse","password":"Parola-1"})");
    EXPECT_TRUE(boxes.calls().empty());

    const auto& user = central.root.authenticated_user();
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->user_id.toString(QUuid::WithoutBraces).toStdString(), kUserId);
    EXPECT_EQ(user->username, "ayse");
    EXPECT_EQ(user->display_name, "Ayşe Kaya");
    // The context carries roles but no permissions, so the set stays empty. The write and
    // financial access checked below therefore follow from the role ACCOUNTING alone.
    EXPECT_TRUE(user->permissions.isEmpty());
    EXPECT_EQ(user->role_codes, QSet<QString> { "ACCOUNTING" });
    EXPECT_EQ(central.root.company_id()->toString(QUuid::WithoutBraces).toStdString(), kCompanyId);
    EXPECT_TRUE(central.root.has_write_access());
    EXPECT_TRUE(central.root.has_financial_access());

    // The company's theme "dark" is the design "modern".
    EXPECT_EQ(central.root.theme_manager().theme_name(), "modern");
    erp::presentation::MainWindow* window = central.root.main_window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->theme_key(), "modern");
    EXPECT_EQ(window->connection_state(), "Merkezi ERP bağlantısı aktif");
    const QStringList modules = window->sidebar_modules();
    EXPECT_EQ(modules.size(), 16); // the seventeen titles less "Ana Panel", which has no entry
    EXPECT_FALSE(modules.contains("Çek / Senet"));
    EXPECT_FALSE(modules.contains("Satış"));
    EXPECT_TRUE(modules.contains("Finans"));
    EXPECT_TRUE(modules.contains("Ayarlar"));

    // The notifications run; the local database was never touched.
    EXPECT_NE(central.root.background_notifications(), nullptr);
    EXPECT_EQ(central.root.database().open_connections(), 0);
}

TEST(CentralStartTest, TheModulesOfCentralMode)
{
    const QSet<QString> modules = erp::presentation::central_modules();
    EXPECT_EQ(modules.size(), 17);
    EXPECT_FALSE(modules.contains("Çek / Senet"));
    EXPECT_FALSE(modules.contains("Satış"));
    // Asked for anyway, their factories give an empty plain page.
    ui_app();
    CentralRoot central;
    central.sign_in();
    // The factories can be fetched without a main window; a signed-in root is enough for this
    // test.
    const erp::presentation::PageFactories factories = central.root.remote_page_factories();
    for (const auto& factory :
        { factories.instrument_page_factory, factories.sales_page_factory }) {
        // The pages are made without a parent, so the unique_ptr owns them. The class name is
        // compared exactly, since a cast to QWidget would also succeed for a real page.
        std::unique_ptr<QWidget> page(factory());
        EXPECT_STREQ(page->metaObject()->className(), "QWidget");
        EXPECT_TRUE(page->children().isEmpty());
    }
    // sign_in() cleared the record, so an empty list proves that building the two placeholder
    // pages sent nothing.
    EXPECT_TRUE(central.sent().empty());
}

TEST(CentralStartTest, ThePaymentsCentreReadsFromTheServerToo)
{
    ui_app();
    ScriptedDialogService boxes; // the read below is left unanswered
    CentralRoot central;
    central.sign_in();
    // Taken before the page is built, so sent()[before] is the page's first request whether it
    // goes out during construction or later in settle().
    const std::size_t before = central.sent().size();
    std::unique_ptr<QWidget> page(central.root.remote_page_factories().payments_page_factory());
    EXPECT_NE(qobject_cast<erp::presentation::PaymentsPage*>(page.get()), nullptr);
    settle();
    // The assertion guards the index in the next line, which would run past the end if the page
    // had sent nothing.
    ASSERT_GT(central.sent().size(), before);
    EXPECT_EQ(central.sent()[before], "GET /v1/parties?include_deleted=true");
}

TEST(CentralStartTest, ACompanyChoiceAsksAgainWithTheChosenCompany)
{
    ui_app();
    CentralRoot central;
    // The first answer holds no token, only the companies to choose from. That is why a second
    // login answer follows it before the context can be read.
    central.http->answer(200,
        QByteArray::fromStdString(R"({"requires_company_selection": true, "companies": [
            {"id": ")"
            + std::string(kOtherCompanyId) + R"(", "name": "Kuzey Şube"},
            {"id": ")"
            + std::string(kCompanyId) + R"(", "name": "Merkez"}]})"));
    central.http->answer(200, R"({"access_token": "tok-2"})");
    central.http->answer(200, context_answer());
    central.http->answer(200, company_settings_answer("minimal"));
    ScriptedDialogService boxes;
    // The scripted choice is an index into the offered list. 0 would be "Kuzey Şube"; 1 is
    // "Merkez", whose id is kCompanyId, and the second login body below must carry that id.
    boxes.choices.push_back(1);
    DialogAnswers answers;
    type_and_submit(answers);

    ASSERT_TRUE(central.root.start());
    const auto choices = boxes.calls_of("choose_item");
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].title, "Şirket Seçimi");
    // An entry is the company's name and the first eight characters of its id, so
    // a1b2c3d4-e5f6-... is shown as "a1b2c3d4". This tells companies with equal names apart.
    EXPECT_EQ(choices[0].items,
        (QStringList {
            QStringLiteral("Kuzey Şube · a1b2c3d4"), QStringLiteral("Merkez · 0f9e8d7c") }));
    // The choice costs one more login request, with the same credentials plus company_id. The
    // context is read only after the second one has brought a token.
    EXPECT_EQ(central.sent(),
        (std::vector<std::string> { "POST /v1/auth/login", "POST /v1/auth/login",
            "GET /v1/company/context", "GET /v1/settings/company" }));
    EXPECT_EQ(body_of(central.http->requests[1]),
        std::string(R"({"username":"ayse","password":"Parola-1","company_id":")") + kCompanyId
            + R"("})");
    // Unlike "dark", which becomes "modern", the theme "minimal" keeps its name.
    EXPECT_EQ(central.root.theme_manager().theme_name(), "minimal");
    EXPECT_EQ(central.root.company_id()->toString(QUuid::WithoutBraces).toStdString(), kCompanyId);
}

TEST(CentralStartTest, TheLoginCallableAnswersTheCompaniesInTheServersOrder)
{
    ui_app();
    CentralRoot central;
    central.http->answer(200,
        QByteArray::fromStdString(R"({"requires_company_selection": true, "companies": [
            {"id": ")"
            + std::string(kOtherCompanyId) + R"(", "name": "Kuzey"},
            {"id": ")"
            + std::string(kCompanyId) + R"(", "name": "Güney"}]})"));
    // The callable is used directly, without the login window, so what is tested is the attempt it
    // returns and not how the window shows it.
    const LoginAttempt attempt = central.root.login("ayse", "p", std::nullopt);
    EXPECT_TRUE(attempt.requires_company_selection());
    ASSERT_EQ(attempt.companies.size(), 2u);
    // The names are chosen so that sorting would show: by alphabet "Güney" would come before
    // "Kuzey".
    EXPECT_EQ(attempt.companies[0].name, "Kuzey");
    EXPECT_EQ(attempt.companies[1].name, "Güney");
    // Being asked for a company is not yet a login, so no user may be set at this point.
    EXPECT_FALSE(central.root.authenticated_user().has_value());

    // A choice with no company offered is no choice: the window reads it as a failure.
    central.http->answer(200, R"({"requires_company_selection": true, "companies": []})");
    EXPECT_FALSE(central.root.login("ayse", "p", std::nullopt).requires_company_selection());
}

TEST(CentralStartTest, RefusedLoginsAnswerTheClientsText)
{
    ui_app();
    struct Case {
        const char* name;
        int status; // 0: the server cannot be reached
        const char* body;
        const char* text;
    };
    // A "detail" from the server wins, for a 500 as well as a 401. Without it a 403 gets a fixed
    // text, and so do an unreachable server and a 200 that brings no token. The last case matters
    // because a successful status alone must not count as a login.
    const Case cases[] = {
        { "WrongPassword", 401, R"({"detail": "Kullanıcı adı veya parola hatalı."})",
            "Kullanıcı adı veya parola hatalı." },
        { "RefusedWithoutDetail", 403, "{}", "Giriş bilgileri doğrulanamadı." },
        { "Unreachable", 0, "", "Merkezi ERP sunucusuna ulaşılamıyor." },
        { "ServerFault", 500, R"({"detail": "Bakımdayız."})", "Bakımdayız." },
        { "NoToken", 200, "{}", "Merkezi ERP oturum yanıtı eksik." },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh root for each case keeps the request count at the end from adding up over the
        // loop.
        CentralRoot central;
        if (row.status == 0) {
            central.http->fail();
        } else {
            central.http->answer(row.status, row.body);
        }
        const LoginAttempt attempt = central.root.login("ayse", "yanlis", std::nullopt);
        EXPECT_FALSE(attempt.accepted);
        EXPECT_EQ(attempt.message.value_or(""), row.text);
        EXPECT_FALSE(central.root.authenticated_user().has_value());
        // Exactly one request means that a failure is not retried, and that no context is asked
        // for without a token.
        EXPECT_EQ(central.http->requests.size(), 1u);
    }
}

TEST(CentralStartTest, AWrongPasswordKeepsTheLoginWindowOpenWithTheServersText)
{
    ui_app();
    CentralRoot central;
    central.http->answer(401, R"({"detail": "Kullanıcı adı veya parola hatalı."})");
    ScriptedDialogService boxes;
    DialogAnswers answers;
    type_and_submit(answers, QStringLiteral("yanlis"));

    // A refused login gives false and does not throw. The window stayed open after the warning
    // until the scripted step rejected it.
    EXPECT_FALSE(central.root.start()); // the window was closed after the failure
    const auto warnings = boxes.calls_of("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].title, "Giriş Başarısız");
    EXPECT_EQ(warnings[0].text, "Kullanıcı adı veya parola hatalı.");
    EXPECT_EQ(central.root.main_window(), nullptr);
    // The single request is the login itself; neither the context nor the company settings were
    // asked for.
    EXPECT_EQ(central.http->requests.size(), 1u);
}

TEST(CentralStartTest, ConfigurationErrorsEndTheStartWithTheirBox)
{
    ui_app();
    for (const QString& url : { QString(), QStringLiteral("http://erp.example"),
             QStringLiteral("  https://  "), QStringLiteral("https:///"),
             QStringLiteral("HTTPS://erp.example"), QStringLiteral("ftp://erp.example") }) {
        SCOPED_TRACE(url.toStdString());
        ScriptedDialogService boxes;
        CentralRoot central(central_settings(url));
        // No client is built from a bad address, so api_client() can be null and its users have to
        // allow for that.
        EXPECT_EQ(central.root.api_client(), nullptr);
        EXPECT_FALSE(central.root.start());
        // No DialogAnswers is prepared in this test, so the start has to end at the box; nothing
        // here would fill in or close a login window.
        ASSERT_EQ(boxes.calls().size(), 1u); // the box only, no login window
        EXPECT_EQ(boxes.calls()[0].kind, "critical");
        EXPECT_EQ(boxes.calls()[0].title, "Merkezi ERP Yapılandırması");
        EXPECT_EQ(boxes.calls()[0].text, "Merkezi ERP API adresi HTTPS ile başlamalıdır.");
        EXPECT_TRUE(central.http->requests.empty());
    }
}

TEST(CentralStartTest, BlanksAndATrailingSlashAreAccepted)
{
    ui_app();
    CentralRoot central(central_settings(QStringLiteral("  https://erp.example/api/  ")));
    EXPECT_FALSE(central.root.central_api_configuration_error().has_value());
    ASSERT_NE(central.root.api_client(), nullptr);
    EXPECT_EQ(central.root.api_client()->base_url(), "https://erp.example/api");
    // The 9 comes from central_settings(), so this shows that the configured timeout reaches the
    // client.
    EXPECT_EQ(central.root.api_client()->timeout_seconds(), 9.0);
}

TEST(CentralStartTest, ClosingTheLoginWindowEndsWithoutRequests)
{
    ui_app();
    CentralRoot central;
    ScriptedDialogService boxes;
    DialogAnswers answers;
    // Queued before start(), because the login window waits for an answer as soon as it is shown.
    answers.cancel();
    EXPECT_FALSE(central.root.start());
    EXPECT_TRUE(central.http->requests.empty());
    EXPECT_EQ(central.root.main_window(), nullptr);
}

TEST(CentralStartTest, ARefusedCompanySettingsRequestEndsTheStartWithItsText)
{
    ui_app();
    CentralRoot central;
    central.http->answer(200, R"({"access_token": "tok-1"})");
    central.http->answer(200, context_answer());
    // Login and context succeed and the third request fails, so the error strikes after the user
    // was accepted but before the main window is built.
    central.http->answer(500, R"({"detail": "Şirket ayarları okunamadı."})");
    ScriptedDialogService boxes;
    DialogAnswers answers;
    type_and_submit(answers);
    try {
        // Here start() throws instead of returning false as it does for a refused or cancelled
        // login, so its caller must handle both. Without the failure recorded after it, a start
        // that simply returned would pass unnoticed.
        central.root.start();
        ADD_FAILURE() << "the start went on";
    } catch (const erp::infrastructure::api::ErpApiError& error) {
        // The entry shows it as "Kritik Hata".
        EXPECT_EQ(error.message(), "Şirket ayarları okunamadı.");
    }
    EXPECT_EQ(central.root.main_window(), nullptr);
    EXPECT_EQ(central.root.background_notifications(), nullptr);
    // The start itself shows no box for this error; the text travels in the exception.
    EXPECT_TRUE(boxes.calls().empty());
}

TEST(CentralStartTest, AViewerGetsAReadOnlyWindowWithoutSettings)
{
    ui_app();
    CentralRoot central;
    // Signing in through the callable skips the login window, so start_central_application() can
    // be called directly and its first request is for the company settings. That is why one answer
    // is queued after the sign-in.
    central.sign_in(R"(["VIEWER"])");
    central.http->answer(200, company_settings_answer());
    central.root.start_central_application();
    EXPECT_FALSE(central.root.has_write_access());
    ASSERT_NE(central.root.main_window(), nullptr);
    const QStringList modules = central.root.main_window()->sidebar_modules();
    EXPECT_FALSE(modules.contains("Ayarlar"));
    EXPECT_FALSE(modules.contains("Finans")); // no finance role
    EXPECT_TRUE(modules.contains("İş Takibi"));
}

// Reminders in central mode: the dashboard reads them with its figures and otherwise follows the
// background notifications' minute read; only the notifications announce them.
TEST(CentralStartTest, OneMinuteReadAndOneAnnouncementOfTheReminders)
{
    ui_app();
    CentralRoot central;
    central.sign_in(R"(["ACCOUNTING"])");
    central.http->answer(200, company_settings_answer());
    // Builds one reminder as the server would send it. Only id, title and due time vary, and
    // completed_at stays null so that both count as open.
    const auto reminder = [](const char* id, const char* title, const char* due) {
        return std::string(R"({"id": ")") + id + R"(", "reminder_type": "task", "title": ")"
            + title + R"(", "due_at": ")" + due + R"(", "amount": null, "currency": "TRY",
            "party_name": null, "completed_at": null, "notes": null})";
    };
    // The due times lie far on either side of today: 2020 is overdue and 2099 is not due whenever
    // the test runs.
    const std::string overdue
        = reminder("11111111-1111-4111-8111-111111111111", "Teklifi gönder", "2020-01-06T10:00:00");
    const std::string later
        = reminder("22222222-2222-4222-8222-222222222222", "Faturayı kes", "2099-01-06T10:00:00");
    // The dashboard asks for its figures first and the reminders second, and the two answers must
    // be queued in that order. The figure 1 fits the single overdue reminder.
    central.http->answer(200, dashboard_answer(1));
    central.http->answer(200, QByteArray::fromStdString(R"({"items": [)" + overdue + "]}"));
    ScriptedDialogService boxes;
    central.root.start_central_application();
    settle();
    auto* dashboard = qobject_cast<erp::presentation::DashboardPage*>(
        central.root.main_window()->current_page());
    ASSERT_NE(dashboard, nullptr);
    // The reference belongs to this dashboard and is used only until the theme change below
    // replaces the page.
    QTableView& table = *dashboard->widgets().reminders->table();
    EXPECT_EQ(row_count(table), 1);
    // A timer that the page owned directly would mean a second minute read beside the
    // notifications' one. The search covers direct children only, so timers inside its widgets do
    // not count.
    EXPECT_TRUE(dashboard->findChildren<QTimer*>(Qt::FindDirectChildrenOnly).empty())
        << "no minute read of its own";
    EXPECT_TRUE(boxes.calls().empty()) << "a due reminder, but the dashboard announces nothing";

    // Clears the start-up traffic, so the list compared below holds just what check_reminders()
    // sends.
    central.http->requests.clear();
    central.http->answer(
        200, QByteArray::fromStdString(R"({"items": [)" + overdue + ", " + later + "]}"));
    // Answers the coming question with "no". The reminder therefore stays open and no completion
    // request follows, which the single GET below confirms.
    boxes.answers.push_back(false);
    // Called directly instead of waiting a minute for the timer. One read serves two users: the
    // notifications ask about what is due, and the dashboard refreshes its table.
    central.root.background_notifications()->check_reminders();
    EXPECT_EQ(central.sent(), std::vector<std::string> { "GET /v1/reminders" });
    // The table grows from 1 row to 2 although the dashboard sent no request of its own.
    EXPECT_EQ(row_count(table), 2) << "the dashboard shows the notifications' read";
    // Two reminders were read but one question was asked: "Faturayı kes" is due in 2099 and is
    // listed without being announced.
    EXPECT_EQ(boxes.summaries(),
        QStringList { "confirm|İş Hatırlatması|Yapılacak iş:\nTeklifi gönder\n\nBu işlemi "
                      "tamamladınız mı?" });

    // A theme change builds a dashboard that follows the same read and stays quiet too.
    central.http->answer(200, dashboard_answer(1));
    central.http->answer(200, QByteArray::fromStdString(R"({"items": [)" + overdue + "]}"));
    // Drops the question already checked, so the empty list expected at the end speaks for the
    // theme change alone.
    boxes.clear();
    central.root.apply_theme(QStringLiteral("fintech"));
    settle();
    auto* rebuilt = qobject_cast<erp::presentation::DashboardPage*>(
        central.root.main_window()->current_page());
    ASSERT_NE(rebuilt, nullptr);
    // Only the two addresses are compared. The old dashboard and its table must not be used any
    // more after the theme change.
    EXPECT_NE(rebuilt, dashboard);
    EXPECT_TRUE(rebuilt->findChildren<QTimer*>(Qt::FindDirectChildrenOnly).empty());
    // The overdue reminder is read again by the new dashboard, yet it is not announced a second
    // time.
    EXPECT_TRUE(boxes.calls().empty());
}

} // namespace

namespace {

// The server ends the session: the status bar says so, whatever navigation said meanwhile, and
// offers the login window again, which lets only the user and company of the start back in.
TEST(CentralStartTest, TheEndOfTheSessionIsShownAndTheLoginWindowOffered)
{
    const QString active = QStringLiteral("Merkezi ERP bağlantısı aktif");
    const QString ended = QStringLiteral(
        "Merkezi ERP oturumu sona erdi; yeniden giriş için \"Yeniden Giriş Yap\" düğmesini "
        "kullanın.");
    // Each case is one second login into a window that is already open. It gives the session the
    // server answers, whether the user gets back in, and the boxes expected, written as
    // "kind|title|text".
    struct Case {
        const char* name;
        QByteArray context; // the session of the second login
        bool back_in;
        QStringList boxes;
    };
    // Only the company id is replaced and the user stays the same, so this case shows that a
    // different company alone is enough to be refused.
    QByteArray other_company = context_answer();
    other_company.replace(kCompanyId, kOtherCompanyId);
    const Case cases[] = {
        { "the same user and company", context_answer(), true, {} },
        { "another company", other_company, false,
            { QStringLiteral("warning|Giriş Başarısız|Bu pencere başka bir kullanıcı ve şirketle "
                             "açıldı; farklı bir kullanıcıyla çalışmak için programı kapatıp "
                             "yeniden açın.") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_app();
        ScriptedDialogService boxes;
        CentralRoot central;
        central.sign_in();
        // Three answers cover the start: the company settings, then the dashboard's figures and
        // its reminders. They have to be used up before the 401 is queued, or the wrong request
        // would receive it.
        central.http->answer(200, company_settings_answer("corporate"));
        central.http->answer(200, dashboard_answer());
        central.http->answer(200, R"({"items": []})");
        central.root.start_central_application();
        erp::presentation::MainWindow& window = *central.root.main_window();
        settle();
        // The label and the button are looked up once and used to the end of the case, which works
        // because the window is kept and not rebuilt when the user signs in again.
        auto* state = window.findChild<QLabel*>(QStringLiteral("connectionState"));
        ASSERT_NE(state, nullptr);
        QPushButton* sign_in = find_button(window, QStringLiteral("Yeniden Giriş Yap"));
        ASSERT_NE(sign_in, nullptr);
        EXPECT_EQ(state->text(), active);
        // isVisibleTo() asks whether the button would be seen if its window were shown, so the
        // result does not depend on the window being on the screen.
        EXPECT_FALSE(sign_in->isVisibleTo(&window));
        // Navigation writes to the status bar's message while the connection state has its own
        // label, so opening "Finans" must leave that label alone.
        window.open_category(QStringLiteral("Finans"));
        EXPECT_EQ(window.statusBar()->currentMessage(), "Finans menüsü açık");
        EXPECT_EQ(state->text(), active);

        central.http->answer(401, R"({"detail": "Oturum süresi doldu."})");
        // Any call through the client can find the session ended; list_reminders() is merely a
        // simple one. The caller gets the exception, and the window has changed its label and
        // button by the time the call returns, without settle().
        EXPECT_THROW(central.root.api_client()->list_reminders(),
            erp::infrastructure::api::ErpApiAuthenticationError);
        EXPECT_EQ(state->text(), ended);
        EXPECT_TRUE(sign_in->isVisibleTo(&window));
        // showNormal() comes first because a maximised window would not keep the size set next.
        window.showNormal();
        window.resize(1366, 768);
        settle();
        save_screenshot(window, QStringLiteral("central-session-ended"));
        // Every later action fails before anything is sent; the state stays as it is.
        EXPECT_THROW(central.root.api_client()->list_reminders(),
            erp::infrastructure::api::ErpApiAuthenticationError);
        EXPECT_EQ(state->text(), ended);

        // Drops the earlier traffic, so the comparison below covers the second login alone.
        central.http->requests.clear();
        central.http->answer(200, R"({"access_token": "tok-2"})");
        central.http->answer(200, c.context);
        DialogAnswers answers;
        // The credentials are prepared before the click because the login window opens inside it
        // and waits there.
        type_and_submit(answers);
        sign_in->click();
        // Both cases send the same two requests, since the company is known only once the context
        // has been read. The company settings are not read again; the open window keeps its
        // design.
        EXPECT_EQ(central.sent(),
            (std::vector<std::string> { "POST /v1/auth/login", "GET /v1/company/context" }));
        EXPECT_EQ(boxes.summaries(), c.boxes);
        // In the refused case the server did hand out tok-2, but the client must not keep it: a
        // session of another company behind this window would mix their data.
        EXPECT_EQ(central.root.api_client()->has_session(), c.back_in);
        EXPECT_EQ(state->text(), c.back_in ? active : ended);
        EXPECT_EQ(sign_in->isVisibleTo(&window), !c.back_in);
        // The same window object stays in both cases, so the user's open page is not thrown away
        // by signing in again.
        EXPECT_EQ(central.root.main_window(), &window);
        if (c.back_in) {
            central.http->answer(200, R"({"items": []})");
            central.root.api_client()->list_reminders();
            // Proves that requests now use the new token and not tok-1. The check relies on the
            // authorisation header being the last one added to the request.
            EXPECT_EQ(central.http->requests.back().headers.back().second, "Bearer tok-2");
        }
    }
}

// For looking: the central main window with the "Finans" group open, in the four designs.
TEST(CentralStartTest, ScreenshotsOfTheCentralWindow)
{
    // Each design gets its own root, so no theme or window is carried over from the one before.
    for (const char* design : { "corporate", "modern", "fintech", "minimal" }) {
        ui_app();
        CentralRoot central;
        central.sign_in();
        central.http->answer(200, company_settings_answer(design));
        // The dashboard's first read: the figures and the reminders.
        central.http->answer(200, dashboard_answer());
        central.http->answer(200, R"({"items": []})");
        central.root.start_central_application();
        erp::presentation::MainWindow& window = *central.root.main_window();
        window.showNormal();
        window.resize(1280, 800);
        window.open_category(QStringLiteral("Finans"));
        // Lets the pending layout and the dashboard's answers be worked off, so the picture does
        // not show a half-built window.
        settle();
        // The number of sidebar headings must be the same in all four designs, as the design
        // changes the look and not the menu.
        EXPECT_EQ(window.sidebar_headings().size(), 4);
        save_screenshot(window, QStringLiteral("central-main-") + QString::fromLatin1(design));
    }
}

} // namespace
