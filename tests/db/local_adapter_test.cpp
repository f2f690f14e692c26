// The frame of local-mode callables: write check, context, one unit of work, and the conflict
// text of a create, against the real server.
#include "application/cash/cash_service.h"
#include "core/exceptions.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/repositories/cash_repository.h"
#include "presentation/qt/adapters/local_adapter.h"
#include "support/company_fixture.h"
#include "support/refusals.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using erp::application::cash::CashService;
using erp::infrastructure::database::Session;
using erp::infrastructure::repositories::SqlCashRepository;
using erp::presentation::adapters::Actor;
using erp::presentation::adapters::LocalAdapter;
using erp::testing::dec;
namespace core = erp::core;

class LocalAdapterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fixture_ = std::make_unique<erp::testing::CompanyFixture>(); }
    static void TearDownTestSuite() { fixture_.reset(); }

    LocalAdapter adapter()
    {
        return LocalAdapter(
            *fixture_->database,
            [this] {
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

    static long long boxes_named(const QString& code)
    {
        return fixture_->database->run([&](Session& session) {
            return session.exec_scalar<long long>(
                "SELECT count(*) FROM cash_accounts WHERE code = $1", { code });
        });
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
    EXPECT_EQ(calls_, QStringList { "context" });
}

TEST_F(LocalAdapterTest, AWriteChecksAccessBeforeTheContextAndBeforeAnySession)
{
    read_only_ = true;
    const long long statements = fixture_->database->statement_count();
    bool ran = false;
    EXPECT_THROW(
        adapter().write([&](Session&, const Actor&) { ran = true; }), core::AuthorizationError);
    EXPECT_FALSE(ran);
    EXPECT_EQ(calls_, QStringList { "write" });
    EXPECT_EQ(fixture_->database->statement_count(), statements);

    read_only_ = false;
    calls_.clear();
    adapter().write([&](Session&, const Actor&) { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(calls_, (QStringList { "write", "context" }));
}

TEST_F(LocalAdapterTest, ACreateTurnsAnIntegrityViolationIntoTheAreasTextAfterTheRollback)
{
    const auto cash = adapter().over<SqlCashRepository, CashService>();
    const auto create = [&](const char* code) {
        return cash.create(QStringLiteral("Bu kasa kodu daha önce kullanılmış."),
            &CashService::create_account,
            erp::application::cash::CreateCashAccountCommand { QString::fromLatin1(code),
                QStringLiteral("Kasa"), QStringLiteral("TRY"), dec("0"), true });
    };
    const auto first = create("ADP-1");
    cash.write(&CashService::delete_account, first.id);
    // The service sees only live boxes; the unique key also holds the removed one.
    EXPECT_EQ(erp::testing::refusal_of([&] { create("ADP-1"); }),
        erp::testing::rule("Bu kasa kodu daha önce kullanılmış."));
    EXPECT_EQ(boxes_named(QStringLiteral("ADP-1")), 1);

    // Errors of the family pass unchanged.
    create("ADP-2");
    EXPECT_EQ(erp::testing::refusal_of([&] { create("adp-2"); }),
        erp::testing::rule("'ADP-2' kasa kodu daha önce kullanılmış."));
}

TEST_F(LocalAdapterTest, OtherFailuresPassUnchangedAndRollBack)
{
    const QString conflict = QStringLiteral("çakışma");
    const auto write_then = [&](const char* sql) {
        adapter().create(conflict, [&](Session& session, const Actor& actor) {
            session.exec(
                "INSERT INTO cash_accounts (id, company_id, code, name, currency, "
                "opening_balance, is_active, created_by_id, updated_by_id, version) VALUES "
                "(gen_random_uuid(), $1, 'ADP-RB', 'x', 'TRY', 0, true, $2, $2, 1)",
                { actor.company_id, actor.user_id });
            session.exec(sql);
        });
    };
    EXPECT_THROW(write_then("SELECT no_such_column FROM cash_accounts"),
        erp::infrastructure::database::DatabaseError);
    EXPECT_EQ(boxes_named(QStringLiteral("ADP-RB")), 0);

    EXPECT_THROW(adapter().create(conflict,
                     [](Session&, const Actor&) -> int { throw std::runtime_error("boom"); }),
        std::runtime_error);
}

// A unit of work the server rolls back for a conflict with another desktop runs once more; a
// second conflict is one Turkish sentence, never the server's text.
TEST_F(LocalAdapterTest, AConflictRunsOnceMoreAndThenIsOneSentence)
{
    using erp::infrastructure::database::DatabaseError;
    int runs = 0;
    const int value = adapter().write([&](Session& session, const Actor&) {
        session.exec("SELECT 1");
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
            throw DatabaseError("could not serialize access", "40001");
        });
        ADD_FAILURE() << "the conflict did not reach the caller";
    } catch (const core::ConcurrencyError& error) {
        EXPECT_EQ(error.message(), erp::presentation::adapters::kConflictText);
        EXPECT_EQ(error.message(),
            QStringLiteral("İşlem, başka bir kullanıcının aynı anda yaptığı işlemle çakıştı. "
                           "Lütfen yeniden deneyin."));
    }
    EXPECT_EQ(runs, 2);
}

} // namespace
