#include "application/common/normalize.h"
#include "core/exceptions.h"
#include "core/logging_config.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/connection_factory.h"
#include "infrastructure/database/database.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/repositories/planner_settings.h"
#include "support/test_database.h"

#include <QTimeZone>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using namespace erp::infrastructure::database;
using erp::core::DateTime;
using erp::core::Decimal;
using erp::testing::TestDatabase;
using models::CompanyModel;
using models::RoleModel;

class DbSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test_database_ = std::make_unique<TestDatabase>();
        // A unique key checked only at commit, for failing commits.
        erp::testing::execute_sql(test_database_->url(),
            "CREATE TABLE deferred_codes (code text,"
            " CONSTRAINT uq_deferred_codes_code UNIQUE (code) DEFERRABLE INITIALLY DEFERRED)");
    }
    static void TearDownTestSuite() { test_database_.reset(); }

    void SetUp() override { database_ = erp::testing::make_database(*test_database_); }

    // A company row with a fresh code, in its own unit of work.
    QUuid add_company(const QString& code, const std::optional<QUuid>& user = std::nullopt)
    {
        return database_->run([&](Session& session) {
            return insert_row(session, CompanyModel::table,
                { { "code", code }, { "legal_name", "Deneme A.Ş." }, { "default_currency", "TRY" },
                    { "is_active", true } },
                user);
        });
    }

    static void add_company_in(Session& session, const QString& code)
    {
        insert_row(session, CompanyModel::table,
            { { "code", code }, { "legal_name", "Deneme A.Ş." }, { "default_currency", "TRY" },
                { "is_active", true } });
    }

    long long count_companies(const QString& code)
    {
        return database_->run([&](Session& session) {
            return session.exec_one("SELECT count(*) AS n FROM companies WHERE code = $1", { code })
                .get<long long>("n");
        });
    }

    static QString unique_code(const char* prefix)
    {
        return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128).left(12);
    }

    static inline std::unique_ptr<TestDatabase> test_database_;
    std::unique_ptr<Database> database_;
};

struct Marker : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST_F(DbSessionTest, RunCommitsAndReturnsTheBlocksValue)
{
    const QString code = unique_code("C");
    const QUuid id = add_company(code);
    const auto row = database_->run(
        [&](Session& session) { return select_by_id(session, CompanyModel::table, id); });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->get<QString>("code"), code);
    EXPECT_EQ(row->get<int>("version"), 1);
    EXPECT_FALSE(row->get<bool>("is_deleted"));
    EXPECT_EQ(row->get<std::optional<QUuid>>("created_by_id"), std::nullopt);
    EXPECT_EQ(database_->idle_connections(), 1);
}

// Whatever the block throws leaves run() as the very same object, after a rollback.
TEST_F(DbSessionTest, FailingBlockLeavesNoTraceAndRethrowsTheSameException)
{
    const QString taken = unique_code("T");
    add_company(taken);

    struct Case {
        const char* name;
        std::function<void(Session&)> fail;
        std::string text;
    };
    const std::vector<Case> cases {
        { "own error", [](Session&) { throw Marker("iptal edildi"); }, "iptal edildi" },
        { "business rule",
            [](Session&) { throw erp::core::BusinessRuleError("Kayıt kurala aykırı."); },
            "Kayıt kurala aykırı." },
        { "unique key",
            [&](Session& session) {
                insert_row(session, CompanyModel::table,
                    { { "code", taken }, { "legal_name", "x" }, { "default_currency", "TRY" },
                        { "is_active", true } });
            },
            "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = unique_code("F");
        const std::exception* inside = nullptr;
        try {
            database_->run([&](Session& session) {
                add_company_in(session, code);
                try {
                    c.fail(session);
                } catch (const std::exception& error) {
                    inside = &error;
                    throw;
                }
            });
            ADD_FAILURE() << "run() returned";
        } catch (const std::exception& error) {
            EXPECT_EQ(&error, inside);
            if (!c.text.empty()) {
                EXPECT_EQ(error.what(), c.text);
            }
        }
        EXPECT_EQ(count_companies(code), 0);
    }
    EXPECT_EQ(database_->open_connections(), database_->idle_connections());
}

TEST_F(DbSessionTest, FailingCommitRollsBackAndRaisesTheDatabaseError)
{
    const QString code = unique_code("D");
    bool after_commit_ran = false;
    try {
        database_->run([&](Session& session) {
            add_company_in(session, code);
            session.exec("INSERT INTO deferred_codes (code) VALUES ($1), ($1)", { code });
            session.after_commit([&] { after_commit_ran = true; });
        });
        FAIL() << "the commit succeeded";
    } catch (const UniqueViolation& error) {
        EXPECT_EQ(error.constraint_name(), "uq_deferred_codes_code");
        EXPECT_EQ(error.sqlstate(), "23505");
        EXPECT_TRUE(is_unique_violation(error));
    }
    EXPECT_FALSE(after_commit_ran);
    EXPECT_EQ(count_companies(code), 0);
}

// The server rolls back a transaction whose statement failed; a block that caught the error
// and returned must not see its unit of work reported as committed.
TEST_F(DbSessionTest, ACaughtStatementFailureStillFailsTheCommit)
{
    const QString taken = unique_code("K");
    add_company(taken);
    const QString code = unique_code("H");
    bool after_commit_ran = false;
    EXPECT_THROW(database_->run([&](Session& session) {
        add_company_in(session, code);
        session.after_commit([&] { after_commit_ran = true; });
        EXPECT_THROW(add_company_in(session, taken), UniqueViolation);
    }),
        DatabaseError);
    EXPECT_FALSE(after_commit_ran);
    EXPECT_EQ(count_companies(code), 0);
    EXPECT_EQ(database_->open_connections(), database_->idle_connections());
}

// The server's DETAIL lines quote the failing row and key values; error texts carry the
// primary message only.
TEST_F(DbSessionTest, RefusedStatementsDoNotQuoteRowValuesInTheirText)
{
    const QString secret = QStringLiteral("$2b$12$gizliHashDegeriDetay");
    const QString taken = unique_code("V");
    add_company(taken);
    struct Case {
        const char* name;
        std::string sql;
        erp::infrastructure::database::SqlParams params;
        std::string sqlstate;
        QString value;
    };
    const std::vector<Case> cases {
        { "not null",
            "INSERT INTO users (id, username, password_hash, display_name, is_active,"
            " failed_login_count, must_change_password, version) VALUES ($1, $2, $3, NULL,"
            " true, 0, true, 1)",
            { new_id(), unique_code("u"), secret }, "23502", secret },
        { "unique key",
            "INSERT INTO companies (id, code, legal_name, default_currency, is_active, version)"
            " VALUES ($1, $2, 'x', 'TRY', true, 1)",
            { new_id(), taken }, "23505", taken },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            database_->run([&](Session& session) { session.exec(c.sql, c.params); });
            ADD_FAILURE() << "the statement was accepted";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.sqlstate(), c.sqlstate);
            EXPECT_FALSE(QString::fromUtf8(error.what()).contains(c.value)) << error.what();
        }
    }
}

TEST_F(DbSessionTest, AfterCommitActionsRunOnlyOnceTheCommitSucceeded)
{
    const QString code = unique_code("A");
    long long seen_by_action = -1;
    std::vector<int> order;
    database_->run([&](Session& session) {
        add_company_in(session, code);
        session.after_commit([&] {
            order.push_back(1);
            seen_by_action = count_companies(code); // another unit of work sees the row
        });
        session.after_commit([&] { order.push_back(2); });
        EXPECT_TRUE(order.empty());
    });
    EXPECT_EQ(seen_by_action, 1);
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));

    bool dropped_ran = false;
    EXPECT_THROW(database_->run([&](Session& session) {
        session.after_commit([&] { dropped_ran = true; });
        throw Marker("geri al");
    }),
        Marker);
    EXPECT_FALSE(dropped_ran);
}

TEST_F(DbSessionTest, StatementsAreCountedPerSessionAndInTotal)
{
    const long long before = database_->statement_count();
    const long long counted = database_->run([&](Session& session) {
        EXPECT_EQ(session.statement_count(), 0);
        session.exec("SELECT 1");
        session.exec("SELECT $1::int", { 2 });
        session.exec_one("SELECT 3 AS n");
        return session.statement_count();
    });
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(database_->statement_count(), before + 3);
}

TEST_F(DbSessionTest, APlannerSettingHoldsForItsStatementAloneAndARollbackUndoesIt)
{
    using erp::infrastructure::repositories::with_planner_setting;
    const auto setting = [](Session& session) {
        return session.exec_scalar<QString>("SELECT current_setting('random_page_cost')");
    };
    database_->run([&](Session& session) {
        session.exec("SET LOCAL random_page_cost = 3");
        EXPECT_EQ(with_planner_setting(session, "random_page_cost", "1.1", [&] {
            return setting(session);
        }),
            QStringLiteral("1.1"));
        EXPECT_EQ(setting(session), QStringLiteral("3"));
    });

    const QString outside = database_->run(setting);
    EXPECT_THROW(database_->run([&](Session& session) {
        with_planner_setting(session, "random_page_cost", "1.1", [&]() -> int {
            session.exec("SELECT 1 / 0");
            return 0;
        });
    }),
        DatabaseError);
    EXPECT_EQ(database_->run(setting), outside);
}

TEST_F(DbSessionTest, TheStatementObserverSeesEachStatementWithItsParameters)
{
    std::vector<std::pair<std::string, std::size_t>> seen;
    database_->set_statement_observer([&](const std::string& sql, const SqlParams& params) {
        seen.emplace_back(sql, params.size());
    });
    database_->run([](Session& session) {
        session.exec("SELECT 1");
        session.exec("SELECT $1::int + $2::int", { 1, 2 });
    });
    database_->set_statement_observer({});
    database_->run([](Session& session) { session.exec("SELECT 3"); });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::pair(std::string("SELECT 1"), std::size_t(0)));
    EXPECT_EQ(seen[1], std::pair(std::string("SELECT $1::int + $2::int"), std::size_t(2)));
}

TEST_F(DbSessionTest, NothingConnectsBeforeTheFirstStatement)
{
    erp::core::Settings settings;
    settings.database_url = QStringLiteral("postgresql://erp_user:gizli-Parola-42@127.0.0.1:1/yok");
    Database unreachable(settings);
    EXPECT_EQ(unreachable.run([](Session& session) {
        EXPECT_FALSE(session.is_connected());
        return 7;
    }),
        7);
    EXPECT_EQ(unreachable.open_connections(), 0);

    try {
        unreachable.run([](Session& session) { session.exec("SELECT 1"); });
        FAIL() << "connected to a closed port";
    } catch (const ConnectionFailure& error) {
        EXPECT_TRUE(is_connection_failure(error));
        EXPECT_EQ(error.message(),
            QStringLiteral(
                "PostgreSQL bağlantısı kurulamadı. .env ve veritabanı hizmetini kontrol edin."));
        EXPECT_FALSE(error.reason().isEmpty());
        for (const QString& text : { error.message(), error.reason() }) {
            EXPECT_FALSE(text.contains("gizli-Parola-42")) << text.toStdString();
            EXPECT_FALSE(text.contains(settings.database_url)) << text.toStdString();
        }
    }
    EXPECT_EQ(unreachable.open_connections(), 0);
}

TEST_F(DbSessionTest, AWrongPasswordIsAConnectionFailureWithoutThePassword)
{
    QUrl url(test_database_->url());
    url.setPassword(QStringLiteral("yanlis-Parola-99"));
    erp::core::Settings settings;
    settings.database_url = url.toString();
    Database wrong(settings);
    try {
        wrong.run([](Session& session) { session.exec("SELECT 1"); });
        FAIL() << "a wrong password was accepted";
    } catch (const ConnectionFailure& error) {
        EXPECT_FALSE(error.reason().contains("yanlis-Parola-99")) << error.reason().toStdString();
        EXPECT_FALSE(QString::fromUtf8(error.what()).contains("yanlis-Parola-99"));
    }
}

TEST_F(DbSessionTest, TheConnectionCheckTellsARefusedPasswordFromAServerNotThere)
{
    const auto with = [this](const QString& password, const QString& database, int port) {
        QUrl url(test_database_->url());
        if (!password.isEmpty()) {
            url.setPassword(password);
        }
        if (!database.isEmpty()) {
            url.setPath(QLatin1Char('/') + database);
        }
        if (port != 0) {
            url.setPort(port);
        }
        return url.toString();
    };
    const struct {
        const char* name;
        QString url;
        const char* sqlstate; // nullptr: connects
        bool refused_login;
    } rows[] = {
        { "good", test_database_->url(), nullptr, false },
        { "wrong password", with("yanlis-Parola-99", {}, 0), "28P01", true },
        { "no such database", with({}, "erp_yok_boyle", 0), "3D000", false },
        { "nothing listening", with("yanlis-Parola-99", {}, 1), "", false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            erp::infrastructure::database::check_connection(row.url);
            EXPECT_EQ(row.sqlstate, nullptr);
        } catch (const ConnectionFailure& error) {
            ASSERT_NE(row.sqlstate, nullptr) << error.reason().toStdString();
            EXPECT_EQ(error.sqlstate(), row.sqlstate) << error.reason().toStdString();
            EXPECT_EQ(error.is_authentication_refusal(), row.refused_login);
            EXPECT_FALSE(error.reason().isEmpty());
            EXPECT_FALSE(error.reason().contains("yanlis-Parola-99"))
                << error.reason().toStdString();
            EXPECT_FALSE(error.reason().contains("LOCATION:")) << error.reason().toStdString();
        }
    }
}

TEST_F(DbSessionTest, ConnectionsRunInUtcWithUtf8AndNoJit)
{
    database_->run([&](Session& session) {
        EXPECT_EQ(session.exec_one("SHOW TimeZone").get<QString>(0), "UTC");
        EXPECT_EQ(session.exec_one("SHOW client_encoding").get<QString>(0), "UTF8");
        EXPECT_EQ(session.exec_one("SHOW jit").get<QString>(0), "off");
        EXPECT_EQ(session.exec_one("SELECT $1::text AS t", { QStringLiteral("Şğüİıöç") })
                      .get<QString>("t"),
            QStringLiteral("Şğüİıöç"));
    });
}

TEST_F(DbSessionTest, ParametersAndGettersRoundTripEveryType)
{
    const QUuid id = new_id();
    const QDateTime instant(QDate(2026, 3, 14), QTime(15, 9, 26, 535), QTimeZone(3 * 3600));
    const DateTime precise = DateTime::with_offset(QDate(2026, 1, 2), QTime(3, 4, 5), 0, 123456);
    const auto row = database_->run([&](Session& session) {
        return session.exec_one(
            "SELECT $1::text AS text, $2::uuid AS id, $3::numeric(20,2) AS amount, $4::boolean AS"
            " flag, $5::integer AS count, $6::bigint AS big, $7::date AS day, $8::timestamptz AS"
            " instant, $9::timestamptz AS precise, $10::text AS missing, $11::uuid AS no_id,"
            " $12::date AS no_day, $13::timestamp AS naive, $14::json AS doc",
            { QStringLiteral("İstanbul"), id, Decimal::parse("1250.50"), true, 42, 9'000'000'000LL,
                QDate(2026, 2, 28), instant, precise, std::optional<QString>(), std::nullopt,
                QDate(), DateTime::naive(QDate(2026, 5, 6), QTime(7, 8, 9)),
                QByteArray(R"({"tema": "koyu"})") });
    });
    EXPECT_EQ(row.get<QString>("text"), QStringLiteral("İstanbul"));
    EXPECT_EQ(row.get<QUuid>("id"), id);
    EXPECT_EQ(row.get<Decimal>("amount").to_string(), "1250.50");
    EXPECT_TRUE(row.get<bool>("flag"));
    EXPECT_EQ(row.get<int>("count"), 42);
    EXPECT_EQ(row.get<long long>("big"), 9'000'000'000LL);
    EXPECT_EQ(row.get<QDate>("day"), QDate(2026, 2, 28));
    EXPECT_EQ(row.get<QDateTime>("instant"), instant); // same instant, read back in UTC
    EXPECT_EQ(row.get<QDateTime>("instant").offsetFromUtc(), 0);
    EXPECT_EQ(row.get<DateTime>("precise").to_utc(), precise.to_utc());
    EXPECT_EQ(row.get<DateTime>("precise").microsecond(), 123456);
    EXPECT_EQ(row.get<DateTime>("naive"), DateTime::naive(QDate(2026, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(row.get<QString>("doc"), R"({"tema": "koyu"})");
    EXPECT_EQ(row.get<std::optional<QString>>("missing"), std::nullopt);
    EXPECT_EQ(row.get<std::optional<QUuid>>("no_id"), std::nullopt);
    EXPECT_EQ(row.get<std::optional<QDate>>("no_day"), std::nullopt);
    EXPECT_EQ(row.get<std::optional<int>>("count"), 42);
    EXPECT_TRUE(row.is_null("missing"));
    EXPECT_THROW(row.get<QString>("missing"), std::logic_error);
    EXPECT_THROW(row.get<QString>("no_such_column"), std::logic_error);
    EXPECT_THROW(row.get<int>("text"), std::logic_error);
}

// The sessions run in UTC; other zones make the server write offsets with minutes and seconds.
TEST_F(DbSessionTest, TheServersDateTimeTextIsReadInEveryZoneAndPrecision)
{
    struct Case {
        const char* zone;
        const char* instant; // in UTC
        int offset;
    };
    const Case cases[] = {
        { "UTC", "2026-03-02T09:41:27Z", 0 }, { "UTC", "2026-03-02T09:41:27.5Z", 0 },
        { "UTC", "2026-03-02T09:41:27.05Z", 0 }, { "UTC", "2026-03-02T09:41:27.318604Z", 0 },
        { "UTC", "2026-03-02T09:41:27.000001Z", 0 },
        { "Europe/Istanbul", "2024-02-29T21:59:59.999999Z", 10800 },
        { "Asia/Kolkata", "2026-03-02T09:41:27.123Z", 19800 },
        { "America/St_Johns", "2026-01-15T12:00:00Z", -12600 },
        { "Europe/Amsterdam", "1900-01-01T00:00:00Z", 1172 }, // local mean time, +00:19:32
    };
    database_->run([&](Session& session) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.zone) + " " + c.instant);
            session.exec(
                "SELECT set_config('TimeZone', $1, true)", { QString::fromLatin1(c.zone) });
            const DateTime instant = DateTime::parse_iso(QString::fromLatin1(c.instant));
            const SqlRow row = session.exec_one(
                "SELECT $1::timestamptz AS at, ($1::timestamptz)::date AS day", { instant });
            const DateTime read = row.get<DateTime>("at");
            EXPECT_EQ(read.offset_seconds(), c.offset);
            EXPECT_EQ(read.to_utc(), instant.to_utc());
            EXPECT_EQ(row.get<QDateTime>("at").toUTC(), instant.to_qdatetime().toUTC());
            EXPECT_EQ(row.get<QDate>("day"), read.date());
        }
    });
}

// Fields are found by name in any order, a repeated name reads its first column, and equal
// texts of a column stay apart from their neighbours, NULL and the empty text.
TEST_F(DbSessionTest, FieldsAreFoundByNameInAnyOrder)
{
    const SqlResult result = database_->run([](Session& session) {
        return session.exec("SELECT n, v, n * 10 AS ten, 'first' AS same, 'second' AS same"
                            " FROM (VALUES (1, 'a'), (2, 'b'), (3, 'a'), (4, ''), (5, NULL),"
                            " (6, 'a'), (7, 'ab')) t(n, v) ORDER BY n");
    });
    const std::optional<QString> texts[]
        = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral(""),
              std::nullopt, QStringLiteral("a"), QStringLiteral("ab") };
    ASSERT_EQ(result.size(), 7);
    for (int i = 0; i < result.size(); ++i) {
        SCOPED_TRACE(i);
        const SqlRow row = result[i];
        EXPECT_EQ(row.get<int>("ten"), (i + 1) * 10);
        EXPECT_EQ(row.get<int>("n"), i + 1);
        EXPECT_EQ(row.get<QString>("same"), QStringLiteral("first"));
        EXPECT_EQ(row.get<QString>(4), QStringLiteral("second"));
        const auto text = row.get<std::optional<QString>>("v");
        EXPECT_EQ(text, texts[i]);
        EXPECT_EQ(text && text->isNull(), false);
        EXPECT_EQ(row.is_null("v"), !texts[i].has_value());
        EXPECT_EQ(row.get<int>("n"), i + 1);
    }
    EXPECT_THROW(result[0].get<int>("missing"), std::logic_error);
    EXPECT_THROW(result[0].get<int>(5), std::logic_error);
}

// A long result is read on several threads: the records are those of one reading, in order,
// repeated texts and NULLs included, for sizes around the step and the parts' borders; a bad
// field anywhere fails the whole read.
TEST_F(DbSessionTest, LongResultsAreReadIntoTheSameRecordsInOrder)
{
    struct Record {
        int n = 0;
        QString status;
        std::optional<QString> note;
        QDate day;
        bool operator==(const Record&) const = default;
    };
    const auto convert = [](const SqlRow& row) {
        return Record { .n = row.get<int>("n"),
            .status = row.get<QString>("status"),
            .note = row.get<std::optional<QString>>("note"),
            .day = row.get<QDate>("day") };
    };
    for (const int rows : { detail::kParallelRows - 1, detail::kParallelRows,
             detail::kParallelRows * 3 + 7 }) {
        SCOPED_TRACE(rows);
        const SqlResult result = database_->run([rows](Session& session) {
            return session.exec(
                "SELECT g AS n, (ARRAY['open', 'closed', 'şimdi'])[g % 3 + 1] AS status,"
                " CASE WHEN g % 5 = 0 THEN NULL ELSE 'not ' || g END AS note,"
                " DATE '2026-01-01' + g % 400 AS day FROM generate_series(1, $1) g ORDER BY g",
                { rows });
        });
        std::vector<Record> one_by_one;
        for (const SqlRow& row : result) {
            one_by_one.push_back(convert(row));
        }
        const std::vector<Record> read = result.records(convert);
        ASSERT_EQ(read.size(), static_cast<std::size_t>(rows));
        EXPECT_TRUE(read == one_by_one);
        EXPECT_EQ(read.back().n, rows);
        EXPECT_EQ(read[1].status, QStringLiteral("şimdi"));
        // From a later row on (a statement's movements after its head row).
        const std::vector<Record> after_head = result.records(convert, 1);
        EXPECT_TRUE(after_head == std::vector<Record>(one_by_one.begin() + 1, one_by_one.end()));
    }
    const SqlResult mixed = database_->run([](Session& session) {
        return session.exec("SELECT CASE WHEN g = $1 THEN 'x' ELSE g::text END AS n"
                            " FROM generate_series(1, $2) g ORDER BY g",
            { detail::kParallelRows * 2, detail::kParallelRows * 3 });
    });
    EXPECT_THROW(mixed.records([](const SqlRow& row) { return row.get<int>("n"); }),
        std::logic_error);
}

TEST_F(DbSessionTest, UpdatedAtMovesAndCreatedAtStays)
{
    const QUuid user = new_id();
    const QUuid id = add_company(unique_code("U"), user);
    const auto read = [&] {
        return database_->run(
            [&](Session& session) { return *select_by_id(session, CompanyModel::table, id); });
    };
    const SqlRow inserted = read();
    EXPECT_EQ(inserted.get<QUuid>("created_by_id"), user);
    EXPECT_EQ(inserted.get<QUuid>("updated_by_id"), user);

    const QUuid editor = new_id();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(database_->run([&](Session& session) {
        return update_row(
            session, CompanyModel::table, id, { { "phone", "0212 555 00 00" } }, editor);
    }));
    const SqlRow updated = read();
    EXPECT_EQ(updated.get<DateTime>("created_at"), inserted.get<DateTime>("created_at"));
    EXPECT_GT(updated.get<QDateTime>("updated_at"), inserted.get<QDateTime>("updated_at"));
    EXPECT_EQ(updated.get<int>("version"), 2);
    EXPECT_EQ(updated.get<QUuid>("created_by_id"), user);
    EXPECT_EQ(updated.get<QUuid>("updated_by_id"), editor);

    // Hand-written updates move it too.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    database_->run([&](Session& session) {
        session.exec("UPDATE companies SET email = $2 WHERE id = $1", { id, "a@b.c" });
    });
    const SqlRow touched = read();
    EXPECT_GT(touched.get<QDateTime>("updated_at"), updated.get<QDateTime>("updated_at"));
    EXPECT_EQ(touched.get<DateTime>("created_at"), inserted.get<DateTime>("created_at"));
}

TEST_F(DbSessionTest, IdsAreKnownBeforeTheInsertSoNewRowsCanReferToEachOther)
{
    const QUuid company = new_id();
    const QUuid role = new_id();
    EXPECT_EQ(company.version(), QUuid::Random);
    // Both rows are described, each naming the other's id, before either is written.
    const ColumnValues company_row { { "id", company }, { "code", unique_code("R") },
        { "legal_name", "Referans" }, { "default_currency", "TRY" }, { "is_active", true } };
    const ColumnValues role_row { { "id", role }, { "company_id", company }, { "code", "admin" },
        { "name", "Yönetici" }, { "is_system", true } };
    database_->run([&](Session& session) {
        EXPECT_EQ(insert_row(session, CompanyModel::table, company_row), company);
        EXPECT_EQ(insert_row(session, RoleModel::table, role_row), role);
    });
    const auto stored = database_->run(
        [&](Session& session) { return select_by_id(session, RoleModel::table, role); });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->get<QUuid>("company_id"), company);

    // A self-reference: the child names its parent's id, both known up front.
    const QUuid parent = new_id();
    const QUuid child = new_id();
    database_->run([&](Session& session) {
        for (const auto& [id, parent_id, code] :
            { std::tuple { parent, QUuid(), "P" }, std::tuple { child, parent, "C" } }) {
            insert_row(session, models::IncomeExpenseCategoryModel::table,
                { { "id", id }, { "company_id", company }, { "parent_id", parent_id },
                    { "code", code }, { "name", code }, { "category_type", "expense" } });
        }
    });
    EXPECT_EQ(database_->run([&](Session& session) {
        return select_by_id(session, models::IncomeExpenseCategoryModel::table, child)
            ->get<QUuid>("parent_id");
    }),
        parent);
}

TEST_F(DbSessionTest, InsertRowsWritesAnyNumberOfRowsInOneStatement)
{
    // More rows than bound parameters could carry, one text column NULL, one default left out.
    const QString prefix = unique_code("B");
    std::vector<ColumnValues> rows;
    for (int i = 0; i < 8000; ++i) {
        rows.push_back({ { "code", prefix + QString::number(i) }, { "legal_name", "Toplu A.Ş." },
            { "tax_number", i == 0 ? std::optional<QString>() : QStringLiteral("123") },
            { "is_active", i % 2 == 0 } });
    }
    const auto [ids, statements] = database_->run([&](Session& session) {
        const std::vector<QUuid> ids = insert_rows(session, CompanyModel::table, rows);
        return std::pair { ids, session.statement_count() };
    });
    EXPECT_EQ(statements, 1);
    ASSERT_EQ(ids.size(), rows.size());
    const SqlRow first = *database_->run(
        [&](Session& session) { return select_by_id(session, CompanyModel::table, ids.front()); });
    EXPECT_EQ(first.get<QString>("code"), prefix + QStringLiteral("0"));
    EXPECT_FALSE(first.get<std::optional<QString>>("tax_number"));
    EXPECT_EQ(first.get<QString>("default_currency"), QStringLiteral("TRY"));
    EXPECT_TRUE(first.get<bool>("is_active"));
    EXPECT_EQ(first.get<int>("version"), 1);
    const SqlRow last = *database_->run(
        [&](Session& session) { return select_by_id(session, CompanyModel::table, ids.back()); });
    EXPECT_EQ(last.get<std::optional<QString>>("tax_number"), QStringLiteral("123"));
    EXPECT_FALSE(last.get<bool>("is_active"));

    // A value too long for its column is refused as for one row, and nothing is written.
    const QString refused = unique_code("L");
    EXPECT_ANY_THROW(database_->run([&](Session& session) {
        insert_rows(session, CompanyModel::table,
            { { { "code", refused }, { "legal_name", "Kısa" } },
                { { "code", refused + QString(40, u'x') }, { "legal_name", "Uzun" } } });
    }));
    EXPECT_EQ(count_companies(refused), 0);
}

TEST_F(DbSessionTest, ASoftDeletedCodeStillBlocksANewRow)
{
    const QString code = unique_code("S");
    const QUuid id = add_company(code);
    const QUuid user = new_id();
    const DateTime before = DateTime::now_utc();
    EXPECT_TRUE(database_->run(
        [&](Session& session) { return soft_delete_row(session, CompanyModel::table, id, user); }));
    EXPECT_FALSE(database_->run(
        [&](Session& session) { return soft_delete_row(session, CompanyModel::table, id, user); }));

    const auto hidden = database_->run(
        [&](Session& session) { return select_by_id(session, CompanyModel::table, id); });
    EXPECT_FALSE(hidden);
    const auto kept = database_->run([&](Session& session) {
        return select_by_id(session, CompanyModel::table, id, DeletedRows::Included);
    });
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->get<bool>("is_deleted"));
    EXPECT_EQ(kept->get<QUuid>("deleted_by_id"), user);
    EXPECT_EQ(kept->get<int>("version"), 2);
    const QDateTime deleted_at = kept->get<QDateTime>("deleted_at");
    EXPECT_GE(deleted_at.addMSecs(1), before.to_qdatetime());
    EXPECT_LE(deleted_at, QDateTime::currentDateTimeUtc().addSecs(1));

    try {
        add_company(code);
        FAIL() << "the code of a deleted company was taken again";
    } catch (const UniqueViolation& error) {
        EXPECT_EQ(error.constraint_name(), "uq_companies_code");
    }
}

TEST_F(DbSessionTest, RowOperationsAcceptOnlyTheTablesOwnColumns)
{
    struct Case {
        const char* name;
        ColumnValues values;
    };
    const std::vector<Case> cases {
        { "unknown column", { { "code", "X" }, { "code; DROP TABLE companies", "x" } } },
        { "audit column", { { "code", "X" }, { "version", 5 } } },
        { "twice", { { "code", "X" }, { "code", "Y" } } },
    };
    database_->run([&](Session& session) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_THROW(insert_row(session, CompanyModel::table, c.values), std::invalid_argument);
            EXPECT_THROW(update_row(session, CompanyModel::table, new_id(), c.values),
                std::invalid_argument);
        }
        EXPECT_EQ(session.statement_count(), 0);
    });
    EXPECT_FALSE(database_->run([&](Session& session) {
        return update_row(session, CompanyModel::table, new_id(), { { "phone", "1" } });
    }));
}

TEST_F(DbSessionTest, SqlEchoLogsStatementTextButNeverParameterValues)
{
    std::ostringstream captured;
    const auto previous = spdlog::default_logger();
    const auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(captured);

    const QString secret = QStringLiteral("$2b$12$gizliHashDegeri");
    // sql_echo alone decides; the log level above INFO does not silence the echo.
    for (const char* level : { "INFO", "WARNING", "CRITICAL" }) {
        erp::core::configure_logging(QString::fromLatin1(level), sink);
        for (const bool echo : { true, false }) {
            SCOPED_TRACE(std::string(level) + (echo ? " echo" : " no echo"));
            captured.str({});
            const auto database = erp::testing::make_database(*test_database_, echo);
            database->run([&](Session& session) {
                session.exec("SELECT $1::text AS secret_echo_probe", { secret });
            });
            sink->flush();
            const std::string output = captured.str();
            EXPECT_EQ(
                output.find("SELECT $1::text AS secret_echo_probe") != std::string::npos, echo)
                << output;
            EXPECT_EQ(output.find("gizliHashDegeri"), std::string::npos) << output;
            EXPECT_EQ(output.find(test_database_->url().toStdString()), std::string::npos);
        }
    }
    // Away from the captured stream again.
    erp::core::configure_logging(QStringLiteral("INFO"));
    spdlog::set_default_logger(previous);
}

// Parameters travel as C strings: a NUL would cut them, so none is ever sent.
TEST_F(DbSessionTest, AParameterHoldingANulIsRefusedBeforeAnythingIsSent)
{
    const QString code = unique_code("NUL");
    const QString nul_text = QStringLiteral("ab") + QChar(0) + QStringLiteral("cdef");
    struct Case {
        const char* what;
        std::function<void(Session&)> action;
    };
    const std::vector<Case> cases {
        { "text", [&](Session& s) { s.exec("SELECT $1::text", { nul_text }); } },
        { "standard string",
            [](Session& s) { s.exec("SELECT $1::text", { std::string("ab\0cd", 5) }); } },
        { "bytes", [](Session& s) { s.exec("SELECT $1::json", { QByteArray("{}\0x", 4) }); } },
        { "a later parameter",
            [&](Session& s) {
                s.exec("SELECT $1::int, $2::text", { 1, nul_text });
            } },
        { "row insert",
            [&](Session& s) {
                insert_row(s, CompanyModel::table,
                    { { "code", code }, { "legal_name", nul_text }, { "default_currency", "TRY" },
                        { "is_active", true } });
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long long count = database_->run([&](Session& session) {
            try {
                c.action(session);
                ADD_FAILURE() << "sent";
            } catch (const erp::core::ValidationError& error) {
                EXPECT_EQ(error.message(),
                    QString::fromUtf8(erp::application::common::kNulCharacterText));
            }
            EXPECT_FALSE(session.is_connected());
            // Nothing reached the server, so the unit of work goes on.
            add_company_in(session, code + QStringLiteral("X"));
            return session.statement_count();
        });
        EXPECT_EQ(count, 1);
        EXPECT_EQ(count_companies(code), 0);
        EXPECT_EQ(count_companies(code + QStringLiteral("X")), 1);
        database_->run([&](Session& session) {
            session.exec("DELETE FROM companies WHERE code = $1", { code + QStringLiteral("X") });
        });
    }
}

TEST_F(DbSessionTest, PoolReusesGrowsWithinItsLimitAndReplacesBrokenConnections)
{
    Database database(test_database_->settings(),
        PoolOptions { .size = 1, .max_overflow = 1, .timeout = std::chrono::milliseconds(200) });
    const auto backend = [](Session& session) {
        return session.exec_one("SELECT pg_backend_pid() AS pid").get<int>("pid");
    };
    const int first = database.run(backend);
    EXPECT_EQ(database.run(backend), first);
    EXPECT_EQ(database.open_connections(), 1);

    // Two sessions at once use the overflow; a third waits and gives up.
    {
        Session one(database);
        Session two(database);
        one.exec("SELECT 1");
        two.exec("SELECT 1");
        EXPECT_EQ(database.open_connections(), 2);
        Session three(database);
        EXPECT_THROW(three.exec("SELECT 1"), PoolExhausted);
    }
    EXPECT_EQ(database.open_connections(), 1); // the overflow connection was closed
    EXPECT_EQ(database.idle_connections(), 1);

    // A connection the server dropped is replaced. The kept one is the one the second session
    // opened; the first session's was closed on return.
    const int kept = database.run(backend);
    erp::testing::execute_sql(
        test_database_->url(), QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(kept));
    const int replaced = database.run(backend);
    EXPECT_NE(replaced, kept);
    EXPECT_EQ(database.open_connections(), 1);
}

// Ends a backend from another connection and waits until it is gone.
void end_backend(const QString& url, int pid)
{
    erp::testing::execute_sql(
        url, QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid));
}

int backend_of(Session& session)
{
    return session.exec_one("SELECT pg_backend_pid() AS pid").get<int>("pid");
}

// A kept connection is not checked before it is lent: a lost one fails its BEGIN, before
// anything of the unit of work was sent, and the unit of work begins again on a new one.
TEST_F(DbSessionTest, UnitsOfWorkSucceedAfterTheirKeptConnectionsWereEnded)
{
    Database database(test_database_->settings(),
        PoolOptions { .size = 2, .max_overflow = 0, .timeout = std::chrono::milliseconds(2000) });
    int kept[2] = { 0, 0 };
    {
        Session one(database);
        Session two(database);
        kept[0] = backend_of(one);
        kept[1] = backend_of(two);
    }
    ASSERT_EQ(database.idle_connections(), 2);
    // As a server restart ends them all.
    for (const int pid : kept) {
        end_backend(test_database_->url(), pid);
    }

    const QString code = unique_code("RETRY");
    const long long before = database.statement_count();
    const auto [pid, statements] = database.run([&](Session& session) {
        add_company_in(session, code);
        const int backend = backend_of(session);
        return std::pair(backend, session.statement_count());
    });
    EXPECT_NE(pid, kept[0]);
    EXPECT_NE(pid, kept[1]);
    EXPECT_EQ(statements, 2);
    EXPECT_EQ(database.statement_count(), before + 2);
    EXPECT_EQ(count_companies(code), 1);

    // The other ended one, met while the new one is in use, is replaced the same way.
    {
        Session busy(database);
        EXPECT_EQ(backend_of(busy), pid);
        const int other = database.run(backend_of);
        EXPECT_NE(other, kept[0]);
        EXPECT_NE(other, kept[1]);
        EXPECT_NE(other, pid);
    }
    EXPECT_EQ(database.open_connections(), 2);
}

// Once anything of the unit of work was sent, nothing is sent again: a lost connection and a
// failing statement each fail the unit of work, whose statement ran once.
TEST_F(DbSessionTest, NothingIsSentTwiceWhenAUnitOfWorkFails)
{
    erp::testing::execute_sql(test_database_->url(),
        "CREATE SEQUENCE IF NOT EXISTS sent_once_probe; SELECT setval('sent_once_probe', 1, "
        "false)");
    const auto probe = [&] {
        return database_->run([](Session& session) {
            return session.exec_scalar<long long>("SELECT last_value FROM sent_once_probe");
        });
    };

    // The first statement fails at the server.
    EXPECT_THROW(database_->run([](Session& session) {
        session.exec("SELECT nextval('sent_once_probe') / 0");
    }),
        DatabaseError);
    EXPECT_EQ(probe(), 1);

    // The connection is lost after the first statement.
    const QString code = unique_code("LOST");
    int lost = 0;
    try {
        database_->run([&](Session& session) {
            session.exec("SELECT nextval('sent_once_probe')");
            lost = backend_of(session);
            end_backend(test_database_->url(), lost);
            add_company_in(session, code);
        });
        FAIL() << "a statement ran on an ended connection";
    } catch (const ConnectionFailure& error) {
        EXPECT_TRUE(is_connection_failure(error));
    }
    EXPECT_EQ(probe(), 2);
    EXPECT_EQ(count_companies(code), 0);
    EXPECT_NE(database_->run(backend_of), lost);
}

} // namespace

namespace {

// Two units of work that take two advisory locks in opposite orders, both holding their first
// when they go for the second: the server ends one of them with a deadlock. `outside` marks
// each as having changed something outside the database.
struct CrossedUnits {
    explicit CrossedUnits(bool outside)
        : outside(outside)
    {
    }

    auto unit(const QString& first, const QString& second)
    {
        return [this, first, second, attempt = 0](Session& session) mutable {
            runs.fetch_add(1);
            if (outside) {
                session.mark_outside_effect();
            }
            session.exec("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))", { first });
            if (attempt++ == 0) {
                both_hold.arrive_and_wait();
            }
            session.exec("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))", { second });
            return attempt;
        };
    }

    bool outside;
    std::latch both_hold { 2 };
    std::atomic<int> runs { 0 };
};

} // namespace

TEST_F(DbSessionTest, ADeadlockedUnitOfWorkRunsOnceMoreOnANewSession)
{
    const QString a = unique_code("LA");
    const QString b = unique_code("LB");
    CrossedUnits units(false);
    int first_attempts = 0;
    std::thread other([&] { first_attempts = database_->run(units.unit(a, b)); });
    const int second_attempts = database_->run(units.unit(b, a));
    other.join();
    EXPECT_EQ(units.runs.load(), 3);
    EXPECT_EQ(first_attempts + second_attempts, 3); // one ran once, the other twice
}

TEST_F(DbSessionTest, ADeadlockKeepsItsSqlstateAndIsNotRunAgainAfterAnOutsideEffect)
{
    const QString a = unique_code("LC");
    const QString b = unique_code("LD");
    CrossedUnits units(true);
    std::atomic<int> failed { 0 };
    std::string sqlstate;
    const auto run = [&](const QString& first, const QString& second) {
        try {
            database_->run(units.unit(first, second));
        } catch (const DatabaseError& error) {
            sqlstate = error.sqlstate();
            EXPECT_TRUE(is_transaction_conflict(error));
            failed.fetch_add(1);
        }
    };
    std::thread other([&] { run(a, b); });
    run(b, a);
    other.join();
    EXPECT_EQ(failed.load(), 1);
    EXPECT_EQ(sqlstate, "40P01");
    EXPECT_EQ(units.runs.load(), 2);
}

TEST_F(DbSessionTest, OnlyConflictsRunAgainAndOnlyOnce)
{
    struct Case {
        const char* sqlstate;
        int runs;
    };
    for (const Case& c :
        { Case { "40P01", 2 }, Case { "40001", 2 }, Case { "23505", 1 }, Case { "57014", 1 } }) {
        int runs = 0;
        try {
            database_->run([&](Session& session) {
                ++runs;
                session.exec("SELECT 1");
                throw DatabaseError("refused", c.sqlstate);
            });
            ADD_FAILURE() << c.sqlstate << " did not leave run()";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.sqlstate(), c.sqlstate);
        }
        EXPECT_EQ(runs, c.runs) << c.sqlstate;
    }
    EXPECT_EQ(database_->open_connections(), database_->idle_connections());
}
