/*
 * Starts the database service through docker compose, in the caller's folder and with the
 * environment from child_environment. The calling thread is blocked until the command ends.
 */
#include "infrastructure/platform/compose_runner.h"

#include "infrastructure/platform/child_environment.h"

#include <QProcess>

namespace erp::infrastructure::platform {

ComposeRunner::ComposeRunner(QString program)
    : program_(std::move(program))
{
}

QStringList ComposeRunner::up_arguments()
{
    return { QStringLiteral("compose"), QStringLiteral("-p"),
        QString::fromLatin1(COMPOSE_PROJECT_NAME), QStringLiteral("up"), QStringLiteral("-d"),
        QStringLiteral("db") };
}

bool ComposeRunner::start_database(const QString& root) const
{
    const QString program = find_program(program_);
    if (program.isEmpty()) {
        return false;
    }
    QProcess process;
    process.setWorkingDirectory(root);
    process.setProcessEnvironment(child_environment());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, up_arguments());
    if (!process.waitForStarted()) {
        return false;
    }
    // -1 waits without a time limit. The exit code is not looked at, so the result is true even
    // when the command itself failed.
    process.waitForFinished(-1);
    return true;
}

} // namespace erp::infrastructure::platform
