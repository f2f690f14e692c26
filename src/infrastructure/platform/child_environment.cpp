/*
 * Keeps environment variables as they were before the process changed them and starts other
 * programs with those values. remember_start_values has to run before the change;
 * child_environment then lays the kept values over the current environment, and find_program and
 * open_with_desktop build on it. The kept values live in one table for the whole process, guarded
 * by its mutex. DesktopOpener routes QDesktopServices through the same path.
 */
#include "infrastructure/platform/child_environment.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <map>
#include <mutex>
#include <optional>

namespace erp::infrastructure::platform {

namespace {

struct StartValues {
    std::mutex mutex;
    std::map<QString, std::optional<QByteArray>> values; // no value: unset at start
};

// The table is created on the first call, so it is ready even for a caller that runs during static
// initialisation.
StartValues& start_values()
{
    static StartValues values;
    return values;
}

const QStringList kOpenedSchemes { QStringLiteral("file"), QStringLiteral("http"),
    QStringLiteral("https") };

// Opens the addresses handed over by QDesktopServices::openUrl.
class DesktopOpener : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Without this QDesktopServices would go on calling a destroyed object.
    ~DesktopOpener() override
    {
        for (const QString& scheme : kOpenedSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

public Q_SLOTS:
    void open(const QUrl& url)
    {
        // Called again from here, QDesktopServices skips the handlers and takes Qt's own way.
        if (!open_with_desktop(url))
            QDesktopServices::openUrl(url);
    }
};

} // namespace

void remember_start_values(const QStringList& names)
{
    StartValues& start = start_values();
    const std::lock_guard lock(start.mutex);
    for (const QString& name : names) {
        const QByteArray key = name.toLocal8Bit();
        // try_emplace leaves an existing entry alone, so a second call after the change cannot
        // replace the start value. A variable that is set but empty is kept as an empty
        // QByteArray, distinct from one that was unset.
        start.values.try_emplace(name,
            qEnvironmentVariableIsSet(key.constData())
                ? std::optional<QByteArray>(qgetenv(key.constData()))
                : std::nullopt);
    }
}

void forget_start_values()
{
    StartValues& start = start_values();
    const std::lock_guard lock(start.mutex);
    start.values.clear();
}

bool start_values_changed()
{
    StartValues& start = start_values();
    const std::lock_guard lock(start.mutex);
    for (const auto& [name, value] : start.values) {
        const QByteArray key = name.toLocal8Bit();
        const bool set = qEnvironmentVariableIsSet(key.constData());
        // *value is read only when the variable is set now and the first test has shown that it
        // was set at the start too.
        if (set != value.has_value() || (set && qgetenv(key.constData()) != *value))
            return true;
    }
    return false;
}

QProcessEnvironment child_environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    StartValues& start = start_values();
    const std::lock_guard lock(start.mutex);
    for (const auto& [name, value] : start.values) {
        if (value)
            environment.insert(name, QString::fromLocal8Bit(*value));
        else
            environment.remove(name);
    }
    return environment;
}

QString find_program(const QString& name, const QStringList& more_folders)
{
    const QString path = child_environment().value(QStringLiteral("PATH"));
    QStringList folders;
    for (const QString& folder : path.split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders.append(folder);
    // Given an empty list, findExecutable would search the process's own PATH, the very one to be
    // avoided. Both searches are therefore skipped when they have no folders.
    QString found = folders.isEmpty() ? QString() : QStandardPaths::findExecutable(name, folders);
    if (found.isEmpty() && !more_folders.isEmpty())
        found = QStandardPaths::findExecutable(name, more_folders);
    return found;
}

bool open_with_desktop(const QUrl& url)
{
    // A local file is passed as a plain path, any other address in its encoded form.
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    const struct {
        const char* program;
        QStringList arguments;
    } openers[] = { { "xdg-open", { target } }, { "gio", { QStringLiteral("open"), target } } };
    for (const auto& opener : openers) {
        const QString program = find_program(QString::fromLatin1(opener.program));
        if (program.isEmpty())
            continue;
        QProcess process;
        process.setProgram(program);
        process.setArguments(opener.arguments);
        process.setProcessEnvironment(child_environment());
        process.setStandardInputFile(QProcess::nullDevice());
        // True means that the opener was started, not that it could open the target. If it did not
        // start, the next one is tried.
        if (process.startDetached())
            return true;
    }
    return false;
}

void open_urls_with_desktop(QObject* owner)
{
    // The owner deletes the opener as its child, and the destructor then removes the handlers.
    auto* opener = new DesktopOpener(owner);
    // The slot is looked up by the name "open" at run time, so renaming it would still compile but
    // break the handler.
    for (const QString& scheme : kOpenedSchemes)
        QDesktopServices::setUrlHandler(scheme, opener, "open");
}

} // namespace erp::infrastructure::platform

#include "child_environment.moc"
