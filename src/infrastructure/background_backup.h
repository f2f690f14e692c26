#pragma once

#include "infrastructure/backup_manager.h"

#include <QObject>
#include <QString>
#include <optional>

class QProcess;

namespace erp::infrastructure {

// Today's automatic dump, written beside the window: the dump tool runs as a child process the
// event loop watches, into a hidden partial file that becomes the dump only when the tool
// succeeded. One dump at a time in the process: a backup or restore asked for meanwhile waits
// for it (DatabaseBackupManager does), and the object's end waits for a running dump a while
// and otherwise ends it, removing its partial file.
class BackgroundBackup : public QObject {
    Q_OBJECT

public:
    // How long the end of the object waits for a running dump before it ends the tool.
    static constexpr int kExitWaitMilliseconds = 30'000;

    explicit BackgroundBackup(DatabaseBackupManager manager, QObject* parent = nullptr);
    ~BackgroundBackup() override;

    // Starts today's dump unless one younger than 24 hours is there or a dump is running;
    // true when one started. A backup folder that cannot be made throws
    // std::filesystem::filesystem_error here, before anything runs; a tool that cannot be
    // started or fails is reported through finished().
    bool start_daily();
    bool running() const { return process_ != nullptr; }

    // Blocks until the dump running in this process, if any, has ended and been reported.
    static void wait_for_running();

Q_SIGNALS:
    // The dump ended: its path when it succeeded, else the failure's sentence.
    void finished(bool succeeded, const QString& text);

private:
    void wait(int milliseconds);
    void complete();

    DatabaseBackupManager manager_;
    std::optional<DatabaseBackupManager::PendingDump> dump_;
    QProcess* process_ = nullptr;
};

} // namespace erp::infrastructure
