/*
 * Runs MigrationRunner against throwaway PostgreSQL databases and checks which SQL files it
 * applies, in what order, and what it records about them. A test makes an empty TestDatabase,
 * fills a MigrationFolder with small SQL files or uses the project's own folder, and builds a
 * runner from the two. It then compares the names returned by upgrade_to_head(), pending() and
 * applied() with the tables really present, which tables_of() reads over a connection of its own.
 * The file name ties these views together, and the checksum tells whether an applied file still
 * has its old content.
 */
#include "infrastructure/database/migration_error.h"
#include "infrastructure/database/migration_runner.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <pqxx/pqxx>
#include <thread>

namespace {

using erp::infrastructure::database::MigrationConfig;
using erp::infrastructure::database::MigrationError;
using erp::infrastructure::database::MigrationRunner;
using erp::testing::Schema;
using erp::testing::TestDatabase;

std::vector<QString> names_of(
    const std::vector<erp::infrastructure::database::AppliedMigration>& rows)
{
    std::vector<QString> names;
    for (const auto& row : rows) {
        names.push_back(row.name);
    }
    return names;
}

// Tables of schema public and what each one's row count is.
std::map<std::string, long long> tables_of(const QString& url)
{
    pqxx::connection connection(url.toStdString());
    // A separate connection sees committed data alone, so a table left in an unfinished migration
    // transaction would not show up here.
    pqxx::nontransaction work(connection);
    std::map<std::string, long long> tables;
    for (const auto& row : work.exec(
             "SELECT table_name FROM information_schema.tables WHERE table_schema = 'public'")) {
        const auto name = row[0].as<std::string>();
        // A table name cannot be a bound parameter, so it is quoted as an identifier before it
        // goes into the statement.
        tables[name]
            = work.exec1("SELECT count(*) FROM " + work.quote_name(name))[0].as<long long>();
    }
    return tables;
}

// A migrations folder of its own under the temporary folder.
class MigrationFolder {
public:
    // EXPECT and not ASSERT, because the fatal assertions return from the function and cannot be
    // used in a constructor.
    MigrationFolder() { EXPECT_TRUE(dir_.isValid()); }

    void write(const QString& name, const QByteArray& sql) const
    {
        QFile file(dir_.filePath(name));
        // Truncate lets a second write() under the same name replace the content, which the tests
        // use to change or repair a file. The file is closed when it leaves scope, so the content
        // is on disk once write() returns.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(sql);
    }
    void remove(const QString& name) const { QFile::remove(dir_.filePath(name)); }

    MigrationRunner runner(const QString& url) const
    {
        MigrationConfig config;
        config.folder = dir_.path();
        // The runner gets just the path. The folder object must outlive it, since QTemporaryDir
        // deletes the directory when destroyed.
        return MigrationRunner(config, url);
    }

    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

TEST(MigrationRunnerTest, BringsAFreshDatabaseToHeadAndASecondRunChangesNothing)
{
    TestDatabase database(Schema::Empty);
    MigrationRunner runner(QStringLiteral(ERP_SOURCE_DIR "/migrations.ini"), database.url());
    EXPECT_EQ(runner.config().folder, QDir::cleanPath(QStringLiteral(ERP_MIGRATIONS_DIR)));

    std::vector<QString> expected;
    for (const auto& file : runner.files()) {
        expected.push_back(file.name);
    }
    // Guards against a wrong folder: with an empty list the comparisons below would hold without
    // proving anything.
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(runner.pending(), expected);
    EXPECT_TRUE(runner.applied().empty());

    EXPECT_EQ(runner.upgrade_to_head(), expected);
    const auto applied = runner.applied();
    EXPECT_EQ(names_of(applied), expected);
    for (std::size_t i = 0; i < applied.size(); ++i) {
        EXPECT_EQ(applied[i].checksum, runner.files()[i].checksum);
        EXPECT_EQ(applied[i].checksum.size(), 64);
        EXPECT_TRUE(applied[i].applied_at.endsWith(QLatin1String("+00:00")));
    }
    EXPECT_TRUE(runner.pending().empty());

    // Taken after the first run, so the comparison after the second one catches a new table as
    // well as an extra row in an existing table.
    const auto tables = tables_of(database.url());
    EXPECT_EQ(runner.upgrade_to_head(), std::vector<QString> {});
    EXPECT_EQ(tables_of(database.url()), tables);
    // An unchanged time shows that the row was kept and not written again.
    EXPECT_EQ(runner.applied()[0].applied_at, applied[0].applied_at);
}

TEST(MigrationRunnerTest, AFailingFileLeavesTheVersionTableAndSchemaAsTheyWere)
{
    TestDatabase database(Schema::Empty);
    MigrationFolder folder;
    folder.write("0001_first.sql", "CREATE TABLE first_table (id integer PRIMARY KEY);");
    // The CREATE TABLE succeeds before the exception is raised, so the absence of second_table
    // later proves a rollback of the whole file.
    folder.write("0002_broken.sql",
        "CREATE TABLE second_table (id integer);\n"
        "DO $$ BEGIN RAISE EXCEPTION 'kaputt'; END $$;\n");
    folder.write("0003_later.sql", "CREATE TABLE third_table (id integer);");
    auto runner = folder.runner(database.url());

    try {
        runner.upgrade_to_head();
        FAIL() << "a failing file was applied";
    } catch (const MigrationError& error) {
        EXPECT_TRUE(error.message().contains("0002_broken.sql")) << error.what();
        EXPECT_TRUE(error.message().contains("kaputt")) << error.what();
        // A connection URL can carry a password, so it must not reach the error text.
        EXPECT_FALSE(error.message().contains(database.url()));
    }
    EXPECT_EQ(names_of(runner.applied()), std::vector<QString> { "0001_first.sql" });
    const auto tables = tables_of(database.url());
    EXPECT_TRUE(tables.count("first_table"));
    EXPECT_FALSE(tables.count("second_table"));
    EXPECT_FALSE(tables.count("third_table"));

    // New content under the same name is accepted here, because the failed run recorded nothing
    // for this file. The first file is not applied again.
    folder.write("0002_broken.sql", "CREATE TABLE second_table (id integer);");
    EXPECT_EQ(
        runner.upgrade_to_head(), (std::vector<QString> { "0002_broken.sql", "0003_later.sql" }));
}

TEST(MigrationRunnerTest, AnAppliedFileThatChangedOrVanishedIsAnError)
{
    struct Case {
        const char* name;
        std::function<void(const MigrationFolder&)> tamper;
        const char* expected;
    };
    const std::vector<Case> cases {
        { "changed",
            [](const MigrationFolder& folder) {
                folder.write("0001_first.sql", "CREATE TABLE first_table (id bigint);");
            },
            "değiştirilmiş: 0001_first.sql" },
        { "removed", [](const MigrationFolder& folder) { folder.remove("0001_first.sql"); },
            "bulunamadı: 0001_first.sql" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase database(Schema::Empty);
        MigrationFolder folder;
        folder.write("0001_first.sql", "CREATE TABLE first_table (id integer);");
        auto runner = folder.runner(database.url());
        runner.upgrade_to_head();

        c.tamper(folder);
        // A valid new file waits behind the damaged one. The check of applied files must come
        // first, or second_table would be created before the error.
        folder.write("0002_second.sql", "CREATE TABLE second_table (id integer);");
        for (const auto& call : std::vector<std::function<void()>> {
                 [&] { runner.upgrade_to_head(); }, [&] { runner.pending(); } }) {
            try {
                call();
                // Non-fatal, so the other call and the other case still run.
                ADD_FAILURE() << "no error";
            } catch (const MigrationError& error) {
                EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.expected)))
                    << error.what();
            }
        }
        EXPECT_FALSE(tables_of(database.url()).count("second_table"));
    }
}

TEST(MigrationRunnerTest, TwoRunnersAtOnceTakeTurns)
{
    TestDatabase database(Schema::Empty);
    MigrationFolder folder;
    // Slow enough that both runners are inside upgrade_to_head() together.
    folder.write("0001_slow.sql", "CREATE TABLE slow_table (id integer);\nSELECT pg_sleep(0.5);\n");
    folder.write("0002_next.sql", "CREATE TABLE next_table (id integer);");

    std::vector<QString> applied[2];
    std::string errors[2];
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value because the loop variable moves on while the thread runs.
        // The threads write to different array elements, so they need no lock.
        threads.emplace_back([&, i] {
            try {
                applied[i] = folder.runner(database.url()).upgrade_to_head();
            } catch (const std::exception& error) {
                errors[i] = error.what();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    // One runner applied both files; the other found nothing left to do.
    std::vector<QString> all = applied[0];
    // Joined, the two results must give two names: a file applied by both runners would appear
    // twice.
    all.insert(all.end(), applied[1].begin(), applied[1].end());
    EXPECT_EQ(all, (std::vector<QString> { "0001_slow.sql", "0002_next.sql" }));
    EXPECT_EQ(names_of(folder.runner(database.url()).applied()),
        (std::vector<QString> { "0001_slow.sql", "0002_next.sql" }));
}

TEST(MigrationRunnerTest, ConfigurationFileAndFileNames)
{
    MigrationFolder folder;
    QDir(folder.path()).mkdir("sql");
    folder.write("runner.ini", "[migrations]\nfolder = sql\nversion_table = applied_files\n");
    const auto config = MigrationConfig::load(QDir(folder.path()).filePath("runner.ini"));
    // The relative folder "sql" is resolved against the folder of the ini file, not the working
    // directory.
    EXPECT_EQ(config.folder, QDir(folder.path()).filePath("sql"));
    EXPECT_EQ(config.version_table, "applied_files");

    // Only NNNN_*.sql files count, in name order.
    for (const char* name :
        { "0010_b.sql", "0002_a.sql", "notes.sql", "12_short.sql", "0003_c.txt" }) {
        // Written out of name order on purpose. Left out are notes.sql without digits,
        // 12_short.sql with two digits and 0003_c.txt with another extension.
        folder.write(QStringLiteral("sql/") + name, "SELECT 1;");
    }
    // Nothing is expected to answer at this URL, so building a runner and listing its files must
    // work without a connection.
    MigrationRunner runner(config, QStringLiteral("postgresql://unused@127.0.0.1:1/none"));
    std::vector<QString> names;
    for (const auto& file : runner.files()) {
        names.push_back(file.name);
    }
    EXPECT_EQ(names, (std::vector<QString> { "0002_a.sql", "0010_b.sql" }));

    EXPECT_THROW(
        MigrationConfig::load(QDir(folder.path()).filePath("missing.ini")), MigrationError);
    MigrationConfig bad = config;
    bad.version_table = QStringLiteral("x; DROP TABLE users");
    // The table name is checked on construction, before a database is needed, as the empty URL
    // shows.
    EXPECT_THROW(MigrationRunner(bad, QString()), MigrationError);
}

} // namespace
