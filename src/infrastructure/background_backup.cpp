/*
 * Runs the dump tool as a child process and turns its end into one outcome. start_daily() obtains
 * a target and a partial file from the manager, then starts the process with its output going
 * straight into that file. The end arrives through a signal or through the blocking wait(), and
 * both lead to complete(), which lets finish_dump() rename or remove the partial and then emits
 * finished(). process_ doubles as the "still running" mark, so whichever route comes second finds
 * it null and does nothing.
 */
#include "infrastructure/background_backup.h"

#include "core/exceptions.h"

#include <QFile>
#include <QProcess>

namespace erp::infrastructure {

namespace {

// The one dump running beside the window; all of this lives on the GUI thread.
BackgroundBackup* running_backup = nullptr;

} // namespace

BackgroundBackup::BackgroundBackup(DatabaseBackupManager manager, QObject* parent)
    : QObject(parent)
    , manager_(std::move(manager))
{
}

BackgroundBackup::~BackgroundBackup()
{
    if (process_ == nullptr) {
        return;
    }
    blockSignals(true); // whoever listened may be gone already
    // A dump that ends in time is still renamed into place by complete(); only its signal is
    // muted.
    wait(kExitWaitMilliseconds);
    if (process_ != nullptr) {
        // Disconnected first, because waitForFinished() emits finished() and would otherwise run
        // complete() on the killed dump.
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(-1);
        QFile::remove(dump_->partial);
        delete process_;
        process_ = nullptr;
    }
    if (running_backup == this) {
        running_backup = nullptr;
    }
}

bool BackgroundBackup::start_daily()
{
    if (process_ != nullptr || running_backup != nullptr) {
        return false;
    }
    const std::optional<QString> target = manager_.daily_backup_target();
    if (!target) {
        return false;
    }
    try {
        dump_ = manager_.prepare_dump(*target);
    } catch (const core::BusinessRuleError& error) {
        Q_EMIT finished(false, error.message());
        return false;
    }

    process_ = new QProcess(this);
    process_->setProgram(dump_->command.executable());
    process_->setArguments(dump_->command.arguments);
    process_->setWorkingDirectory(dump_->command.working_directory);
    process_->setProcessEnvironment(dump_->command.environment);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(dump_->partial, QIODevice::Truncate);
    connect(process_, &QProcess::finished, this, [this] { complete(); });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            complete();
        }
    });
    // Set before start(), which may report a failed start before it returns: complete() then
    // clears the pointer, and setting it afterwards would leave it pointing at a dump that is
    // over.
    running_backup = this;
    process_->start();
    return true;
}

void BackgroundBackup::wait_for_running()
{
    if (running_backup != nullptr) {
        running_backup->wait(-1);
    }
}

void BackgroundBackup::wait(int milliseconds)
{
    // On a timeout this is false and the process stays in place, which is how the destructor knows
    // it must kill it.
    if (process_ != nullptr && process_->waitForFinished(milliseconds)) {
        complete();
    }
}

void BackgroundBackup::complete()
{
    if (process_ == nullptr) {
        return; // reported already (a failed start also ends with finished())
    }
    platform::ToolRun run;
    run.started = process_->error() != QProcess::FailedToStart;
    run.succeeded = run.started && process_->exitStatus() == QProcess::NormalExit
        && process_->exitCode() == 0;
    run.error_output = process_->readAllStandardError();
    process_->disconnect(this);
    // Deleted later because complete() may be running inside a signal of this very process.
    process_->deleteLater();
    process_ = nullptr;
    running_backup = nullptr;

    // Copied and reset before the emit, so a slot that starts another dump finds the object idle.
    const DatabaseBackupManager::PendingDump dump = *dump_;
    dump_.reset();
    try {
        Q_EMIT finished(true, manager_.finish_dump(dump, run));
    } catch (const core::BusinessRuleError& error) {
        Q_EMIT finished(false, error.message());
    }
}

} // namespace erp::infrastructure
