#include "core/exceptions.h"
#include "infrastructure/background_backup.h"
#include "infrastructure/backup_manager.h"
#include "infrastructure/platform/compose_runner.h"
#include "infrastructure/platform/dump_tools.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <pqxx/pqxx>
#include <utility>
#include <vector>

namespace {

using erp::core::BusinessRuleError;
using erp::infrastructure::BackgroundBackup;
using erp::infrastructure::BackupManagerHooks;
using erp::infrastructure::DatabaseBackupManager;
using erp::infrastructure::platform::DumpTools;
using erp::testing::TestDatabase;

using Rows = std::vector<std::pair<int, std::string>>;

const Rows kDumped { { 1, "Çağrı Kaya" }, { 2, "Şule Işık" } };
const Rows kChanged { { 1, "değişti" }, { 3, "sonradan eklendi" } };
// Local time; a winter day, so the 24 hours before it have no clock change.
const QDateTime kNow(QDate(2025, 1, 31), QTime(8, 45, 2));
const QString kDockerText
    = QStringLiteral("Docker komutu çalıştırılamadı. Docker Desktop'ın açık olduğundan emin olun.");
const QString kIncompleteText = QStringLiteral(
    "Seçilen dosya eksiksiz bir veritabanı yedeği değil; veritabanı değiştirilmedi.");

// The smallest file that reads as a whole plain-SQL dump around `body`.
QByteArray framed_dump(const QByteArray& body)
{
    return "--\n-- PostgreSQL database dump\n--\n\n" + body
        + "\n--\n-- PostgreSQL database dump complete\n--\n\n";
}

QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write_file(const QString& path, const QByteArray& content,
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate)
{
    QFile file(path);
    ASSERT_TRUE(file.open(mode)) << path.toStdString();
    file.write(content);
}

void set_modified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Every file in `folder`, hidden ones included.
QStringList files_in(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

template <typename Action> QString business_error(Action&& action)
{
    try {
        action();
    } catch (const BusinessRuleError& error) {
        return error.message();
    }
    ADD_FAILURE() << "no BusinessRuleError";
    return {};
}

// PATH set to `first` alone, or `first` before the rest, while it lives.
class ScopedPath {
public:
    ScopedPath(const QString& first, bool keep_rest)
        : saved_(qgetenv("PATH"))
    {
        QByteArray path = QFile::encodeName(first);
        if (keep_rest) {
            path += QFile::encodeName(QString(QDir::listSeparator())) + saved_;
        }
        qputenv("PATH", path);
    }
    ~ScopedPath() { qputenv("PATH", saved_); }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    QByteArray saved_;
};

class BackupManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database_ = std::make_unique<TestDatabase>(); }
    static void TearDownTestSuite() { database_.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        execute("DROP TABLE IF EXISTS notes;"
                "CREATE TABLE notes (id integer PRIMARY KEY, body text NOT NULL)");
        write_rows(kDumped);
    }

    static void execute(const std::string& sql)
    {
        pqxx::connection connection(database_->url().toStdString());
        pqxx::work work(connection);
        work.exec(sql);
        work.commit();
    }

    static void write_rows(const Rows& rows)
    {
        pqxx::connection connection(database_->url().toStdString());
        pqxx::work work(connection);
        work.exec("DELETE FROM notes");
        for (const auto& [id, body] : rows) {
            work.exec_params("INSERT INTO notes (id, body) VALUES ($1, $2)", id, body);
        }
        work.commit();
    }

    static Rows read_rows()
    {
        pqxx::connection connection(database_->url().toStdString());
        pqxx::work work(connection);
        Rows rows;
        for (const auto& row : work.exec("SELECT id, body FROM notes ORDER BY id")) {
            rows.emplace_back(row[0].as<int>(), row[1].as<std::string>());
        }
        return rows;
    }

    // The host tools against the suite's database (or `url`), with the clock at kNow; looked
    // for after the PATH in `tool_folders` when given.
    DatabaseBackupManager host_manager(
        const QString& url = {}, std::optional<QStringList> tool_folders = std::nullopt) const
    {
        BackupManagerHooks hooks;
        hooks.now = [] { return kNow; };
        hooks.database_url = [url = url.isEmpty() ? database_->url() : url] { return url; };
        hooks.tool_folders = std::move(tool_folders);
        return DatabaseBackupManager(root_.path(), QStringLiteral("db"),
            QStringLiteral("velkordin_erp"), QStringLiteral("erp_user"), hooks);
    }

    QString path(const QString& relative) const { return QDir(root_.path()).filePath(relative); }

    void place_compose_file() const
    {
        QFile::remove(path("docker-compose.yml"));
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(ERP_SOURCE_DIR "/docker-compose.yml"), path("docker-compose.yml")));
    }

    QTemporaryDir root_;
    static inline std::unique_ptr<TestDatabase> database_;
};

TEST_F(BackupManagerTest, RoundTripRestoresTheDumpedRows)
{
    const DatabaseBackupManager manager = host_manager();

    const QString dump = manager.create_backup(QStringLiteral("elle/yedek.sql"));
    EXPECT_EQ(dump, path("elle/yedek.sql"));
    const QByteArray text = read_file(dump);
    EXPECT_TRUE(text.contains("DROP TABLE IF EXISTS public.notes;"));
    EXPECT_FALSE(text.contains("OWNER TO"));

    write_rows(kChanged);
    manager.restore_backup(dump);
    EXPECT_EQ(read_rows(), kDumped);
}

TEST_F(BackupManagerTest, FailedDumpKeepsTheEarlierFile)
{
    const DatabaseBackupManager manager
        = host_manager(erp::testing::url_with_database(database_->url(), "erp_no_such_db"));
    for (const std::optional<QByteArray>& earlier :
        { std::optional<QByteArray>(), std::optional<QByteArray>("-- dünkü yedek\n") }) {
        SCOPED_TRACE(earlier ? "earlier file" : "no earlier file");
        QDir(path("out")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(path("out")));
        const QString target = path("out/velkordin_erp_20250131_084502.sql");
        if (earlier) {
            write_file(target, *earlier);
        }

        const QString message = business_error([&] { manager.create_backup(target); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Veritabanı yedeği alınamadı: pg_dump")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("erp_no_such_db")));
        if (earlier) {
            EXPECT_EQ(files_in(path("out")), QStringList { QFileInfo(target).fileName() });
            EXPECT_EQ(read_file(target), *earlier);
        } else {
            EXPECT_TRUE(files_in(path("out")).isEmpty());
        }
    }
}

TEST_F(BackupManagerTest, FailedRestoreChangesNothing)
{
    const DatabaseBackupManager manager = host_manager();
    const QString dump = manager.create_backup(QStringLiteral("yedek.sql"));
    // A complete dump that breaks in the middle: after its drops, before the table is made again.
    QByteArray text = read_file(dump);
    const QByteArray drop = "DROP TABLE IF EXISTS public.notes;\n";
    const qsizetype at = text.indexOf(drop);
    ASSERT_GE(at, 0);
    ASSERT_LT(at, text.indexOf("CREATE TABLE public.notes"));
    text.insert(at + drop.size(), "SELECT erp_no_such_function();\n");
    write_file(dump, text);
    write_rows(kChanged);

    const QString message = business_error([&] { manager.restore_backup(dump); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Veritabanı geri yüklenemedi: ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("erp_no_such_function")));
    EXPECT_EQ(read_rows(), kChanged);
    // The table kept its key too.
    pqxx::connection connection(database_->url().toStdString());
    pqxx::work work(connection);
    EXPECT_EQ(work.exec1("SELECT count(*)::int FROM pg_constraint "
                         "WHERE conrelid = 'notes'::regclass AND contype = 'p'")[0]
                  .as<int>(),
        1);
}

TEST_F(BackupManagerTest, DailyBackupFollowsTheNewestMatchingDump)
{
    struct File {
        QString name;
        int age_hours;
    };
    struct Case {
        const char* what;
        std::vector<File> files;
        bool writes;
    };
    const std::vector<Case> cases {
        { "empty folder", {}, true },
        { "dump 23 hours old", { { "velkordin_erp_20250130_094502.sql", 23 } }, false },
        { "dump exactly 24 hours old", { { "velkordin_erp_20250130_084502.sql", 24 } }, false },
        { "dump 25 hours old", { { "velkordin_erp_20250130_074502.sql", 25 } }, true },
        { "matching file saved by hand", { { "velkordin_erp_elle.sql", 1 } }, false },
        { "only other names are young",
            { { "velkordin_erp_eski.sql", 30 }, { "notlar.sql", 1 },
                { "velkordin_erp_notlar.txt", 1 }, { "yedek_velkordin_erp_1.sql", 1 } },
            true },
        { "the newest dump counts",
            { { "velkordin_erp_eski.sql", 30 }, { "velkordin_erp_yeni.sql", 2 } }, false },
    };
    const DatabaseBackupManager manager = host_manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = path("daily");
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const File& file : c.files) {
            write_file(QDir(folder).filePath(file.name), "-- yedek\n");
            set_modified(QDir(folder).filePath(file.name), kNow.addSecs(-3600 * file.age_hours));
        }

        const std::optional<QString> written = manager.create_daily_backup(folder);
        if (c.writes) {
            ASSERT_TRUE(written.has_value());
            EXPECT_EQ(*written, QDir(folder).filePath("velkordin_erp_20250131_084502.sql"));
            EXPECT_TRUE(read_file(*written).contains("CREATE TABLE public.notes"));
            EXPECT_EQ(files_in(folder).size(), qsizetype(c.files.size() + 1));
        } else {
            EXPECT_FALSE(written.has_value());
            EXPECT_EQ(files_in(folder).size(), qsizetype(c.files.size()));
        }
    }
}

TEST_F(BackupManagerTest, DailyBackupCreatesTheDefaultFolder)
{
    const DatabaseBackupManager manager = host_manager();
    ASSERT_FALSE(QFileInfo::exists(path("backups")));

    const std::optional<QString> written = manager.create_daily_backup();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, path("backups/database/velkordin_erp_20250131_084502.sql"));
    EXPECT_TRUE(QFileInfo(*written).isFile());
    // Written just now, it is the day's dump.
    EXPECT_FALSE(manager.create_daily_backup().has_value());
}

// Start-up ignores only BusinessRuleError; a folder it cannot make must not pass as one.
TEST_F(BackupManagerTest, UncreatableFolderIsNoBusinessRuleError)
{
    write_file(path("dosya"), "");
    EXPECT_THROW(host_manager().create_daily_backup(path("dosya/yedekler")),
        std::filesystem::filesystem_error);
    EXPECT_THROW(
        host_manager().create_backup(path("dosya/yedek.sql")), std::filesystem::filesystem_error);
}

TEST_F(BackupManagerTest, MissingDockerGivesTheDockerText)
{
    place_compose_file();
    QTemporaryDir empty_bin;
    ASSERT_TRUE(empty_bin.isValid());
    const QString dump = path("yedek.sql");
    write_file(dump, framed_dump("SELECT 1;\n"));
    const ScopedPath no_docker(empty_bin.path(), false);
    const DatabaseBackupManager manager(root_.path());

    EXPECT_EQ(business_error([&] { manager.create_backup(QStringLiteral("backups/a.sql")); }),
        kDockerText);
    EXPECT_TRUE(files_in(path("backups")).isEmpty());
    EXPECT_EQ(business_error([&] { manager.restore_backup(dump); }), kDockerText);
}

TEST_F(BackupManagerTest, AMissingHostToolIsNamedBeforeAnythingRuns)
{
    QTemporaryDir empty_bin;
    ASSERT_TRUE(empty_bin.isValid());
    const QString dump = path("yedek.sql");
    write_file(dump, framed_dump("SELECT 1;\n"));
    const ScopedPath no_tools(empty_bin.path(), false);
    const DatabaseBackupManager manager = host_manager({}, QStringList {});
    const QString missing = QStringLiteral(
        "%1 programı bulunamadı; PostgreSQL istemci araçlarını (postgresql-client) kurun.");

    EXPECT_EQ(business_error([&] { manager.create_backup(QStringLiteral("backups/a.sql")); }),
        missing.arg("pg_dump"));
    EXPECT_TRUE(files_in(path("backups")).isEmpty());
    EXPECT_EQ(business_error([&] { manager.restore_backup(dump); }), missing.arg("psql"));

    // The day's dump beside the window says the same and starts nothing.
    BackgroundBackup backup(manager);
    QStringList reported;
    QObject::connect(&backup, &BackgroundBackup::finished,
        [&](bool succeeded, const QString& text) { reported << (succeeded ? "ok: " : "") + text; });
    EXPECT_FALSE(backup.start_daily());
    EXPECT_EQ(reported, QStringList { missing.arg("pg_dump") });
    EXPECT_TRUE(files_in(path("backups/database")).isEmpty());
}

// A stand-in `docker` first on PATH: it records its working folder and arguments, then runs
// the requested tool of the host against the suite's database.
class ComposeFormTest : public BackupManagerTest {
protected:
    void SetUp() override
    {
        BackupManagerTest::SetUp();
        ASSERT_TRUE(bin_.isValid());
        place_compose_file();
        const QUrl url(database_->url());
        const QString script = QStringLiteral(R"sh(#!/bin/sh
{ printf '%s' "$(pwd -P)"; for a in "$@"; do printf '\t%s' "$a"; done; echo; } >> '%1'
[ "$1 $2 $3 $4" = "compose exec -T db" ] || { echo "docker: unexpected $*" >&2; exit 64; }
shift 4
PGHOST='%2' PGPORT='%3' PGPASSWORD='%4'
export PGHOST PGPORT PGPASSWORD
exec "$@"
)sh")
                                   .arg(log_path(), url.host(), QString::number(url.port()),
                                       url.password(QUrl::FullyDecoded));
        const QString docker = QDir(bin_.path()).filePath("docker");
        write_file(docker, script.toUtf8());
        ASSERT_TRUE(
            QFile::setPermissions(docker, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        path_.emplace(bin_.path(), true);
    }

    void TearDown() override { path_.reset(); }

    DatabaseBackupManager compose_manager() const
    {
        return DatabaseBackupManager(
            root_.path(), QStringLiteral("db"), database_->name(), QStringLiteral("erp_user"));
    }

    QString log_path() const { return QDir(bin_.path()).filePath("calls.log"); }

    // One line per call: the working folder, then the arguments.
    std::vector<QStringList> calls() const
    {
        std::vector<QStringList> result;
        for (const QString& line :
            QString::fromUtf8(read_file(log_path())).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            result.push_back(line.split(QLatin1Char('\t')));
        }
        return result;
    }

    QTemporaryDir bin_;
    std::optional<ScopedPath> path_;
};

TEST_F(ComposeFormTest, CommandsRunInsideTheService)
{
    const DatabaseBackupManager manager(root_.path());
    EXPECT_EQ(manager.backup_command(),
        (QStringList { "docker", "compose", "exec", "-T", "db", "pg_dump", "-U", "erp_user", "-d",
            "velkordin_erp", "--clean", "--if-exists", "--no-owner" }));
    EXPECT_EQ(manager.restore_command(),
        (QStringList { "docker", "compose", "exec", "-T", "db", "psql", "-U", "erp_user", "-d",
            "velkordin_erp", "-v", "ON_ERROR_STOP=1", "--single-transaction" }));
}

TEST_F(ComposeFormTest, RoundTripThroughTheService)
{
    const DatabaseBackupManager manager = compose_manager();
    const QString root = QDir(root_.path()).canonicalPath();

    const QString dump = manager.create_backup(QStringLiteral("backups/database/yedek.sql"));
    write_rows(kChanged);
    manager.restore_backup(dump);
    EXPECT_EQ(read_rows(), kDumped);

    const std::vector<QStringList> made = calls();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0], QStringList { root } + manager.backup_command().mid(1));
    EXPECT_EQ(made[1], QStringList { root } + manager.restore_command().mid(1));
}

TEST_F(ComposeFormTest, RestoreRefusesAnythingButAFileAndStartsNothing)
{
    const DatabaseBackupManager manager = compose_manager();
    ASSERT_TRUE(QDir().mkpath(path("klasor.sql")));
    for (const QString& source : { path("klasor.sql"), path("yok.sql") }) {
        SCOPED_TRACE(source.toStdString());
        EXPECT_EQ(business_error([&] { manager.restore_backup(source); }),
            QStringLiteral("Yedek dosyası bulunamadı."));
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(ComposeFormTest, RestoreRefusesAnIncompleteDumpAndStartsNothing)
{
    const DatabaseBackupManager manager = compose_manager();
    const QByteArray dump = read_file(manager.create_backup(QStringLiteral("tam.sql")));
    QFile::remove(log_path());
    write_rows(kChanged);

    const QByteArray closing = "--\n-- PostgreSQL database dump complete";
    ASSERT_GT(dump.indexOf(closing), 0);
    const QByteArray first_half = dump.left(dump.size() / 2);
    struct Case {
        const char* what;
        QByteArray content;
    };
    const std::vector<Case> cases {
        { "empty file", {} },
        { "blank lines only", "\n\n" },
        { "cut at a line end", first_half.left(first_half.lastIndexOf('\n') + 1) },
        { "cut inside a line", first_half },
        { "cut just before the closing line", dump.left(dump.indexOf(closing)) },
        { "without the opening header", dump.mid(dump.indexOf("SET ")) },
        { "another SQL file", "SELECT 1;\n" },
        { "a statement after the closing line", dump + "DROP TABLE public.notes;\n" },
        { "a dump of the whole cluster",
            QByteArray(dump).replace(
                "-- PostgreSQL database dump\n", "-- PostgreSQL database cluster dump\n") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = path("bozuk.sql");
        write_file(source, c.content);
        EXPECT_EQ(business_error([&] { manager.restore_backup(source); }), kIncompleteText);
        EXPECT_EQ(read_rows(), kChanged);
    }
    EXPECT_TRUE(calls().empty());

    // The whole dump, with or without the closing restrict-mode switch, is played.
    for (const QByteArray& whole : { dump, framed_dump(dump.left(dump.indexOf(closing))) }) {
        write_rows(kChanged);
        write_file(path("tam.sql"), whole);
        manager.restore_backup(QStringLiteral("tam.sql"));
        EXPECT_EQ(read_rows(), kDumped);
    }
}

TEST(DumpToolsHostForm, ConnectsFromTheUrlWithThePasswordOnlyInTheEnvironment)
{
    struct Case {
        QString url;
        QStringList connection;
        QString password;
    };
    const std::vector<Case> cases {
        { "postgresql://erp_user:s%C3%BCr%40p@db.example:6543/velkordin_erp",
            { "-h", "db.example", "-p", "6543", "-U", "erp_user", "-d", "velkordin_erp" },
            "sür@p" },
        { "postgresql+psycopg://erp_user@127.0.0.1/velkordin_erp",
            { "-h", "127.0.0.1", "-U", "erp_user", "-d", "velkordin_erp" }, {} },
        { "postgresql://erp_user:gizli@[::1]:5432/erp?sslmode=require",
            { "-h", "::1", "-p", "5432", "-U", "erp_user", "-d", "dbname='erp' sslmode='require'" },
            "gizli" },
        { "postgresql://erp_user@127.0.0.1/erp?password=gizli%20iki&sslmode=disable",
            { "-h", "127.0.0.1", "-U", "erp_user", "-d", "dbname='erp' sslmode='disable'" },
            "gizli iki" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const DumpTools tools = DumpTools::host(c.url);
        const auto dump = tools.dump_command();
        const auto restore = tools.restore_command();
        EXPECT_EQ(QFileInfo(dump.program).fileName(), "pg_dump");
        EXPECT_EQ(QFileInfo(restore.program).fileName(), "psql");
        EXPECT_EQ(dump.arguments,
            (QStringList { "--no-password" } + c.connection
                + QStringList { "--clean", "--if-exists", "--no-owner" }));
        EXPECT_EQ(restore.arguments,
            (QStringList { "-X", "--no-password" } + c.connection
                + QStringList { "-v", "ON_ERROR_STOP=1", "--single-transaction" }));
        if (!c.password.isEmpty()) {
            EXPECT_EQ(dump.environment.value("PGPASSWORD"), c.password);
            EXPECT_EQ(restore.environment.value("PGPASSWORD"), c.password);
            for (const QString& argument : dump.arguments + restore.arguments) {
                EXPECT_FALSE(argument.contains(c.password)) << argument.toStdString();
            }
        }
    }
}

TEST(ComposeFile, NamesTheProjectAndServiceTheLauncherStarts)
{
    const QByteArray text = read_file(QStringLiteral(ERP_SOURCE_DIR "/docker-compose.yml"));
    const QByteArray name
        = QByteArray("\nname: ") + erp::infrastructure::platform::COMPOSE_PROJECT_NAME + '\n';
    EXPECT_TRUE(text.contains(name));
    EXPECT_TRUE(text.contains("\n  db:\n"));
    EXPECT_TRUE(text.contains("${ERP_DB_PASSWORD:?"));
}

// --- the daily dump beside the window -------------------------------------------------------

// The event loop the child process reports through.
void event_loop_application()
{
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "erp_db_tests";
        static char* argv[] = { name, nullptr };
        static QCoreApplication app(argc, argv);
    }
}

struct Outcome {
    bool reported = false;
    bool succeeded = false;
    QString text;
};

// Runs the event loop until `backup` reports (or a minute has passed).
Outcome await(BackgroundBackup& backup)
{
    Outcome outcome;
    QEventLoop loop;
    QObject::connect(&backup, &BackgroundBackup::finished, &loop,
        [&](bool succeeded, const QString& text) {
            outcome = { true, succeeded, text };
            loop.quit();
        });
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    loop.exec();
    return outcome;
}

TEST_F(BackupManagerTest, TheDailyDumpRunsBesideTheWindowAndReportsItsFile)
{
    event_loop_application();
    BackgroundBackup backup(host_manager());
    ASSERT_TRUE(backup.start_daily());
    EXPECT_TRUE(backup.running());
    EXPECT_FALSE(backup.start_daily()); // never two at once

    const Outcome outcome = await(backup);
    ASSERT_TRUE(outcome.reported);
    EXPECT_TRUE(outcome.succeeded) << outcome.text.toStdString();
    EXPECT_EQ(outcome.text, path("backups/database/velkordin_erp_20250131_084502.sql"));
    EXPECT_TRUE(DumpTools::is_complete_dump(outcome.text));
    EXPECT_EQ(files_in(path("backups/database")),
        QStringList { QStringLiteral("velkordin_erp_20250131_084502.sql") });
    EXPECT_FALSE(backup.running());
    EXPECT_FALSE(backup.start_daily()); // the day's dump is there now
}

TEST_F(BackupManagerTest, AFailingDailyDumpIsReportedAndLeavesNoFile)
{
    event_loop_application();
    BackgroundBackup backup(
        host_manager(erp::testing::url_with_database(database_->url(), "erp_no_such_db")));
    ASSERT_TRUE(backup.start_daily());

    const Outcome outcome = await(backup);
    ASSERT_TRUE(outcome.reported);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_TRUE(outcome.text.startsWith(QStringLiteral("Veritabanı yedeği alınamadı: ")))
        << outcome.text.toStdString();
    EXPECT_TRUE(files_in(path("backups/database")).isEmpty());
}

TEST_F(BackupManagerTest, ABackupAskedForMeanwhileWaitsForTheDailyDump)
{
    event_loop_application();
    BackgroundBackup backup(host_manager());
    bool reported = false;
    QObject::connect(&backup, &BackgroundBackup::finished, [&] { reported = true; });
    ASSERT_TRUE(backup.start_daily());

    const QString manual = host_manager().create_backup(path("elle.sql"));
    EXPECT_TRUE(reported);
    EXPECT_FALSE(backup.running());
    EXPECT_TRUE(DumpTools::is_complete_dump(manual));
}

TEST_F(BackupManagerTest, ClosingDuringTheDailyDumpLeavesNoHalfFile)
{
    event_loop_application();
    {
        BackgroundBackup backup(host_manager());
        ASSERT_TRUE(backup.start_daily());
    } // the program ends while the tool runs
    const QStringList files = files_in(path("backups/database"));
    for (const QString& file : files) {
        EXPECT_FALSE(file.endsWith(QStringLiteral(".part"))) << file.toStdString();
        EXPECT_TRUE(DumpTools::is_complete_dump(path("backups/database/") + file));
    }
}

} // namespace
