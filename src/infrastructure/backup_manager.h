#pragma once

#include "infrastructure/platform/dump_tools.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace erp::infrastructure {

// What the backup manager takes from its surroundings; empty members mean the real ones.
struct BackupManagerHooks {
    // The current time. Default: the computer's clock.
    std::function<QDateTime()> now;
    // The connection URL of the host tools, used where no Compose file lies in the project
    // root. Default: get_settings().database_url.
    std::function<QString()> database_url;
    // Where the host's tools are looked for after the PATH. Default: DumpTools::host's.
    std::optional<QStringList> tool_folders;
};

// Dumps the database to plain SQL files and plays them back, keeping at most one automatic
// dump a day. Where docker-compose.yml lies in the project root, PostgreSQL's tools run inside
// the Compose service; elsewhere the host's own tools run against database_url. Every failure
// of a tool is a BusinessRuleError with a Turkish text (a host tool that is not installed is
// named in it, before anything is written or run); a folder that cannot be created throws
// std::filesystem::filesystem_error. Relative paths resolve against the project root.
class DatabaseBackupManager {
public:
    static inline const QString kDefaultFolder = QStringLiteral("backups/database");

    explicit DatabaseBackupManager(std::optional<QString> project_root = std::nullopt,
        QString compose_service = QStringLiteral("db"),
        QString database = QStringLiteral("velkordin_erp"),
        QString username = QStringLiteral("erp_user"), BackupManagerHooks hooks = {});

    const QString& project_root() const { return project_root_; }

    // The programs and arguments of a dump and of a restore, the program first.
    QStringList backup_command() const;
    QStringList restore_command() const;

    // Writes a dump to `target` and returns its absolute path. The dump goes into a temporary
    // file beside the target first, so a failing dump leaves any earlier file there untouched.
    // A dump still running beside the window is waited for first: never two at once.
    QString create_backup(const QString& target) const;

    // One dump on its way: the tool's command, the hidden partial file it writes into and the
    // target the partial becomes. A partial never counts as a dump, whatever happens to it.
    struct PendingDump {
        platform::ToolCommand command;
        QString partial;
        QString target;
    };
    // Creates the target's folder and the partial file (BusinessRuleError when it cannot).
    PendingDump prepare_dump(const QString& target) const;
    // After the tool ran into `dump.partial`: renames it over the target and returns the
    // target's path, or removes it and throws the failure's BusinessRuleError.
    QString finish_dump(const PendingDump& dump, const platform::ToolRun& run) const;

    // The path of today's automatic dump in `directory` (default: backups/database), which
    // is created when missing (std::filesystem::filesystem_error when it cannot be), or no
    // value when a dump there is younger than 24 hours.
    std::optional<QString> daily_backup_target(
        const std::optional<QString>& directory = std::nullopt) const;

    // Writes "velkordin_erp_YYYYmmdd_HHMMSS.sql" into `directory` (default: backups/database)
    // unless a dump there is younger than 24 hours; returns the new path, or no value.
    std::optional<QString> create_daily_backup(
        const std::optional<QString>& directory = std::nullopt) const;

    // Plays the dump file `source` into the database, all of it or nothing. A file that is not
    // a complete plain-SQL dump is refused before anything runs; a running dump is waited for.
    void restore_backup(const QString& source) const;

    // The automatic dump name for the local time of `at`.
    static QString automatic_file_name(const QDateTime& at);

private:
    platform::DumpTools tools() const;
    QString absolute(const QString& path) const;
    QDateTime now() const;

    QString project_root_;
    QString compose_service_;
    QString database_;
    QString username_;
    BackupManagerHooks hooks_;
};

} // namespace erp::infrastructure
