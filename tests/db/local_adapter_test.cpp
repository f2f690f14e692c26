// The frame of local-mode callables: write check, context, one unit of work, and the conflict
// refusal of a create, against the real server.
#include "application/cash/cash_service.h"
#include "core/exceptions.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/repositories/cash_repository.h"
#include "presentation/qt/adapters/local_adapter.h"
#include "support/company_fixture.h"
#include "support/refusals.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using erp::application::cash::CashService;
using erp::infrastructure::database::Session;
using erp::infrastructure::repositories::SqlCashRepository;
using erp::presentation::adapters::Actor;
using erp::presentation::adapters::LocalAdapter;
using erp::presentation::adapters::TakenKeys;
using erp::testing::dec;
namespace core = erp::core;

// Pairs the sentence shown to the user with the constraint names that may trigger it. The match is
// by name: a unique violation of a constraint not in this list reaches the caller as the raw
// database error, so a rename in the schema has to be repeated here.
const TakenKeys kBoxCodeTaken { QStringLiteral("Bu kasa kodu daha önce kullanılmış."),
    { "uq_cash_accounts_company_id" } };

// Googletest builds a new object for each test, so calls_ and read_only_ start fresh, while the
// fixture and its database are shared by the whole suite. Nothing here clears the rows between
// tests, so a test that commits a box uses a code of its own.
class LocalAdapterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fixture_ = std::make_unique<erp::testing::CompanyFixture>(); }
    static void TearDownTestSuite() { fixture_.reset(); }

    // Both callbacks capture this and log into calls_, so the order of entries shows the order in
    // which the adapter called them. The adapter must not outlive the test object.
    LocalAdapter adapter()
    {
        return LocalAdapter(
            *fixture_->database,
            [this] {
                // Logged before the throw, so a refused write still leaves its entry.
                calls_.append(QStringLiteral("write"));
                if (read_only_) {
                    throw core::AuthorizationError("salt okunur");
                }
            },
            [this] {
                calls_.append(QStringLiteral("context"));
                return std::pair { fixture_->company, user_ };
            });
    }

    // Counts in a separate unit of work, after the adapter's own has ended, so it finds only what
    // was committed. There is no filter on company or on removed boxes.
    static long long boxes_named(const QString& code)
    {
        return fixture_->database->run([&](Session& session) {
            return session.exec_scalar<long long>(
                "SELECT count(*) FROM cash_accounts WHERE code = $1", { code });
        });
    }

    // A box row written as it is, past the service's checks.
    static void insert_box(Session& session, const char* code, const QUuid& company)
    {
        // The id is generated anew for each row, so only the company and code pair can collide. An
        // unknown company breaks the foreign key instead.
        session.exec("INSERT INTO cash_accounts (id, company_id, code, name, currency,"
                     " opening_balance, is_active, version)"
                     " VALUES (gen_random_uuid(), $1, $2, 'x', 'TRY', 0, true, 1)",
            { company, QString::fromLatin1(code) });
    }

    static inline std::unique_ptr<erp::testing::CompanyFixture> fixture_;
    static inline const QUuid user_ = QUuid::createUuid();
    QStringList calls_;
    bool read_only_ = false;
};

TEST_F(LocalAdapterTest, AReadTakesTheContextAndRunsOneUnitOfWork)
{
    const Actor seen = adapter().read([](Session& session, const Actor& actor) {
        session.exec("SELECT 1");
        return actor;
    });
    EXPECT_EQ(seen.company_id, fixture_->company);
    EXPECT_EQ(seen.user_id, user_);
    // A read leaves no "write" entry: the write check is not consulted.
    EXPECT_EQ(calls_, QStringList { "context" });
}

TEST_F(LocalAdapterTest, AWriteChecksAccessBeforeTheContextAndBeforeAnySession)
{
    read_only_ = true;
    // Taken before the refused write and compared after it, to prove that the refusal sent no
    // statement at all.
    const long long statements = fixture_->database->statement_count();
    bool ran = false;
    EXPECT_THROW(
        adapter().write([&](Session&, const Actor&) { ran = true; }), core::AuthorizationError);
    EXPECT_FALSE(ran);
    EXPECT_EQ(calls_, QStringList { "write" });
    EXPECT_EQ(fixture_->database->statement_count(), statements);

    read_only_ = false;
    // The log accumulates within a test; without this the next check would see the refused
    // attempt's "write" as well.
    calls_.clear();
    adapter().write([&](Session&, const Actor&) { ran = true; });
    EXPECT_TRUE(ran);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(calls_, (QStringList { "write", "context" }));
}

TEST_F(LocalAdapterTest, ACreateTurnsAViolationOfItsKeyIntoTheAreasTextAfterTheRollback)
{
    const auto cash = adapter().over<SqlCashRepository, CashService>();
    const auto create = [&](const char* code) {
        return cash.create(kBoxCodeTaken, &CashService::create_account,
            erp::application::cash::CreateCashAccountCommand { QString::fromLatin1(code),
                QStringLiteral("Kasa"), QStringLiteral("TRY"), dec("0"), true });
    };
    const auto first = create("ADP-1");
    cash.write(&CashService::delete_account, first.id);
    // The service sees only live boxes; the unique key also holds the removed one.
    EXPECT_EQ(erp::testing::refusal_of([&] { create("ADP-1"); }),
        erp::testing::rule("Bu kasa kodu daha önce kullanılmış."));
    // The one row is the removed box: deletion left it in the table, and the refused create added
    // nothing.
    EXPECT_EQ(boxes_named(QStringLiteral("ADP-1")), 1);

    // Errors of the family pass unchanged.
    create("ADP-2");
    // The lower-case code is refused as 'ADP-2', in a sentence that differs from kBoxCodeTaken's,
    // so the refusal came from the service and not from the translated constraint.
    EXPECT_EQ(erp::testing::refusal_of([&] { create("adp-2"); }),
        erp::testing::rule("'ADP-2' kasa kodu daha önce kullanılmış."));
}

// Only the keys a create names mean "already used": a missing linked row has a sentence of its
// own, any other violation passes as the server raised it; each after the rollback.
TEST_F(LocalAdapterTest, ACreateReadsAViolationByTheConstraintItBroke)
{
    // Committed before the cases run, so that the two cases inserting ADP-K again break the unique
    // key.
    fixture_->database->run(
        [&](Session& session) { insert_box(session, "ADP-K", fixture_->company); });
    // Each case sets exactly one outcome: a refusal, or the SQLSTATE of the error that must pass
    // through.
    struct Case {
        const char* name;
        TakenKeys keys;
        std::function<void(Session&)> write;
        std::optional<erp::testing::Refusal> refusal;
        const char* passed_sqlstate; // when no refusal
    };
    const Case cases[] = {
        { "its key", kBoxCodeTaken,
            [](Session& session) { insert_box(session, "ADP-K", fixture_->company); },
            erp::testing::rule("Bu kasa kodu daha önce kullanılmış."), nullptr },
        { "a key it does not name", TakenKeys { kBoxCodeTaken.text, { "uq_users_username" } },
            [](Session& session) { insert_box(session, "ADP-K", fixture_->company); }, std::nullopt,
            "23505" },
        { "a missing linked row", kBoxCodeTaken,
            [](Session& session) { insert_box(session, "ADP-F", QUuid::createUuid()); },
            erp::testing::missing("Kaydın bağlı olduğu kayıtlardan biri bulunamadı."), nullptr },
        { "a not-null column", kBoxCodeTaken,
            [](Session& session) {
                // Written out because insert_box always supplies a name, and this case needs it to
                // be NULL.
                session.exec("INSERT INTO cash_accounts (id, company_id, code, name, currency,"
                             " opening_balance, is_active, version)"
                             " VALUES (gen_random_uuid(), $1, 'ADP-N', NULL, 'TRY', 0, true, 1)",
                    { fixture_->company });
            },
            std::nullopt, "23502" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto create = [&] {
            adapter().create(c.keys, [&](Session& session, const Actor&) {
                // This insert succeeds before the failing one in the same unit of work. Its
                // absence afterwards proves the rollback; the failing statement alone would leave
                // nothing to look for.
                insert_box(session, "ADP-RB", fixture_->company);
                c.write(session);
            });
        };
        if (c.refusal) {
            EXPECT_EQ(erp::testing::refusal_of(create), c.refusal);
        } else {
            try {
                create();
                // Without this, a create that wrongly succeeded would let the case pass silently.
                ADD_FAILURE() << "the create went through";
            } catch (const erp::infrastructure::database::DatabaseError& error) {
                EXPECT_EQ(error.sqlstate(), c.passed_sqlstate);
            }
        }
        EXPECT_EQ(boxes_named(QStringLiteral("ADP-RB")), 0);
    }
}

TEST_F(LocalAdapterTest, OtherFailuresPassUnchangedAndRollBack)
{
    const auto write_then = [&](const char* sql) {
        adapter().create(kBoxCodeTaken, [&](Session& session, const Actor&) {
            insert_box(session, "ADP-RB", fixture_->company);
            session.exec(sql);
        });
    };
    // An unknown column is a database error but no constraint violation, so the taken-key text
    // must not replace it.
    EXPECT_THROW(write_then("SELECT no_such_column FROM cash_accounts"),
        erp::infrastructure::database::DatabaseError);
    EXPECT_EQ(boxes_named(QStringLiteral("ADP-RB")), 0);

    // The lambda only throws, so its return type is spelled out; otherwise it would be deduced as
    // void.
    EXPECT_THROW(adapter().create(kBoxCodeTaken,
                     [](Session&, const Actor&) -> int { throw std::runtime_error("boom"); }),
        std::runtime_error);
}

// A unit of work the server rolls back for a conflict with another desktop runs once more; a
// second conflict is one Turkish sentence, never the server's text.
TEST_F(LocalAdapterTest, AConflictRunsOnceMoreAndThenIsOneSentence)
{
    using erp::infrastructure::database::DatabaseError;
    // Lives outside the callable, so it counts across the retry. Anything a callable changes
    // outside its session is likewise repeated when the unit of work runs again.
    int runs = 0;
    const int value = adapter().write([&](Session& session, const Actor&) {
        session.exec("SELECT 1");
        // Only the first run raises the deadlock code, 40P01; the second gets past it and returns
        // 7, which must reach the caller.
        if (++runs == 1) {
            throw DatabaseError("deadlock detected", "40P01");
        }
        return 7;
    });
    EXPECT_EQ(value, 7);
    EXPECT_EQ(runs, 2);

    runs = 0;
    try {
        adapter().write([&](Session&, const Actor&) -> int {
            ++runs;
            // Thrown on every run, so the retry fails too and the adapter has to give up with a
            // ConcurrencyError.
            throw DatabaseError("could not serialize access", "40001");
        });
        ADD_FAILURE() << "the conflict did not reach the caller";
    } catch (const core::ConcurrencyError& error) {
        EXPECT_EQ(error.message(), erp::presentation::adapters::kConflictText);
        // The literal pins the wording itself; comparing with the constant alone would accept any
        // change to it.
        EXPECT_EQ(error.message(),
            QStringLiteral("İşlem, başka bir kullanıcının aynı anda yaptığı işlemle çakıştı. "
                           "Lütfen yeniden deneyin."));
    }
    // One run and one retry: there is no third attempt.
    EXPECT_EQ(runs, 2);
}

} // namespace
