/*
 * Creates throwaway PostgreSQL databases for tests and clones them from a migrated template when a
 * schema is wanted. migrated_template finds or builds that template, with a mutex between threads
 * and an advisory lock between processes, and TestDatabase names it in CREATE DATABASE. Databases
 * are created, renamed and dropped through pqxx::nontransaction, because PostgreSQL refuses CREATE
 * and DROP DATABASE inside a transaction block, and over a connection to the postgres database,
 * because a session cannot drop or rename the database it is in.
 */
#include "support/test_database.h"

#include "infrastructure/database/database.h"
#include "infrastructure/database/migration_runner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUuid>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <pqxx/pqxx>
#include <thread>
#include <vector>

namespace erp::testing {

QString server_url()
{
    const char* url = std::getenv("ERP_TEST_DATABASE_URL");
    if (url == nullptr || *url == '\0') {
        // ADD_FAILURE marks the test as failed but does not leave the caller, which carries on
        // with the null string returned below.
        ADD_FAILURE() << "ERP_TEST_DATABASE_URL is not set; run the tests through scripts/test";
        return {};
    }
    return QString::fromUtf8(url);
}

QString url_with_database(const QString& url, const QString& database)
{
    QUrl parsed(url);
    // The path of a URL with a host must start with a slash; replacing it leaves user, port and
    // query as they were.
    parsed.setPath(QLatin1Char('/') + database);
    return parsed.toString();
}

void execute_sql(const QString& url, const QString& sql)
{
    pqxx::connection connection(url.toStdString());
    pqxx::nontransaction work(connection);
    work.exec(sql.toStdString());
}

namespace {

// Advisory locks exclude each other by number alone, so programs sharing a server must use the
// same key.
constexpr long long kTemplateLockKey = 0x6572705f74706cLL;

std::string server_database_url()
{
    return url_with_database(server_url(), "postgres").toStdString();
}

// CREATE DATABASE, ALTER DATABASE ... RENAME and DROP DATABASE refuse while another backend is
// still connected to the database concerned; a backend that just disconnected may linger a
// moment.
void run_with_retry(pqxx::connection& connection, const std::string& sql)
{
    for (int attempt = 0;; ++attempt) {
        try {
            pqxx::nontransaction(connection).exec(sql);
            return;
        } catch (const pqxx::sql_error& error) {
            // 55006 is PostgreSQL's "object in use"; another error is rethrown at once. Attempts 0
            // to 99 each sleep 50 ms and attempt 100 rethrows, so the wait adds up to about 5
            // seconds.
            if (error.sqlstate() != "55006" || attempt >= 100) {
                throw;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

QString migrations_checksum(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QDir dir(folder);
    // Sorting by name keeps the checksum independent of the order in which the file system lists
    // the files.
    for (const QString& name :
        dir.entryList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("cannot read " + name.toStdString());
        }
        hash.addData(name.toUtf8());
        // The zero byte marks where the name ends; without it, name "a" with content "bc" would
        // hash like name "ab" with content "c".
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(file.readAll());
        hash.addData(QByteArrayView("\0", 1));
    }
    // 16 digits keep the longest name built from this at 13 + 16 + 9 = 38 characters, below
    // PostgreSQL's usual 63-byte limit, past which names are cut.
    return QString::fromLatin1(hash.result().toHex().left(16));
}

bool database_exists(pqxx::connection& connection, const std::string& name)
{
    pqxx::nontransaction work(connection);
    return !work.exec_params("SELECT 1 FROM pg_database WHERE datname = $1", name).empty();
}

// Serialises template builds of parallel test programs. The unlock never throws, so a failing
// build reports its own error; a lost connection has released the lock anyway.
class TemplateLock {
public:
    explicit TemplateLock(pqxx::connection& connection)
        : connection_(connection)
    {
        // Waits until another holder lets go. The lock belongs to the session and not to this
        // short transaction, so the unlock must use the same connection, which has to outlive this
        // object.
        pqxx::nontransaction(connection_)
            .exec_params("SELECT pg_advisory_lock($1)", kTemplateLockKey);
    }
    ~TemplateLock()
    {
        try {
            pqxx::nontransaction(connection_)
                .exec_params("SELECT pg_advisory_unlock($1)", kTemplateLockKey);
        } catch (const std::exception&) {
        }
    }
    TemplateLock(const TemplateLock&) = delete;
    TemplateLock& operator=(const TemplateLock&) = delete;

private:
    pqxx::connection& connection_;
};

QString build_template()
{
    const QString folder = QStringLiteral(ERP_MIGRATIONS_DIR);
    const std::string name = "erp_template_" + migrations_checksum(folder).toStdString();
    const std::string building = name + "_building";

    pqxx::connection connection(server_database_url());
    const TemplateLock lock(connection);
    // Checked under the lock, so a program that waited for another one's build finds the finished
    // template here.
    if (database_exists(connection, name)) {
        return QString::fromStdString(name);
    }
    // Clears what a run that died midway may have left under this name.
    run_with_retry(connection, "DROP DATABASE IF EXISTS " + building);
    run_with_retry(connection, "CREATE DATABASE " + building);
    infrastructure::database::MigrationConfig config;
    config.folder = folder;
    infrastructure::database::MigrationRunner(
        config, url_with_database(server_url(), QString::fromStdString(building)))
        .upgrade_to_head();
    // Renaming last means the final name appears after the migrations have succeeded; a failed
    // build leaves just the "_building" database, which the next attempt drops.
    run_with_retry(connection, "ALTER DATABASE " + building + " RENAME TO " + name);

    // Templates of earlier migration files are of no further use. The names are read first:
    // a connection runs one transaction at a time.
    const pqxx::result rows = pqxx::nontransaction(connection)
                                  .exec_params("SELECT datname FROM pg_database WHERE datname LIKE "
                                               "'erp\\_template\\_%' AND datname <> $1",
                                      name);
    // The pattern also matches "_building" leftovers of other checksums, so those are dropped too.
    std::vector<std::string> stale;
    for (const auto& row : rows) {
        stale.push_back(row[0].as<std::string>());
    }
    for (const std::string& old : stale) {
        try {
            // No retry here: a template still in use is skipped at once instead of holding up the
            // tests.
            pqxx::nontransaction(connection)
                .exec("DROP DATABASE IF EXISTS " + connection.quote_name(old));
        } catch (const std::exception&) {
            // Still in use by another run: it goes with the test cluster.
        }
    }
    return QString::fromStdString(name);
}

} // namespace

QString migrated_template()
{
    static std::mutex mutex;
    static QString name;
    std::lock_guard lock(mutex);
    // The name is stored after a successful build, so when build_template throws, the next call
    // tries again.
    if (name.isEmpty()) {
        name = build_template();
    }
    return name;
}

// name_ is declared before url_, which is built from it. Id128 prints the UUID as bare hex digits,
// so the name needs no quoting in SQL.
TestDatabase::TestDatabase(Schema schema)
    : name_(QStringLiteral("erp_test_") + QUuid::createUuid().toString(QUuid::Id128).left(16))
    , url_(url_with_database(server_url(), name_))
{
    std::string sql = "CREATE DATABASE " + name_.toStdString();
    if (schema == Schema::Migrated) {
        sql += " TEMPLATE " + migrated_template().toStdString();
    }
    pqxx::connection connection(server_database_url());
    // Cloning fails while another session is connected to the template, hence the retry.
    run_with_retry(connection, sql);
}

TestDatabase::~TestDatabase()
{
    try {
        pqxx::connection connection(server_database_url());
        // FORCE ends sessions still connected, which would otherwise block the drop. A Database
        // made over this one should therefore be gone first.
        pqxx::nontransaction(connection)
            .exec("DROP DATABASE IF EXISTS " + name_.toStdString() + " WITH (FORCE)");
    } catch (const std::exception&) {
        // A database left behind dies with the test cluster.
    }
}

core::Settings TestDatabase::settings(bool sql_echo) const
{
    core::Settings settings;
    settings.database_url = url_;
    settings.sql_echo = sql_echo;
    return settings;
}

std::unique_ptr<infrastructure::database::Database> make_database(
    const TestDatabase& database, bool sql_echo)
{
    return std::make_unique<infrastructure::database::Database>(database.settings(sql_echo));
}

} // namespace erp::testing
