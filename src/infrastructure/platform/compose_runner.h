#pragma once

#include <QString>
#include <QStringList>

namespace erp::infrastructure::platform {

inline constexpr const char* COMPOSE_PROJECT_NAME = "velkordin_erp_foundation";

// Starts the Compose service "db" beside the program. Its failure is never reported:
// a database that did not come up shows up later, at the migrations or the login.
class ComposeRunner {
public:
    explicit ComposeRunner(QString program = QStringLiteral("docker"));

    // The argument list of `docker compose -p velkordin_erp_foundation up -d db`.
    static QStringList up_arguments();

    // Runs the command in `root` with its output discarded and waits for it; returns whether
    // a child process ran at all (false when the program cannot be started).
    bool start_database(const QString& root) const;

private:
    QString program_;
};

} // namespace erp::infrastructure::platform
