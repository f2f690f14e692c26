/*
 * Drives the Qt application root against a real PostgreSQL database, from a login attempt to the
 * opened main window. The fixture fills a database with a first user and keeps its settings; each
 * test builds its own QtApplication from them, one with a changed URL, so the application makes
 * its own connection. A login has to be accepted before start_local_application, after which the
 * rights and the window are there. What a refused login leaves behind is read over a separate
 * connection.
 */
#include "core/exceptions.h"
#include "core/security.h"
#include "infrastructure/bootstrap/first_user.h"
#include "infrastructure/database/database.h"
#include "presentation/qt/application.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/theme_manager.h"
#include "support/test_database.h"
#include "support/ui_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pqxx/pqxx>

using erp::presentation::LoginAttempt;
using erp::presentation::QtApplication;

namespace {

const QString kPassword = QStringLiteral("Velkordin2026");

class ShellLoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        erp::testing::ui_app();
        auto database = erp::testing::make_database(db);
        database->run([](erp::infrastructure::database::Session& session) {
            erp::infrastructure::bootstrap::ensure_first_user(
                session, erp::core::BcryptPasswordHasher(10), kPassword);
        });
        settings = db.settings();
    }

    // Reads over a pqxx connection of its own, so it sees just what the application has committed.
    // The transaction is left uncommitted, which is enough for a read; exec1 throws unless exactly
    // one row comes back.
    int failed_logins()
    {
        pqxx::connection connection(db.url().toStdString());
        pqxx::work work(connection);
        return work.exec1("SELECT failed_login_count FROM users WHERE username = 'admin'")[0]
            .as<int>();
    }

    erp::testing::TestDatabase db;
    erp::core::Settings settings;
};

TEST_F(ShellLoginTest, SuccessHoldsUserAndDefaultCompany)
{
    QtApplication root(erp::testing::ui_app(), settings);
    // Blanks around the name and its letter case do not matter: " Admin " signs in as "admin".
    const LoginAttempt attempt = root.login(QStringLiteral(" Admin "), kPassword, std::nullopt);
    EXPECT_TRUE(attempt.accepted);
    ASSERT_TRUE(root.authenticated_user().has_value());
    EXPECT_EQ(root.authenticated_user()->username, "admin");
    EXPECT_TRUE(root.company_id().has_value());
    // No roles before the start-up road: read-only until then.
    EXPECT_FALSE(root.has_write_access());
}

TEST_F(ShellLoginTest, FailedAttemptIsCountedWhileTheLoginFails)
{
    QtApplication root(erp::testing::ui_app(), settings);
    // The password is taken as typed, unlike the name: one trailing blank makes it wrong.
    const LoginAttempt attempt = root.login("admin", kPassword + " ", std::nullopt);
    EXPECT_FALSE(attempt.accepted);
    EXPECT_EQ(attempt.message.value_or(""), "Kullanıcı adı veya parola hatalı.");
    EXPECT_FALSE(root.authenticated_user().has_value());
    // The count has to be committed although the login is refused; rolled back with the attempt,
    // it would read 0 here.
    EXPECT_EQ(failed_logins(), 1);
}

TEST_F(ShellLoginTest, NoDatabaseGivesTheConnectionText)
{
    erp::core::Settings unreachable = settings;
    // Port 1 of the local machine normally has no listener, so the connection is refused at once
    // instead of timing out.
    unreachable.database_url = QStringLiteral("postgresql://erp_user:x@127.0.0.1:1/velkordin_erp");
    QtApplication root(erp::testing::ui_app(), unreachable);
    const LoginAttempt attempt = root.login("admin", kPassword, std::nullopt);
    EXPECT_FALSE(attempt.accepted);
    EXPECT_EQ(attempt.message.value_or(""),
        "PostgreSQL bağlantısı kurulamadı. .env ve veritabanı hizmetini kontrol edin.");
}

TEST_F(ShellLoginTest, StartUpRoadSeedsRolesAndOpensTheWindow)
{
    QTemporaryDir root_dir;
    const QString previous = QDir::currentPath();
    // The dump directory backups/database is relative to the working directory, which the whole
    // process shares, hence the temporary one. The inner block destroys root before the old
    // directory is set again.
    QDir::setCurrent(root_dir.path());
    {
        QtApplication root(erp::testing::ui_app(), settings);
        ASSERT_TRUE(root.login("admin", kPassword, std::nullopt).accepted);
        root.start_local_application();
        // "admin" got the ADMIN role of the company: all modules, write access.
        EXPECT_TRUE(root.has_write_access());
        EXPECT_TRUE(root.has_financial_access());
        ASSERT_NE(root.main_window(), nullptr);
        EXPECT_EQ(root.main_window()->sidebar_modules().size(), 18);
        // No theme row: "light", shown as the corporate design.
        EXPECT_EQ(root.theme_manager().theme_name(), "corporate");
        EXPECT_NO_THROW(root.require_write_access());
        EXPECT_EQ(root.require_context().second, root.authenticated_user()->user_id);

        // The day's dump runs beside the open window and ends as a line in its status bar;
        // here the tools see the process settings, not this database, so it fails, which
        // stops nothing and leaves no partial file.
        QStatusBar* status = root.main_window()->statusBar();
        const auto dump_reported = [status] {
            return status->currentMessage().startsWith(QStringLiteral("Günlük veritabanı"))
                || status->currentMessage().startsWith(QStringLiteral("Veritabanı yedeği"));
        };
        QElapsedTimer waited;
        waited.start();
        // No event loop runs in a test, so events are processed by hand until the dump has
        // reported, for 60,000 ms at most.
        while (!dump_reported() && waited.elapsed() < 60'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_TRUE(dump_reported()) << status->currentMessage().toStdString();
        EXPECT_FALSE(status->currentMessage().contains(QLatin1Char('\n')));
        EXPECT_TRUE(QDir(QStringLiteral("backups/database"))
                        .entryList(QDir::Files | QDir::Hidden)
                        .filter(QStringLiteral(".part"))
                        .isEmpty());
    }
    QDir::setCurrent(previous);
}

TEST_F(ShellLoginTest, MissingContextIsNoErpError)
{
    QtApplication root(erp::testing::ui_app(), settings);
    // The ErpError handler stands first so that such an error is told apart even if it derives
    // from std::runtime_error.
    try {
        root.require_context();
        FAIL() << "no error";
    } catch (const erp::core::ErpError&) {
        FAIL() << "an ErpError";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Aktif şirket veya kullanıcı oturumu bulunamadı.");
    }
    EXPECT_THROW(root.require_write_access(), erp::core::AuthorizationError);
}

} // namespace
