#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTranslator;

namespace erp::launcher {

// The folder that holds the executable, links resolved; the program's relative paths
// (.env, migrations, backups/database, storage/documents) resolve inside it.
QString application_root(const char* argv0);

// A packaged program carries its libraries in "lib" and its Qt plug-ins in "plugins": both go
// in front of PATH and the library search path (the program itself finds "lib" through its own
// RPATH), and QT_PLUGIN_PATH names the plug-ins unless the environment already sets it. The
// three are remembered first as they were: the programs it starts get them so
// (platform::child_environment). Nothing happens without "plugins".
void prepare_packaged_runtime(const QString& root);

// Starts the Compose service "db" when docker-compose.yml lies in `root`; never fails.
void ensure_database(const QString& root);

// The name of the migration runner's configuration file in the application root.
inline constexpr const char* kMigrationConfigFile = "migrations.ini";

struct RetryPolicy {
    int tries = 15;
    std::chrono::milliseconds wait { 2000 };
    std::function<void(std::chrono::milliseconds)> sleep; // default: the thread sleeps
};

// Runs `upgrade` until it succeeds, at most `policy.tries` times, waiting after every failure
// (also the last); then throws the last error. A database that refused the user or the
// password (ConnectionFailure::is_authentication_refusal) ends it at once: that will not fix
// itself, while a server that is still starting answers later.
void retry_upgrade(const std::function<void()>& upgrade, const RetryPolicy& policy = {});

// Migrates the database of get_settings() to head when the runner's configuration lies in
// `root` (each try first connects on its own, so a refused password is known as such), then
// creates the first user "admin" with `admin_password` when the users table is
// empty and a password is given.
void run_migrations(const QString& root, const std::optional<QString>& admin_password,
    const RetryPolicy& policy = {});
// The same with the password taken out of ERP_ADMIN_PASSWORD at this point.
void run_migrations(const QString& root, const RetryPolicy& policy = {});

// The local start: takes ERP_ADMIN_PASSWORD out of the environment first, so that no child
// process (Compose, the dump tools) ever inherits it, then starts the database and migrates.
void start_local_database(const QString& root, const RetryPolicy& policy = {});

// The launcher's start: working directory, settings, local database, then the entry.
int launch(int argc, char** argv);

// The second sentence of a start-up that the database refused the user or password of.
inline const QString kDatabaseLoginRefused = QStringLiteral(
    "Veritabanı kullanıcı adı veya parolası kabul edilmedi; .env dosyasındaki database_url "
    "değerini kontrol edin.");

// Whether a start-up failure before the program's window can be shown in one: a display is
// there (X11 or Wayland; always elsewhere than on Linux), the Qt platform is not offscreen or
// minimal, and ERP_SMOKE_TEST is not set.
bool can_show_start_failure(const QProcessEnvironment& environment);

// A start-up that failed before the program's window (a setting, the database, the
// migrations): `sentence`, then `details` when given, on standard error; and with `in_window`
// the box "Kritik Hata" with "Uygulama başlatılamadı:\n" and the sentence, over an application
// object of its own when none exists yet.
void report_start_failure(
    int argc, char** argv, const QString& sentence, const QString& details, bool in_window);

// Qt's own Turkish texts (the standard buttons "Tamam", "İptal", "Evet", "Hayır"): "qtbase_tr"
// from the folder "translations" beside the program, else from Qt's translations folder. No
// value when neither has it; the caller installs it on the application object.
std::unique_ptr<QTranslator> load_qt_translation();

// The start-up check of a package: with ERP_SMOKE_TEST=1 in the environment, the first time the
// login window shows, one line "smoke: ..." (its title, the platform plug-in, whether the
// window icon and Qt's Turkish texts were found) goes to standard error and the window closes,
// so the program ends as if the user had closed it. Without the variable nothing happens.
inline constexpr const char* kSmokeTestVariable = "ERP_SMOKE_TEST";

// The program entry: logging, application object, composition root, event loop.
int run_entry(int argc, char** argv);

} // namespace erp::launcher
