#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace erp::infrastructure::platform {

// The Compose file whose presence beside the program selects the Compose form.
inline constexpr const char* COMPOSE_FILE_NAME = "docker-compose.yml";

// One command line of a dump tool, ready for QProcess: never run through a shell.
struct ToolCommand {
    QString program;
    QStringList arguments;
    QString working_directory;
    QProcessEnvironment environment;

    // The program followed by its arguments.
    QStringList command_line() const;
};

// How one run of a tool ended.
struct ToolRun {
    // False when the program could not be started or its redirected file not opened.
    bool started = false;
    // Ended by itself with exit status 0.
    bool succeeded = false;
    QByteArray error_output;
};

// PostgreSQL's pg_dump and psql in one of two forms: inside the Compose service beside the
// program (`docker compose exec -T <service> ...`, no password needed there), or the host's
// own tools against a connection URL, whose password travels in the child's environment
// (PGPASSWORD) and never on its command line.
class DumpTools {
public:
    enum class Form { Compose, Host };

    static DumpTools compose(
        QString project_root, QString service, QString database, QString username);
    static DumpTools host(QString database_url, QString working_directory = {});

    // True when a Compose file lies in `folder`: such an installation runs its database as
    // a Compose service.
    static bool has_compose_file(const QString& folder);

    // True when `file` reads as a whole plain-SQL dump: the dump tool's opening header and,
    // after the last statement, its closing "dump complete" line. A file cut short, empty or
    // of another kind is not one.
    static bool is_complete_dump(const QString& file);

    Form form() const { return form_; }

    // Plain SQL that drops each object if it exists, recreates it and loads its data, with no
    // ownership statements: played back, it replaces what the database holds.
    ToolCommand dump_command() const;
    // Plays plain SQL from standard input as one transaction that stops at the first error,
    // so a failing restore leaves the database as it was.
    ToolCommand restore_command() const;

    // Runs the dump with its standard output going into `output_file` (truncated).
    ToolRun dump_into(const QString& output_file) const;
    // Runs the restore with its standard input coming from `input_file`.
    ToolRun restore_from(const QString& input_file) const;

private:
    DumpTools() = default;

    // Working folder and environment of either command; the program of the Compose form.
    ToolCommand base_command() const;
    QStringList host_connection_arguments() const;

    Form form_ = Form::Compose;
    QString working_directory_;
    // Compose form.
    QString service_;
    QString database_;
    QString username_;
    // Host form.
    QString database_url_;
};

} // namespace erp::infrastructure::platform
