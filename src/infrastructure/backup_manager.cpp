/*
 * Makes SQL dumps in two steps and restores them in one. prepare_dump() reserves a partial file
 * beside the target, a tool run fills it, and finish_dump() renames it into place or removes it;
 * create_backup() does all of this in one blocking call, while BackgroundBackup puts its own
 * process between the two steps. The daily functions only decide whether a dump is due and under
 * what name. The manager keeps no state between calls, so the age of the files in the folder is
 * the sole record of earlier dumps.
 */
#include "infrastructure/backup_manager.h"

#include "core/config.h"
#include "core/exceptions.h"
#include "infrastructure/background_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace erp::infrastructure {

using core::BusinessRuleError;
using platform::DumpTools;

namespace {

const QString kDockerNotRunning
    = QStringLiteral("Docker komutu çalıştırılamadı. Docker Desktop'ın açık olduğundan emin olun.");
const QString kHostToolsNotRunning
    = QStringLiteral("PostgreSQL yedekleme araçları (pg_dump, psql) çalıştırılamadı.");
// %1 takes the tool's trimmed error output, or the system's text when the final rename fails.
const QString kDumpFailed = QStringLiteral("Veritabanı yedeği alınamadı: %1");
const QString kRestoreFailed = QStringLiteral("Veritabanı geri yüklenemedi: %1");
const QString kSourceMissing = QStringLiteral("Yedek dosyası bulunamadı.");
const QString kSourceIncomplete = QStringLiteral(
    "Seçilen dosya eksiksiz bir veritabanı yedeği değil; veritabanı değiştirilmedi.");
const QString kDumpNamePattern = QStringLiteral("velkordin_erp_*.sql");
constexpr qint64 kDailySeconds = 24 * 60 * 60;

// Windows gets the wide form, since a narrow string would be read in the active code page and
// could garble Turkish letters; elsewhere Qt's own file name encoding keeps both libraries on the
// same file.
std::filesystem::path fs_path(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Throws filesystem_error, which is no BusinessRuleError: start-up must not ignore it.
void create_folder(const QString& folder)
{
    // A folder that already exists is no error here.
    std::filesystem::create_directories(fs_path(folder));
}

QString not_started_text(const DumpTools& tools)
{
    return tools.form() == DumpTools::Form::Compose ? kDockerNotRunning : kHostToolsNotRunning;
}

// Refuses a command whose program is not installed, naming it.
void check_found(const DumpTools& tools, const platform::ToolCommand& command)
{
    if (command.found) {
        return;
    }
    throw BusinessRuleError(tools.form() == DumpTools::Form::Compose
            ? kDockerNotRunning
            : DumpTools::missing_tool_text(QFileInfo(command.program).fileName()));
}

QString tool_error(const QByteArray& output)
{
    return QString::fromUtf8(output).trimmed();
}

// The local wall-clock reading of an instant, for arithmetic that ignores offset changes.
QDateTime wall_clock(const QDateTime& instant)
{
    // The local reading is relabelled as UTC, where each day has 24 hours. When clocks go forward
    // overnight, 12:00 to 12:00 is only 23 real hours, yet the two readings lie 24 hours apart, so
    // a daily start at the same hour still finds a dump due.
    const QDateTime local = instant.toLocalTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

} // namespace

DatabaseBackupManager::DatabaseBackupManager(std::optional<QString> project_root,
    QString compose_service, QString database, QString username, BackupManagerHooks hooks)
    : project_root_(QDir(project_root.value_or(QDir::currentPath())).absolutePath())
    , compose_service_(std::move(compose_service))
    , database_(std::move(database))
    , username_(std::move(username))
    , hooks_(std::move(hooks))
{
}

// Decided anew on each call: a Compose file appearing in or leaving the project root switches the
// tools for the next command. The settings are read only without a Compose file and without a
// database_url hook.
DumpTools DatabaseBackupManager::tools() const
{
    if (DumpTools::has_compose_file(project_root_)) {
        return DumpTools::compose(project_root_, compose_service_, database_, username_);
    }
    return DumpTools::host(
        hooks_.database_url ? hooks_.database_url() : core::get_settings().database_url,
        project_root_, hooks_.tool_folders);
}

QString DatabaseBackupManager::absolute(const QString& path) const
{
    // An absolute path passes through with only its "." and ".." parts resolved.
    return QDir::cleanPath(QDir(project_root_).absoluteFilePath(path));
}

QDateTime DatabaseBackupManager::now() const
{
    return hooks_.now ? hooks_.now() : QDateTime::currentDateTime();
}

QStringList DatabaseBackupManager::backup_command() const
{
    return tools().dump_command().command_line();
}

QStringList DatabaseBackupManager::restore_command() const
{
    return tools().restore_command().command_line();
}

QString DatabaseBackupManager::automatic_file_name(const QDateTime& at)
{
    // Prefix and suffix must keep matching kDumpNamePattern, or daily_backup_target() would not
    // recognise the automatic dumps and would ask for a new one each time.
    return QStringLiteral("velkordin_erp_") + at.toLocalTime().toString(u"yyyyMMdd_HHmmss")
        + QStringLiteral(".sql");
}

DatabaseBackupManager::PendingDump DatabaseBackupManager::prepare_dump(
    const QString& target) const
{
    const QString path = absolute(target);
    const QString folder = QFileInfo(path).absolutePath();
    create_folder(folder);
    const DumpTools dump_tools = tools();
    const platform::ToolCommand command = dump_tools.dump_command();
    check_found(dump_tools, command);

    // Hidden and not named like a dump, so a partial file never counts as the day's dump.
    QTemporaryFile partial(QDir(folder).filePath(QStringLiteral(".velkordin_erp_XXXXXX.part")));
    // Opening creates the file and so reserves its unique name. It lies in the target's own
    // folder, which keeps the later rename within one file system.
    if (!partial.open()) {
        throw BusinessRuleError(not_started_text(dump_tools));
    }
    // Without this the file would vanish when `partial` goes out of scope on return. From here on
    // the holder of the PendingDump must see it renamed or removed.
    partial.setAutoRemove(false);
    return { command, partial.fileName(), path };
}

QString DatabaseBackupManager::finish_dump(
    const PendingDump& dump, const platform::ToolRun& run) const
{
    // Always throws, so the steps below run only when the check before them passed.
    const auto fail = [&dump](const QString& text) {
        QFile::remove(dump.partial);
        throw BusinessRuleError(text);
    };
    if (!run.started) {
        fail(not_started_text(tools()));
    }
    if (!run.succeeded) {
        fail(kDumpFailed.arg(tool_error(run.error_output)));
    }
    std::error_code error;
    // Replaces an existing target, which QFile::rename() would refuse to do. Until this point an
    // earlier dump of that name is intact.
    std::filesystem::rename(fs_path(dump.partial), fs_path(dump.target), error);
    if (error) {
        fail(kDumpFailed.arg(QString::fromStdString(error.message())));
    }
    return dump.target;
}

QString DatabaseBackupManager::create_backup(const QString& target) const
{
    // Waiting also finishes the background dump, including its rename and its finished() signal,
    // before this one begins.
    BackgroundBackup::wait_for_running();
    const PendingDump dump = prepare_dump(target);
    return finish_dump(dump, tools().dump_into(dump.partial));
}

std::optional<QString> DatabaseBackupManager::daily_backup_target(
    const std::optional<QString>& directory) const
{
    const QString folder = absolute(directory.value_or(kDefaultFolder));
    create_folder(folder);

    const QDateTime current = now();
    const QFileInfoList dumps
        = QDir(folder).entryInfoList({ kDumpNamePattern }, QDir::Files | QDir::CaseSensitive);
    if (!dumps.isEmpty()) {
        QDateTime newest = dumps.front().lastModified();
        for (const QFileInfo& dump : dumps) {
            // Age comes from the modification time, not from the name, so a matching file copied
            // in by hand counts too.
            newest = std::max(newest, dump.lastModified());
        }
        // The limit is inclusive: at 09:00:00 a dump from 09:00:00 the day before still counts and
        // no new one is due, while one from 08:59:59 does not. A modification time in the future
        // counts as recent as well.
        if (wall_clock(newest) >= wall_clock(current).addSecs(-kDailySeconds)) {
            return std::nullopt;
        }
    }
    return QDir(folder).filePath(automatic_file_name(current));
}

std::optional<QString> DatabaseBackupManager::create_daily_backup(
    const std::optional<QString>& directory) const
{
    const std::optional<QString> target = daily_backup_target(directory);
    if (!target) {
        return std::nullopt;
    }
    return create_backup(*target);
}

// The file is checked before the wait, so a wrong choice is refused at once and not after a long
// dump. The wait then comes before the tool runs, so the database is not replaced while the
// background dump is reading it.
void DatabaseBackupManager::restore_backup(const QString& source) const
{
    const QString path = absolute(source);
    if (!QFileInfo(path).isFile()) {
        throw BusinessRuleError(kSourceMissing);
    }
    // A file cut short would otherwise replay its drops without the objects that follow them.
    if (!DumpTools::is_complete_dump(path)) {
        throw BusinessRuleError(kSourceIncomplete);
    }
    BackgroundBackup::wait_for_running();
    const DumpTools dump_tools = tools();
    check_found(dump_tools, dump_tools.restore_command());
    const platform::ToolRun run = dump_tools.restore_from(path);
    if (!run.started) {
        throw BusinessRuleError(not_started_text(dump_tools));
    }
    if (!run.succeeded) {
        throw BusinessRuleError(kRestoreFailed.arg(tool_error(run.error_output)));
    }
}

} // namespace erp::infrastructure
