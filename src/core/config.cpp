/*
 * Builds the Settings record from a .env file and the process environment. Both sources go into
 * one map under lower-cased names, the file first so that the environment overwrites it. Known
 * names are then taken from the map, and those that are not plain text pass through a parser that
 * throws ValidationError on a bad value. A name found in neither source leaves the field's default
 * in place. get_settings runs this once and shares the result across the process.
 */
#include "core/config.h"

#include "core/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <mutex>

namespace erp::core {

bool Settings::is_production() const
{
    return app_env.compare(QStringLiteral("production"), Qt::CaseInsensitive) == 0;
}

namespace {

QString unquote(QString value)
{
    value = value.trimmed();
    // A quoted value ends at its closing quote; whatever follows (a comment) is dropped.
    if (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''))) {
        // The search starts at 1 to pass over the opening quote. For "a # b" in quotes followed by
        // a comment, the inner " #" survives. Without a closing quote the text falls through to
        // the unquoted rule and keeps its opening quote.
        const qsizetype close = value.indexOf(value.front(), 1);
        if (close > 0) {
            return value.mid(1, close - 1);
        }
    }
    // An unquoted value ends at an inline comment introduced by " #".
    const qsizetype comment = value.indexOf(QStringLiteral(" #"));
    // The space is part of the marker, so a value like abc#1 stays whole.
    return comment >= 0 ? value.left(comment).trimmed() : value;
}

// A blank value is in neither list, so a setting that is present but empty throws instead of
// counting as false.
bool parse_bool(const QString& field, const QString& raw)
{
    const QString value = raw.trimmed().toLower();
    static const QStringList truthy { "true", "1", "yes", "on", "t", "y" };
    static const QStringList falsy { "false", "0", "no", "off", "f", "n" };
    if (truthy.contains(value)) {
        return true;
    }
    if (falsy.contains(value)) {
        return false;
    }
    throw ValidationError(
        QStringLiteral("Ayar %1 geçerli bir evet/hayır değeri değil: \"%2\".").arg(field, raw));
}

double parse_timeout(const QString& raw)
{
    bool ok = false;
    const double value = raw.trimmed().toDouble(&ok);
    if (!ok) {
        throw ValidationError(
            QStringLiteral("Ayar api_timeout_seconds bir sayı olmalıdır: \"%1\".").arg(raw));
    }
    if (!(value >= 1.0 && value <= 60.0)) {
        throw ValidationError(
            QStringLiteral("Ayar api_timeout_seconds 1 ile 60 arasında olmalıdır: \"%1\".")
                .arg(raw));
    }
    return value;
}

int parse_answer_limit(const QString& raw)
{
    bool ok = false;
    // toInt also reports failure for "32.5" and for numbers beyond int, so those end in the same
    // error.
    const int value = raw.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 1024) {
        throw ValidationError(QStringLiteral("Ayar api_max_answer_mb 1 ile 1024 arasında "
                                             "bir tam sayı olmalıdır: \"%1\".")
                                  .arg(raw));
    }
    return value;
}

// Blank: none. Otherwise a readable regular file, returned as an absolute path.
QString parse_ca_file(const QString& raw, const QString& dotenv_path)
{
    const QString value = raw.trimmed();
    if (value.isEmpty()) {
        return {};
    }
    // An absolute value ignores the folder; a relative one is resolved against the folder of the
    // .env file, not the working directory.
    const QFileInfo file(QFileInfo(dotenv_path).absoluteDir(), value);
    if (!file.isFile() || !file.isReadable()) {
        throw ValidationError(
            QStringLiteral("Ayar api_ca_file okunabilir bir dosya olmalıdır: \"%1\".").arg(raw));
    }
    return file.absoluteFilePath();
}

} // namespace

std::map<QString, QString> parse_dotenv(const QString& content)
{
    std::map<QString, QString> result;
    // Editors on Windows may start the file with a byte-order mark; it is not part of a key.
    const bool bom = content.startsWith(QChar(0xFEFF));
    // Splitting at the line feed leaves a carriage return on Windows lines, which the trimming
    // below removes.
    const QStringList lines = (bom ? content.mid(1) : content).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QStringLiteral("export "))) {
            line = line.mid(7).trimmed();
        }
        // The first '=' separates, so a value may itself contain '=' (a URL query, for instance).
        // Lines without '=' or with nothing before it are skipped without an error.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            continue;
        }
        // A key given twice keeps its last value.
        result[line.left(eq).trimmed()] = unquote(line.mid(eq + 1));
    }
    return result;
}

Settings load_settings(const std::map<QString, QString>& environment, const QString& dotenv_path)
{
    // Lower-cased name -> value; the environment overwrites what .env gave.
    std::map<QString, QString> values;
    QFile file(dotenv_path);
    // A file that cannot be opened, for whatever reason, counts as no file.
    if (file.open(QIODevice::ReadOnly)) {
        for (const auto& [key, value] : parse_dotenv(QString::fromUtf8(file.readAll()))) {
            values[key.toLower()] = value;
        }
    }
    // This loop must follow the file's. An environment variable that is set but empty still
    // replaces the file's value. If two names differ only in case, the one later in map order
    // wins, so app_env beats APP_ENV.
    for (const auto& [key, value] : environment) {
        values[key.toLower()] = value;
    }

    // Names passed here must be lower case, as the map's keys are. A missing name gives nullopt,
    // while an empty value is returned as such and replaces a text default.
    const auto take = [&](const char* name) -> std::optional<QString> {
        const auto it = values.find(QString::fromLatin1(name));
        return it == values.end() ? std::nullopt : std::optional<QString>(it->second);
    };

    Settings settings;
    if (auto v = take("app_name")) {
        settings.app_name = *v;
    }
    if (auto v = take("app_env")) {
        settings.app_env = *v;
    }
    if (auto v = take("database_url")) {
        settings.database_url = *v;
    }
    if (auto v = take("sql_echo")) {
        settings.sql_echo = parse_bool(QStringLiteral("sql_echo"), *v);
    }
    if (auto v = take("log_level")) {
        settings.log_level = *v;
    }
    if (auto v = take("api_url")) {
        settings.api_url = *v;
    }
    if (auto v = take("api_timeout_seconds")) {
        settings.api_timeout_seconds = parse_timeout(*v);
    }
    if (auto v = take("api_max_answer_mb")) {
        settings.api_max_answer_mb = parse_answer_limit(*v);
    }
    if (auto v = take("api_ca_file")) {
        settings.api_ca_file = parse_ca_file(*v, dotenv_path);
    }
    if (auto v = take("central_api_enabled")) {
        settings.central_api_enabled = parse_bool(QStringLiteral("central_api_enabled"), *v);
    }
    return settings;
}

const Settings& get_settings()
{
    static std::once_flag once;
    static std::optional<Settings> settings;
    // If loading throws, call_once leaves the flag unset, so the exception reaches the caller and
    // the next call tries again.
    std::call_once(once, [] {
        std::map<QString, QString> environment;
        const QProcessEnvironment process = QProcessEnvironment::systemEnvironment();
        for (const QString& key : process.keys()) {
            environment[key] = process.value(key);
        }
        // The relative path makes the working directory at the time of the first call decide which
        // .env is read.
        settings = load_settings(environment, QStringLiteral(".env"));
    });
    return *settings;
}

} // namespace erp::core
