/*
 * Applies numbered SQL files to a PostgreSQL database and records each with its checksum in a
 * version table. Nothing read from the folder or the database is kept between calls. pending() and
 * upgrade_to_head() both rely on verified_pending(), so they choose files by the same rule. In
 * upgrade_to_head() the order counts: take the lock, create the version table, read it, then apply
 * file by file. Transaction objects are kept short-lived because a pqxx connection allows one at a
 * time.
 */
#include "infrastructure/database/migration_runner.h"

#include "core/date_time.h"
#include "infrastructure/database/connection_factory.h"
#include "infrastructure/database/database_url.h"
#include "infrastructure/database/migration_error.h"
#include "infrastructure/database/naming_convention.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <algorithm>
#include <map>
#include <pqxx/pqxx>

namespace erp::infrastructure::database {

namespace {

// Allows at most 63 characters, the length PostgreSQL keeps of a name. The version table's name is
// concatenated into SQL, so the constructor refuses anything else before a statement is built.
bool is_plain_identifier(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return pattern.match(name).hasMatch();
}

QByteArray read_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw MigrationError(QStringLiteral("Geçiş dosyası okunamadı: %1").arg(path));
    }
    return file.readAll();
}

QString checksum_of(const QByteArray& content)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}

// Does not double quotation marks inside the name, so the caller must pass one without them; the
// version table's name has passed is_plain_identifier().
std::string quoted(const QString& identifier)
{
    return "\"" + identifier.toStdString() + "\"";
}

// Session-level advisory lock held for the life of the guard on its own connection.
class AdvisoryLock {
public:
    // Waits until another session holding the key lets go. The temporary nontransaction ends with
    // the statement and leaves the connection free, while the lock belongs to the session and
    // outlasts the commits and rollbacks that follow.
    AdvisoryLock(pqxx::connection& connection, long long key)
        : connection_(connection)
        , key_(key)
    {
        pqxx::nontransaction(connection_).exec_params("SELECT pg_advisory_lock($1)", key_);
    }
    ~AdvisoryLock()
    {
        // An exception must not leave a destructor, least of all while the error of a failed file
        // is unwinding.
        try {
            pqxx::nontransaction(connection_).exec_params("SELECT pg_advisory_unlock($1)", key_);
        } catch (...) {
            // Closing the connection releases it as well.
        }
    }
    AdvisoryLock(const AdvisoryLock&) = delete;
    AdvisoryLock& operator=(const AdvisoryLock&) = delete;

private:
    pqxx::connection& connection_;
    long long key_;
};

// Gives an empty map when the version table does not exist yet: to_regclass() returns NULL for an
// unknown table where a plain SELECT would fail. So pending() and applied() work before the first
// run without creating anything.
std::map<QString, AppliedMigration> read_applied(pqxx::connection& connection, const QString& table)
{
    pqxx::nontransaction work(connection);
    const auto exists = work.exec_params1("SELECT to_regclass($1) IS NOT NULL", quoted(table));
    std::map<QString, AppliedMigration> applied;
    if (!exists[0].as<bool>()) {
        return applied;
    }
    const auto rows
        = work.exec("SELECT name, checksum, applied_at FROM " + quoted(table) + " ORDER BY name");
    for (const auto& row : rows) {
        AppliedMigration entry { QString::fromStdString(row[0].as<std::string>()),
            QString::fromStdString(row[1].as<std::string>()),
            core::DateTime::parse_iso(QString::fromStdString(row[2].as<std::string>())).to_iso() };
        applied.emplace(entry.name, entry);
    }
    return applied;
}

// The files not yet applied; throws when an applied file changed or is gone.
std::vector<MigrationFile> verified_pending(
    const std::vector<MigrationFile>& files, const std::map<QString, AppliedMigration>& applied)
{
    // Holds pointers into `files`, which must stay unchanged while the map is in use.
    std::map<QString, const MigrationFile*> by_name;
    for (const MigrationFile& file : files) {
        by_name.emplace(file.name, &file);
    }
    // The recorded rows are checked before anything is returned, so one mismatch stops a run
    // before its first file. A renamed file counts as missing under its old name.
    for (const auto& [name, entry] : applied) {
        const auto found = by_name.find(name);
        if (found == by_name.end()) {
            throw MigrationError(
                QStringLiteral("Uygulanmış geçiş dosyası bulunamadı: %1").arg(name));
        }
        if (found->second->checksum != entry.checksum) {
            throw MigrationError(
                QStringLiteral("Uygulanmış geçiş dosyası sonradan değiştirilmiş: %1").arg(name));
        }
    }
    // Membership decides, not position: with 0001 and 0003 recorded, a 0002 added later is still
    // returned. The order of `files` is kept.
    std::vector<MigrationFile> pending;
    std::copy_if(files.begin(), files.end(), std::back_inserter(pending),
        [&](const MigrationFile& file) { return applied.find(file.name) == applied.end(); });
    return pending;
}

} // namespace

MigrationConfig MigrationConfig::load(const QString& config_path)
{
    const QFileInfo info(config_path);
    // QSettings reports no error for a file that does not exist; without this check the defaults
    // would quietly apply.
    if (!info.isFile()) {
        throw MigrationError(
            QStringLiteral("Geçiş yapılandırma dosyası bulunamadı: %1").arg(config_path));
    }
    QSettings ini(info.absoluteFilePath(), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        throw MigrationError(
            QStringLiteral("Geçiş yapılandırma dosyası okunamadı: %1").arg(config_path));
    }
    MigrationConfig config;
    const QString folder
        = ini.value(QStringLiteral("migrations/folder"), config.folder).toString().trimmed();
    config.folder = QDir::cleanPath(info.absoluteDir().absoluteFilePath(folder));
    config.version_table
        = ini.value(QStringLiteral("migrations/version_table"), config.version_table)
              .toString()
              .trimmed();
    return config;
}

MigrationRunner::MigrationRunner(MigrationConfig config, QString database_url)
    : config_(std::move(config))
    , database_url_(std::move(database_url))
{
    // Reads config_ because the parameter has already been moved from.
    if (!is_plain_identifier(config_.version_table)) {
        throw MigrationError(
            QStringLiteral("Geçiş sürüm tablosunun adı geçersiz: %1").arg(config_.version_table));
    }
}

MigrationRunner::MigrationRunner(const QString& config_path, QString database_url)
    : MigrationRunner(MigrationConfig::load(config_path), std::move(database_url))
{
}

std::vector<MigrationFile> MigrationRunner::files() const
{
    const QDir folder(config_.folder);
    if (!folder.exists()) {
        throw MigrationError(QStringLiteral("Geçiş klasörü bulunamadı: %1").arg(config_.folder));
    }
    // Takes 0001_init.sql but skips 1_init.sql and 0001_.sql without an error. With four digits,
    // text order is number order: 0009 comes before 0010.
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}_.+\\.sql$"));
    QStringList names = folder.entryList({ QStringLiteral("*.sql") }, QDir::Files);
    std::sort(names.begin(), names.end());
    std::vector<MigrationFile> files;
    for (const QString& name : names) {
        if (!pattern.match(name).hasMatch()) {
            continue;
        }
        const QString path = folder.filePath(name);
        files.push_back({ name, path, checksum_of(read_file(path)) });
    }
    return files;
}

std::vector<AppliedMigration> MigrationRunner::applied() const
{
    const auto connection = open_connection(database_url_);
    std::vector<AppliedMigration> result;
    for (const auto& [name, entry] : read_applied(*connection, config_.version_table)) {
        result.push_back(entry);
    }
    return result;
}

std::vector<QString> MigrationRunner::pending() const
{
    // No lock is taken here, so a runner at work elsewhere can make the answer out of date.
    const std::vector<MigrationFile> all = files();
    const auto connection = open_connection(database_url_);
    std::vector<QString> names;
    for (const MigrationFile& file :
        verified_pending(all, read_applied(*connection, config_.version_table))) {
        names.push_back(file.name);
    }
    return names;
}

std::vector<QString> MigrationRunner::upgrade_to_head()
{
    // A missing folder or unreadable file is reported before the database is touched.
    const std::vector<MigrationFile> all = files();
    const auto connection = open_connection(database_url_);
    // Declared after `connection`, so it is destroyed first and unlocks while the connection is
    // still open.
    const AdvisoryLock lock(*connection, kLockKey);

    const std::string table = quoted(config_.version_table);
    // Commits on its own, so the table stays even when the first file fails. A checksum is 32
    // SHA-256 bytes, hence 64 hex characters.
    pqxx::nontransaction(*connection)
        .exec("CREATE TABLE IF NOT EXISTS " + table
            + " (name VARCHAR(255) NOT NULL, checksum VARCHAR(64) NOT NULL,"
              " applied_at TIMESTAMP WITH TIME ZONE NOT NULL DEFAULT now(), CONSTRAINT "
            + quoted(QString::fromStdString(convention_name(
                ConstraintKind::PrimaryKey, { config_.version_table.toStdString() })))
            + " PRIMARY KEY (name))");

    std::vector<QString> applied_now;
    for (const MigrationFile& file :
        verified_pending(all, read_applied(*connection, config_.version_table))) {
        // The recorded checksum is that of the very bytes applied, read once under the lock.
        const QByteArray sql = read_file(file.path);
        try {
            // The file's statements and its row commit together or not at all, so the next run
            // starts again at the file that failed.
            pqxx::work work(*connection);
            work.exec(sql.toStdString());
            work.exec_params("INSERT INTO " + table + " (name, checksum) VALUES ($1, $2)",
                file.name.toStdString(), checksum_of(sql).toStdString());
            work.commit();
        } catch (const std::exception& error) {
            // The two-argument arg() fills both places in one pass, so a "%1" inside the server's
            // message stays plain text.
            throw MigrationError(
                QStringLiteral("Geçiş dosyası uygulanamadı (%1): %2")
                    .arg(file.name,
                        redact_url(QString::fromUtf8(error.what()).trimmed(), database_url_)));
        }
        applied_now.push_back(file.name);
    }
    return applied_now;
}

} // namespace erp::infrastructure::database
