/*
 * Carries the program from process start to the Qt event loop. launch finds the folder of the
 * executable, adapts the search paths, makes that folder the working directory and, unless the
 * central API is enabled, starts and migrates the local database; only then does run_entry create
 * the application object and the windows. The order matters because relative paths, inherited
 * environment values and the Qt plug-in path must be settled before the steps that use them. A
 * failure before run_entry goes through report_start_failure and ends with exit code 1, while
 * run_entry handles errors of its own composition root.
 */
#include "velkordin_launcher.h"

#include "core/config.h"
#include "core/logging_config.h"
#include "core/security.h"
#include "infrastructure/bootstrap/first_user.h"
#include "infrastructure/database/connection_factory.h"
#include "infrastructure/database/database.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/migration_runner.h"
#include "infrastructure/platform/child_environment.h"
#include "infrastructure/platform/compose_runner.h"
#include "presentation/qt/application.h"
#include "presentation/qt/dialogs.h"
#include "presentation/qt/login_window.h"
#include "presentation/qt/safe_application.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <exception>
#include <iostream>
#include <optional>
#include <thread>

namespace erp::launcher {

QString application_root(const char* argv0)
{
    // /proc/self/exe names the running executable with links resolved; argv[0] elsewhere.
    QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (!self.exists()) {
        // A relative argv[0] is resolved against the current directory, so this has to run before
        // launch changes that directory. A null pointer becomes an empty name.
        self = QFileInfo(QString::fromLocal8Bit(argv0 != nullptr ? argv0 : ""));
    }
    // Following links matters when the program is started through one: /usr/bin/erp pointing to
    // /opt/erp/erp gives /opt/erp, where the files beside the executable are.
    return QFileInfo(self.canonicalFilePath()).absolutePath();
}

void prepare_packaged_runtime(const QString& root)
{
    const QString plugins = QDir(root).filePath(QStringLiteral("plugins"));
    if (!QFileInfo(plugins).isDir()) {
        return;
    }
    infrastructure::platform::remember_start_values({ QStringLiteral("PATH"),
        QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral("QT_PLUGIN_PATH") });
    const QString libraries = QDir(root).filePath(QStringLiteral("lib"));
    const QByteArray front = QDir::toNativeSeparators(libraries).toLocal8Bit()
        + QDir::listSeparator().toLatin1() + QDir::toNativeSeparators(plugins).toLocal8Bit();
    // With root /opt/erp and PATH=/usr/bin the result on Linux is
    // /opt/erp/lib:/opt/erp/plugins:/usr/bin. An empty variable gets `front` alone, because a
    // trailing separator would leave an empty entry, which Linux reads as the current directory.
    const auto prepend = [&front](const char* variable) {
        const QByteArray current = qgetenv(variable);
        qputenv(variable,
            current.isEmpty() ? front : front + QDir::listSeparator().toLatin1() + current);
    };
    prepend("PATH");
#ifndef _WIN32
    prepend("LD_LIBRARY_PATH");
#endif
    // A variable that is set but empty also counts as set here, so it is left as it is.
    if (!qEnvironmentVariableIsSet("QT_PLUGIN_PATH")) {
        qputenv("QT_PLUGIN_PATH", QDir::toNativeSeparators(plugins).toLocal8Bit());
    }
}

void ensure_database(const QString& root)
{
    if (!QFileInfo::exists(QDir(root).filePath(QStringLiteral("docker-compose.yml")))) {
        return;
    }
    infrastructure::platform::ComposeRunner().start_database(root);
}

void retry_upgrade(const std::function<void()>& upgrade, const RetryPolicy& policy)
{
    std::exception_ptr last;
    // With the default policy a server that never answers costs 15 waits of 2000 ms, 30 seconds,
    // plus the time of the tries themselves. With `tries` at 0 the loop is skipped, `last` stays
    // null and the function returns without having called `upgrade`.
    for (int attempt = 0; attempt < policy.tries; ++attempt) {
        try {
            upgrade();
            return;
        } catch (const infrastructure::database::ConnectionFailure& error) {
            if (error.is_authentication_refusal()) {
                // A bare throw keeps the ConnectionFailure type, which launch needs to add the
                // sentence about the login.
                throw;
            }
            last = std::current_exception();
        } catch (...) {
            last = std::current_exception();
        }
        if (policy.sleep) {
            policy.sleep(policy.wait);
        } else {
            std::this_thread::sleep_for(policy.wait);
        }
    }
    if (last) {
        // Rethrowing through the pointer also keeps the original type, so launch can still tell a
        // connection failure from other errors.
        std::rethrow_exception(last);
    }
}

void run_migrations(const QString& root, const RetryPolicy& policy)
{
    run_migrations(root, infrastructure::bootstrap::take_admin_password_from_environment(), policy);
}

void run_migrations(
    const QString& root, const std::optional<QString>& admin_password, const RetryPolicy& policy)
{
    const QString config_path = QDir(root).filePath(QString::fromLatin1(kMigrationConfigFile));
    // Without the configuration file neither the settings are read here nor a first user created.
    if (!QFileInfo::exists(config_path)) {
        return;
    }
    namespace db = infrastructure::database;
    db::MigrationConfig config = db::MigrationConfig::load(config_path);
    // Replaces whatever folder the configuration file gave, so the migrations come from `root` and
    // not from the working directory.
    config.folder = QDir(root).absoluteFilePath(QStringLiteral("migrations"));
    const core::Settings& settings = core::get_settings();
    db::MigrationRunner runner(config, settings.database_url);
    retry_upgrade(
        [&] {
            db::check_connection(settings.database_url);
            runner.upgrade_to_head();
        },
        policy);

    // The first user comes with the database.
    db::Database database(settings);
    // Runs after the upgrade because the check needs the users table that the migrations create.
    // It lies outside retry_upgrade, so an error here is not tried again.
    const auto status = database.run([&](db::Session& session) {
        return infrastructure::bootstrap::ensure_first_user(
            session, core::BcryptPasswordHasher(), admin_password);
    });
    // A missing password does not stop the start; the operator gets a message on standard error
    // and the program goes on.
    if (status == infrastructure::bootstrap::FirstUserStatus::PasswordMissing) {
        std::cerr << infrastructure::bootstrap::missing_admin_password_message().toStdString()
                  << std::endl;
    }
}

void start_local_database(const QString& root, const RetryPolicy& policy)
{
    // Out of the environment before any child process can inherit it.
    const std::optional<QString> admin_password
        = infrastructure::bootstrap::take_admin_password_from_environment();
    ensure_database(root);
    // The password travels as an argument because it has already left the environment; the
    // overload without it would look there a second time.
    run_migrations(root, admin_password, policy);
}

QString application_icon_path()
{
    // Resolved against the working directory, which launch has set to the application root.
    return QDir(QStringLiteral("assets"))
        .absoluteFilePath(QStringLiteral("velkordin_erp_icon.png"));
}

std::unique_ptr<QTranslator> load_qt_translation()
{
    // applicationDirPath needs an application object, so both callers create theirs before they
    // ask for the translation.
    const QStringList folders {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
    };
    for (const QString& folder : folders) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral("qtbase_tr"), folder)) {
            return translator;
        }
    }
    return nullptr;
}

namespace {

// Reports the login window once it shows and closes it (see kSmokeTestVariable).
class SmokeTestProbe : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<presentation::LoginWindow*>(watched);
        // Installed on the application object, the filter sees the events of every object in the
        // main thread; all but the first Show of a login window pass straight through.
        if (window == nullptr || event->type() != QEvent::Show || done_) {
            return false;
        }
        done_ = true;
        // Without an installed translation the lookup returns the source text "Cancel", so
        // comparing it with "İptal" shows whether Qt's Turkish texts are really in use.
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        std::cerr << "smoke: login window \"" << window->windowTitle().toStdString()
                  << "\"; platform " << QGuiApplication::platformName().toStdString()
                  << "; window icon " << (QApplication::windowIcon().isNull() ? "none" : "set")
                  << "; Qt Turkish " << (cancel == QStringLiteral("İptal") ? "yes" : "no")
                  << std::endl;
        // The close waits for the next turn of the event loop, so the window can finish its Show
        // event first. With `window` as context the call is dropped if the window is gone by then.
        QTimer::singleShot(0, window, &QDialog::reject);
        return false;
    }

private:
    bool done_ = false;
};

} // namespace

int run_entry(int argc, char** argv)
{
    core::configure_logging();
    const core::Settings& settings = core::get_settings();
    // Qt requires this policy before the application object exists.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    presentation::SafeApplication app(argc, argv);
    QApplication::setApplicationName(settings.app_name);
    // installTranslator does not take ownership, so the translator is held here until the function
    // ends. Declared after `app`, it is destroyed before it.
    const std::unique_ptr<QTranslator> qt_turkish = load_qt_translation();
    if (qt_turkish) {
        QCoreApplication::installTranslator(qt_turkish.get());
    }
    if (const QString icon = application_icon_path(); QFileInfo::exists(icon)) {
        QApplication::setWindowIcon(QIcon(icon));
    }
    // The packaged program's paths stay out of the programs that open files and addresses.
    if (infrastructure::platform::start_values_changed()) {
        infrastructure::platform::open_urls_with_desktop(&app);
    }
    SmokeTestProbe smoke_test;
    if (qEnvironmentVariable(kSmokeTestVariable) == QStringLiteral("1")) {
        app.installEventFilter(&smoke_test);
    }
    try {
        presentation::QtApplication root(app);
        // When start returns false the program ends normally, without entering the event loop.
        if (!root.start()) {
            return 0;
        }
        return QApplication::exec();
    } catch (const std::exception& error) {
        presentation::dialogs().critical(nullptr, QStringLiteral("Kritik Hata"),
            QStringLiteral("Uygulama başlatılamadı:\n") + QString::fromUtf8(error.what()));
        return 1;
    }
}

bool can_show_start_failure(const QProcessEnvironment& environment)
{
    if (environment.value(QString::fromLatin1(kSmokeTestVariable)) == QStringLiteral("1")) {
        return false;
    }
    // The variable may carry options after a colon: "offscreen:size=800x600" is cut to
    // "offscreen". Unset, it gives an empty text and passes both comparisons.
    const QString platform
        = environment.value(QStringLiteral("QT_QPA_PLATFORM")).section(QLatin1Char(':'), 0, 0);
    if (platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal")) {
        return false;
    }
#ifdef Q_OS_LINUX
    return !environment.value(QStringLiteral("DISPLAY")).isEmpty()
        || !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
#else
    return true;
#endif
}

void report_start_failure(
    int argc, char** argv, const QString& sentence, const QString& details, bool in_window)
{
    // The text goes to standard error before any window work, so it is already out if creating the
    // application object ends the process.
    std::cerr << sentence.toStdString() << std::endl;
    if (!details.isEmpty()) {
        std::cerr << details.toStdString() << std::endl;
    }
    if (!in_window) {
        return;
    }
    // Declared before the translator so that it is destroyed after it. It stays empty when an
    // application object already exists, since Qt allows only one.
    std::optional<presentation::SafeApplication> own_app;
    std::unique_ptr<QTranslator> qt_turkish;
    if (QCoreApplication::instance() == nullptr) {
        own_app.emplace(argc, argv);
        qt_turkish = load_qt_translation();
        if (qt_turkish) {
            QCoreApplication::installTranslator(qt_turkish.get());
        }
        if (const QString icon = application_icon_path(); QFileInfo::exists(icon)) {
            QApplication::setWindowIcon(QIcon(icon));
        }
    }
    presentation::dialogs().critical(nullptr, QStringLiteral("Kritik Hata"),
        QStringLiteral("Uygulama başlatılamadı:\n") + sentence);
}

int launch(int argc, char** argv)
{
    const QString root = application_root(argc > 0 ? argv[0] : nullptr);
    prepare_packaged_runtime(root);
    QDir::setCurrent(root);
    const bool in_window = can_show_start_failure(QProcessEnvironment::systemEnvironment());
    try {
        // Read inside the try, so that a bad setting is reported like a database failure, and
        // after setCurrent, because .env is looked up by a relative path.
        const core::Settings& settings = core::get_settings();
        if (!settings.central_api_enabled) {
            start_local_database(root);
        }
    } catch (const infrastructure::database::ConnectionFailure& error) {
        // For the operator also the client's reason (never the URL).
        report_start_failure(argc, argv,
            error.is_authentication_refusal()
                ? error.message() + QLatin1Char('\n') + kDatabaseLoginRefused
                : error.message(),
            error.reason(), in_window);
        return 1;
    } catch (const std::exception& error) {
        report_start_failure(argc, argv, QString::fromUtf8(error.what()), {}, in_window);
        return 1;
    }
    return run_entry(argc, argv);
}

} // namespace erp::launcher
