#pragma once

#include "application/identity/authenticated_user.h"
#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/adapters/page_callables.h"
#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/login_attempt.h"
#include "presentation/qt/main_window.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <memory>
#include <optional>
#include <utility>

namespace erp::core {
struct Settings;
}
namespace erp::infrastructure {
class BackgroundBackup;
}
namespace erp::infrastructure::api {
class ErpApiClient;
class HttpTransport;
} // namespace erp::infrastructure::api
namespace erp::infrastructure::database {
class Database;
class Session;
} // namespace erp::infrastructure::database

namespace erp::presentation {

class BackgroundNotifications;
class ReminderFeed;
class ResponsiveWindowManager;
class ThemeManager;
struct ThemeDefinition;

// The composition root: joins the concrete classes, logs the user in, walks the start-up road
// of the chosen mode (local: the database; central: the HTTPS client of the central server)
// and opens the main window with one page factory per module.
class QtApplication : public QObject {
    Q_OBJECT

public:
    explicit QtApplication(QApplication& app);
    // In central mode the client's exchanges go over `http` when given (tests: a recording
    // transport, or one trusting a test authority), else over libcurl trusting the file
    // `api_ca_file` names, or without one the system's trust store.
    QtApplication(QApplication& app, const core::Settings& settings,
        std::shared_ptr<infrastructure::api::HttpTransport> http = {});
    ~QtApplication() override;

    // Runs the start-up; true when the main window is open.
    bool start();

    // The login callable of the login window: the local or the central login by the mode.
    LoginAttempt login(
        const QString& username, const QString& password, const std::optional<QUuid>& company_id);
    // The central login: the server's company choice, or the session's user and company.
    LoginAttempt central_api_login(
        const QString& username, const QString& password, const std::optional<QUuid>& company_id);

    // Applies a stored theme value (the settings page gets this too).
    void apply_theme(const QString& theme);
    // Reloads the user's role codes in the company through the given session.
    void refresh_authenticated_roles(infrastructure::database::Session& session);

    bool has_write_access() const;
    bool has_financial_access() const;
    void require_write_access() const;
    // (company id, user id); a run-time error that is no ErpError without them.
    std::pair<QUuid, QUuid> require_context() const;

    const std::optional<application::identity::AuthenticatedUser>& authenticated_user() const
    {
        return authenticated_user_;
    }
    const std::optional<QUuid>& company_id() const { return company_id_; }
    MainWindow* main_window() const { return main_window_.get(); }
    const std::optional<QString>& central_api_configuration_error() const
    {
        return central_api_configuration_error_;
    }
    ThemeManager& theme_manager() const { return *theme_manager_; }
    infrastructure::database::Database& database() const { return *database_; }
    // The central server's client; nullptr in local mode and after a configuration error.
    infrastructure::api::ErpApiClient* api_client() const { return api_client_.get(); }
    BackgroundNotifications* background_notifications() const;

    // The frame of local-mode callables over this run's database, write check and context.
    adapters::LocalAdapter local_adapter();
    // The page factories of local mode, keyed as the main window expects.
    PageFactories local_page_factories();

    // The frame of central-mode callables over this run's client and write check.
    adapters::RemoteAdapter remote_adapter();
    // The page factories of central mode, keyed as the main window expects.
    PageFactories remote_page_factories();

    // The local start-up road after a login: roles and company settings in one unit of work,
    // the daily dump, the saved theme, the main window shown maximised.
    void start_local_application();
    // The central start-up road after a login: the company settings from the server, the
    // theme, the main window with the modules of central mode, the background notifications.
    void start_central_application();
    // Starts the background notifications when a main window and a client exist.
    void start_background_notifications();

    // Central mode, once the server ended the session: the login window again. Only the user
    // and company of the start may sign in there; the window then works on as before.
    void sign_in_again();
    LoginAttempt central_sign_in_again(
        const QString& username, const QString& password, const std::optional<QUuid>& company_id);

private:
    void on_theme_changed(const ThemeDefinition& theme);
    // The run's reminder feed, made on first use; `read_elsewhere` in central mode, where the
    // background notifications read and announce the reminders.
    ReminderFeed* reminder_feed(bool read_elsewhere);
    // The status bar says that the session ended and offers the login window.
    void on_session_ended();
    QStringList role_codes() const;

    QApplication& app_;
    ResponsiveWindowManager* responsive_windows_ = nullptr; // owned by the application
    std::unique_ptr<infrastructure::database::Database> database_;
    std::unique_ptr<MainWindow> main_window_;
    std::optional<application::identity::AuthenticatedUser> authenticated_user_;
    std::optional<QUuid> company_id_;
    const core::Settings& settings_;
    bool central_api_enabled_ = false;
    std::unique_ptr<infrastructure::api::ErpApiClient> api_client_;
    std::optional<QString> central_api_configuration_error_;
    ThemeManager* theme_manager_ = nullptr; // owned by the application
    QPointer<BackgroundNotifications> background_notifications_; // owned by the application
    // The session's reminders, shared by every dashboard of the run; a child of this root.
    QPointer<ReminderFeed> reminder_feed_;
    // Declared after the main window, so it ends (waiting for a running dump) before it.
    std::unique_ptr<infrastructure::BackgroundBackup> daily_backup_;
};

// The empty page of a module whose screen is not built yet.
QWidget* empty_page(const QString& title);
// The page of a module that central mode does not offer ("Çek / Senet", "Satış"): a plain
// widget without content, a new one on each call.
QWidget* central_migration_page();
// The modules of central mode: every module title but "Çek / Senet" and "Satış".
QSet<QString> central_modules();

// The page factories of the main window over the callables of either mode, written once:
// each module's page over its area's callables, its empty page where there are none.
PageFactories page_factories(const adapters::PageCallables& callables);

} // namespace erp::presentation
