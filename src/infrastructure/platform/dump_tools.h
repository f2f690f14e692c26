#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace erp::infrastructure::platform {

// The Compose file whose presence beside the program selects the Compose form.
inline constexpr const char* COMPOSE_FILE_NAME = "docker-compose.yml";

// One command line of a dump tool, ready for QProcess: never run through a shell. Its
// environment is the one the program was started with (child_environment()).
struct ToolCommand {
    QString program; // the host's tools: their full path when found
    QStringList arguments;
    QString working_directory;
    QProcessEnvironment environment;
    // False when the program is neither on the PATH nor in the tools' folders; nothing runs.
    bool found = true;

    // The program followed by its arguments.
    QStringList command_line() const;
    // The file the program runs from: its path as given, or where it lies on the PATH of
    // child_environment(); empty when it is not there.
    QString executable() const;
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
    // The host's tools are looked for on the PATH, then in `tool_folders` (default: Debian's
    // folders of the PostgreSQL versions, newest first).
    static DumpTools host(QString database_url, QString working_directory = {},
        std::optional<QStringList> tool_folders = std::nullopt);

    // "pg_dump programı bulunamadı; PostgreSQL istemci araçlarını (postgresql-client) kurun."
    static QString missing_tool_text(const QString& program);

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
    // base_command() with the host's tool `name`.
    ToolCommand host_tool(const QString& name) const;
    QStringList host_connection_arguments() const;

    Form form_ = Form::Compose;
    QString working_directory_;
    // Compose form.
    QString service_;
    QString database_;
    QString username_;
    // Host form.
    QString database_url_;
    std::optional<QStringList> tool_folders_;
};

} // namespace erp::infrastructure::platform
