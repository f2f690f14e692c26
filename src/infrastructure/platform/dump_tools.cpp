/*
 * Builds and runs the pg_dump and psql commands that write a database to a plain-SQL file and play
 * it back, and checks that such a file is whole. compose() and host() set form_, which decides
 * whether a tool runs in the service's container or on this machine with the connection taken from
 * a URL. dump_command and restore_command add their arguments to what base_command prepares; run
 * then starts the command and waits for its end.
 */
#include "infrastructure/platform/dump_tools.h"

#include "infrastructure/platform/child_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace erp::infrastructure::platform {

namespace {

// --clean with --if-exists writes DROP ... IF EXISTS statements first, so the dump can be played
// over existing tables as well as into an empty database. --no-owner leaves the objects to the
// user who restores them.
const QStringList kDumpOptions { QStringLiteral("--clean"), QStringLiteral("--if-exists"),
    QStringLiteral("--no-owner") };
// By default psql carries on after an SQL error and still exits with 0. ON_ERROR_STOP makes it
// stop with a failing exit code, which run relies on, and the single transaction then undoes what
// was already played.
const QStringList kRestoreOptions { QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
    QStringLiteral("--single-transaction") };

// libpq's connection parameter that a URL may also carry as "?password=...".
const QString kPasswordKey = QStringLiteral("password");

// The first and the last comment lines that pg_dump writes into a plain-SQL dump.
const QByteArray kDumpHeader = QByteArrayLiteral("-- PostgreSQL database dump");
// Begins with the same words as kDumpHeader, so is_complete_dump compares whole lines and not
// their beginnings.
const QByteArray kDumpComplete = QByteArrayLiteral("-- PostgreSQL database dump complete");
// The closing line lies within this many bytes of the end.
constexpr qint64 kDumpTailBytes = 64 * 1024;

// A line without its line end (LF or CR LF).
QByteArray without_line_end(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    return line;
}

// Lines around the markers that carry no statement: blank lines, bare comment markers and the
// restrict-mode switches that newer dump tools write around the content.
bool is_frame_line(const QByteArray& line, bool at_end)
{
    const QByteArray trimmed = line.trimmed();
    return trimmed.isEmpty() || trimmed == "--"
        || trimmed.startsWith(at_end ? "\\unrestrict " : "\\restrict ");
}

// Debian keeps each PostgreSQL version's tools in a folder of its own, outside the PATH when
// no wrapper is installed; the newest version first.
QStringList debian_tool_folders()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, 16 comes before 9.6; as text 9.6 would win. A name that is not a number
    // counts as 0 and goes last.
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.toDouble() > b.toDouble(); });
    QStringList folders;
    for (const QString& name : names) {
        folders.append(versions.filePath(name + QStringLiteral("/bin")));
    }
    return folders;
}

// A value in libpq's key='value' connection syntax.
QString conninfo_value(QString value)
{
    // Backslashes are doubled first; in the other order the ones added before quotes would be
    // doubled too. The value a'b becomes 'a\'b'.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// -T turns off the pseudo-terminal, so the dump and the SQL file pass through as plain streams.
QStringList compose_exec(const QString& service, const QString& tool)
{
    return { QStringLiteral("compose"), QStringLiteral("exec"), QStringLiteral("-T"), service,
        tool };
}

// An empty input_file or output_file stands for the null device. started tells a tool that never
// ran from one that ran and failed.
ToolRun run(const ToolCommand& command, const QString& input_file, const QString& output_file)
{
    ToolRun result;
    if (!command.found) {
        return result;
    }
    QProcess process;
    process.setProgram(command.executable());
    process.setArguments(command.arguments);
    process.setWorkingDirectory(command.working_directory);
    process.setProcessEnvironment(command.environment);
    if (input_file.isEmpty()) {
        process.setStandardInputFile(QProcess::nullDevice());
    } else {
        process.setStandardInputFile(input_file);
    }
    // The tool writes straight into output_file, whose old content is dropped, so a run that fails
    // partway leaves an incomplete file behind.
    process.setStandardOutputFile(
        output_file.isEmpty() ? QProcess::nullDevice() : output_file, QIODevice::Truncate);

    process.start();
    if (!process.waitForStarted(-1)) {
        return result;
    }
    result.started = true;
    // No time limit, as a large database may take long. QProcess collects the error output while
    // it waits, so the tool does not block on a full pipe.
    process.waitForFinished(-1);
    result.error_output = process.readAllStandardError();
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    result.succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

} // namespace

QStringList ToolCommand::command_line() const
{
    return QStringList { program } + arguments;
}

QString ToolCommand::executable() const
{
    // A program with a slash is a path already found by host_tool; a bare name such as docker is
    // searched for, and the result is empty when it is nowhere.
    return program.contains(QLatin1Char('/')) ? program : find_program(program);
}

DumpTools DumpTools::compose(
    QString project_root, QString service, QString database, QString username)
{
    DumpTools tools;
    tools.form_ = Form::Compose;
    tools.working_directory_ = std::move(project_root);
    tools.service_ = std::move(service);
    tools.database_ = std::move(database);
    tools.username_ = std::move(username);
    return tools;
}

DumpTools DumpTools::host(
    QString database_url, QString working_directory, std::optional<QStringList> tool_folders)
{
    DumpTools tools;
    tools.form_ = Form::Host;
    tools.database_url_ = std::move(database_url);
    tools.working_directory_ = std::move(working_directory);
    tools.tool_folders_ = std::move(tool_folders);
    return tools;
}

QString DumpTools::missing_tool_text(const QString& program)
{
    return QStringLiteral(
        "%1 programı bulunamadı; PostgreSQL istemci araçlarını (postgresql-client) kurun.")
        .arg(program);
}

ToolCommand DumpTools::host_tool(const QString& name) const
{
    ToolCommand command = base_command();
    // Without tool_folders_ the Debian folders are searched after the PATH; a list that was given
    // but is empty limits the search to the PATH.
    command.program = find_program(name, tool_folders_.value_or(debian_tool_folders()));
    command.found = !command.program.isEmpty();
    if (!command.found) {
        // The bare name is put back so that command_line() still shows which program was wanted.
        command.program = name;
    }
    return command;
}

bool DumpTools::has_compose_file(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(QString::fromLatin1(COMPOSE_FILE_NAME))).isFile();
}

// A dump that was cut off keeps its header but lacks the closing line, so both are needed. The
// first and the last line that is_frame_line does not skip must be exactly these two.
bool DumpTools::is_complete_dump(const QString& file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        return false;
    }
    bool header = false;
    while (!input.atEnd()) {
        // The limit keeps a file without line ends from being read into memory as one line.
        const QByteArray line = without_line_end(input.readLine(4096));
        if (!is_frame_line(line, false)) {
            header = line == kDumpHeader;
            break;
        }
    }
    if (!header) {
        return false;
    }
    const qint64 size = input.size();
    // A 1 MiB file is read from byte 983040 on; one shorter than 64 KiB from its start.
    if (!input.seek(std::max<qint64>(0, size - kDumpTailBytes))) {
        return false;
    }
    const QList<QByteArray> lines = input.readAll().split('\n');
    // The first line from the end that is not a frame line decides. The empty piece that split
    // leaves after a final line end is skipped as blank.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const QByteArray text = without_line_end(*line);
        if (!is_frame_line(text, true)) {
            return text == kDumpComplete;
        }
    }
    return false;
}

QStringList DumpTools::host_connection_arguments() const
{
    const QUrl url(database_url_);
    // The tool fails at once instead of asking for a password, a question on which run would wait
    // forever.
    QStringList arguments { QStringLiteral("--no-password") };
    // Parts the URL lacks add no option, which leaves them to libpq's defaults.
    if (!url.host().isEmpty()) {
        arguments << QStringLiteral("-h") << url.host(QUrl::FullyDecoded);
    }
    if (url.port() != -1) {
        arguments << QStringLiteral("-p") << QString::number(url.port());
    }
    if (!url.userName().isEmpty()) {
        arguments << QStringLiteral("-U") << url.userName(QUrl::FullyDecoded);
    }
    QString database = url.path(QUrl::FullyDecoded);
    // The path of a URL starts with a slash that is not part of the name: "/erp" means the
    // database erp.
    if (database.startsWith(QLatin1Char('/'))) {
        database.remove(0, 1);
    }
    const QUrlQuery query(url);
    // A path and query of "/erp?sslmode=require" give -d the text dbname='erp' sslmode='require';
    // without a query -d gets just the name.
    if (query.isEmpty()) {
        if (!database.isEmpty()) {
            arguments << QStringLiteral("-d") << database;
        }
    } else {
        // Connection parameters of the URL (sslmode=...) go with the name as a conninfo text.
        QStringList conninfo;
        if (!database.isEmpty()) {
            conninfo << QStringLiteral("dbname=") + conninfo_value(database);
        }
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
            if (key != kPasswordKey) { // travels in the environment, see base_command()
                conninfo << key + QLatin1Char('=') + conninfo_value(value);
            }
        }
        arguments << QStringLiteral("-d") << conninfo.join(QLatin1Char(' '));
    }
    return arguments;
}

// Prepares the folder and environment for both forms. The host form gets its program and found
// from host_tool afterwards.
ToolCommand DumpTools::base_command() const
{
    ToolCommand command;
    command.working_directory = working_directory_;
    command.environment = child_environment();
    if (form_ == Form::Compose) {
        command.program = QStringLiteral("docker");
        // Says only that docker exists; a service that is not running shows up later as a failed
        // run.
        command.found = !command.executable().isEmpty();
        // The project is the one named in the Compose file, as for the launcher's start.
        command.environment.remove(QStringLiteral("COMPOSE_PROJECT_NAME"));
        return command;
    }
    const QUrl url(database_url_);
    QString password = url.password(QUrl::FullyDecoded);
    // A password in the user part of the URL takes precedence over the one in its query.
    if (password.isEmpty()) {
        password = QUrlQuery(url).queryItemValue(kPasswordKey, QUrl::FullyDecoded);
    }
    if (!password.isEmpty()) {
        // Passed in the environment, the password stays out of the arguments, which command_line()
        // returns and process lists show.
        command.environment.insert(QStringLiteral("PGPASSWORD"), password);
    }
    return command;
}

ToolCommand DumpTools::dump_command() const
{
    if (form_ == Form::Compose) {
        ToolCommand command = base_command();
        // No host is given, so the tool uses libpq's default connection inside the service's
        // container.
        command.arguments = compose_exec(service_, QStringLiteral("pg_dump"))
            + QStringList { QStringLiteral("-U"), username_, QStringLiteral("-d"), database_ }
            + kDumpOptions;
        return command;
    }
    ToolCommand command = host_tool(QStringLiteral("pg_dump"));
    command.arguments = host_connection_arguments() + kDumpOptions;
    return command;
}

ToolCommand DumpTools::restore_command() const
{
    if (form_ == Form::Compose) {
        ToolCommand command = base_command();
        command.arguments = compose_exec(service_, QStringLiteral("psql"))
            + QStringList { QStringLiteral("-U"), username_, QStringLiteral("-d"), database_ }
            + kRestoreOptions;
        return command;
    }
    ToolCommand command = host_tool(QStringLiteral("psql"));
    // -X: no ~/.psqlrc may change how the file is played.
    command.arguments
        = QStringList { QStringLiteral("-X") } + host_connection_arguments() + kRestoreOptions;
    return command;
}

ToolRun DumpTools::dump_into(const QString& output_file) const
{
    return run(dump_command(), {}, output_file);
}

ToolRun DumpTools::restore_from(const QString& input_file) const
{
    // restore_command names no file, so psql reads the SQL from its standard input. Its normal
    // output is discarded and its messages end up in error_output.
    return run(restore_command(), input_file, {});
}

} // namespace erp::infrastructure::platform
