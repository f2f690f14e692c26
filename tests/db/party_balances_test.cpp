// The balances the database keeps per party (party_balances) against the sums over the live
// ledger rows, after every kind of write a writer can make, and under writers at once.
#include "infrastructure/database/session.h"
#include "support/area_fixtures.h"
#include "support/company_fixture.h"
#include "support/concurrency.h"
#include "support/refusals.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using erp::infrastructure::database::Session;
using erp::testing::dec;

// Writes ledger rows with plain SQL, then compares what party_balances holds with figures worked
// out by hand and with a fresh sum over party_transactions. Nothing here writes party_balances
// itself, so the kept figures can only come from the database side. Each exec is a unit of work of
// its own through with_session, and kept and mismatches read afterwards in units of their own. One
// fixture serves both tests: each test makes its own parties, while mismatches looks at the whole
// table, rows left by the other test included.
class PartyBalancesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fixture_ = std::make_unique<erp::testing::CompanyFixture>(); }
    static void TearDownTestSuite() { fixture_.reset(); }

    // Hands back whatever the action returns, void included, which exec relies on. An exception
    // from the action comes out of this call and takes the writes with it, as the end of the first
    // test checks.
    template <typename Action> static auto with_session(Action&& action)
    {
        return fixture_->database->run([&](Session& session) { return action(session); });
    }

    static void exec(const std::string& sql, const erp::infrastructure::database::SqlParams& params)
    {
        with_session([&](Session& session) { session.exec(sql, params); });
    }

    // Kept balances that differ from the sums over the live rows (a party whose rows sum to 0
    // may keep a 0 row or none).
    static long long mismatches()
    {
        // The FULL JOIN keeps parties found on one side only, and IS DISTINCT FROM counts their
        // null as a difference, where a plain <> would yield null and drop them. A party summing
        // to 10 with no kept row therefore counts as 1.
        return with_session([](Session& session) {
            return session.exec_scalar<long long>(R"sql(
SELECT count(*)
FROM (SELECT company_id, party_id, SUM(debit - credit) AS balance
      FROM party_transactions WHERE NOT is_deleted
      GROUP BY company_id, party_id HAVING SUM(debit - credit) <> 0) summed
FULL JOIN (SELECT * FROM party_balances WHERE balance <> 0) kept USING (company_id, party_id)
WHERE summed.balance IS DISTINCT FROM kept.balance)sql");
        });
    }

    // A party without a kept row reads as 0 instead of giving no result. The value is compared as
    // text, so expectations need both decimals: "10.00", not "10".
    static std::string kept(const QUuid& company, const QUuid& party)
    {
        return with_session([&](Session& session) {
            return session
                .exec_scalar<erp::core::Decimal>("SELECT COALESCE((SELECT balance FROM"
                                                 " party_balances WHERE company_id = $1"
                                                 " AND party_id = $2), 0)",
                    { company, party })
                .to_std_string();
        });
    }

    // The expected figures rely on a new card starting at a balance of 0.
    static QUuid party(const QUuid& company)
    {
        return erp::testing::new_party_card(*fixture_->database, company, user_).id;
    }

    static inline std::unique_ptr<erp::testing::CompanyFixture> fixture_;
    static inline const QUuid user_ = QUuid::createUuid();
};

// Rows are written with the columns the ledger needs; $1 company, $2 party, $3 debit, $4 credit.
constexpr const char* kInsert
    = "INSERT INTO party_transactions (id, company_id, party_id, transaction_date, document_type,"
      " debit, credit, currency, exchange_rate, document_no, version)"
      " VALUES (gen_random_uuid(), $1, $2, now(), 'manual_debit', $3, $4, 'TRY', 1, $5, 1)";

TEST_F(PartyBalancesTest, FollowEveryWriteOfTheLedger)
{
    const QUuid company = fixture_->company;
    const QUuid other_company = fixture_->other_company;
    const QUuid a = party(company);
    const QUuid b = party(company);
    const QUuid c = party(other_company);

    // The three strings are the balances expected after the write, in the order of the parties.
    struct Step {
        const char* what;
        std::function<void()> write;
        const char* a;
        const char* b;
        const char* c;
    };
    const std::vector<Step> steps {
        { "one row each",
            [&] {
                // A balance is debit minus credit, so the credit of 40 in the next row leaves b at
                // -40.
                exec(kInsert, { company, a, dec("100"), dec("0"), "R1" });
                exec(kInsert, { company, b, dec("0"), dec("40"), "R2" });
                exec(kInsert, { other_company, c, dec("7.5"), dec("0"), "R3" });
            },
            "100.00", "-40.00", "7.50" },
        { "many rows of several parties in one statement",
            [&] {
                // Even numbers go to a and odd ones to b: 2+4+6+8+10 = 30 lifts a from 100 to 130,
                // and 1+3+5+7+9 = 25 lifts b from -40 to -15.
                exec(
                    "INSERT INTO party_transactions (id, company_id, party_id, transaction_date,"
                    " document_type, debit, credit, currency, exchange_rate, document_no, version)"
                    " SELECT gen_random_uuid(), $1, CASE WHEN g % 2 = 0 THEN $2::uuid ELSE $3::uuid END,"
                    " now(), 'manual_debit', g, 0, 'TRY', 1, 'R4', 1 FROM generate_series(1, 10) g",
                    { company, a, b });
            },
            "130.00", "-15.00", "7.50" },
        { "an amount changed",
            [&] { exec("UPDATE party_transactions SET debit = 60 WHERE document_no = 'R1'", {}); },
            "90.00", "-15.00", "7.50" },
        { "a row moved to another party",
            [&] {
                // Both the old and the new party have to change: R1 is worth 60 by now, so a falls
                // from 90 to 30 and b rises from -15 to 45.
                exec("UPDATE party_transactions SET party_id = $1::uuid WHERE document_no = 'R1'", { b });
            },
            "30.00", "45.00", "7.50" },
        { "rows removed softly, then one brought back",
            [&] {
                // Without the R4 rows a stands at 0 and b at 60 - 40 = 20. Only the row of 10
                // comes back next, and it belongs to a.
                exec(
                    "UPDATE party_transactions SET is_deleted = true WHERE document_no = 'R4'", {});
                exec("UPDATE party_transactions SET is_deleted = false WHERE document_no = 'R4'"
                     " AND debit = 10",
                    {});
            },
            "10.00", "20.00", "7.50" },
        { "a change that moves no money",
            [&] {
                exec("UPDATE party_transactions SET description = 'not' WHERE document_no = 'R3'",
                    {});
            },
            "10.00", "20.00", "7.50" },
        { "rows deleted for good",
            [&] { exec("DELETE FROM party_transactions WHERE document_no = 'R1'", {}); }, "10.00",
            "-40.00", "7.50" },
    };
    // Checking after each step shows which kind of write went astray. The last one takes the 60 of
    // R1 from b again: 20 - 60 = -40.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.write();
        EXPECT_EQ(kept(company, a), step.a);
        EXPECT_EQ(kept(company, b), step.b);
        EXPECT_EQ(kept(other_company, c), step.c);
        EXPECT_EQ(mismatches(), 0);
    }
    // A rolled-back unit of work leaves the kept balance as it was.
    EXPECT_THROW(with_session([&](Session& session) {
        // The insert succeeds before the throw, so a kept balance that outlived the rollback would
        // read 15.00.
        session.exec(kInsert, { company, a, dec("5"), dec("0"), "R5" });
        throw std::runtime_error("given up");
    }),
        std::runtime_error);
    EXPECT_EQ(kept(company, a), "10.00");
    EXPECT_EQ(mismatches(), 0);
}

TEST_F(PartyBalancesTest, WritersAtOnceOnTheSamePartiesAllCount)
{
    const QUuid company = fixture_->company;
    const QUuid a = party(company);
    const QUuid b = party(company);
    // Each writer posts on both parties in one statement, half of them naming them the other
    // way round; the kept rows are written in key order, so none waits for another in a circle.
    erp::testing::all_at_once(8, [&](int i) {
        // The party in $2 gets 1 and the one in $3 gets 2. Swapping them by the parity of i
        // changes both the order of the parties and the amounts they receive.
        exec("INSERT INTO party_transactions (id, company_id, party_id, transaction_date,"
             " document_type, debit, credit, currency, exchange_rate, document_no, version)"
             " SELECT gen_random_uuid(), $1, x.party, now(), 'manual_debit', x.debit, 0, 'TRY', 1,"
             " 'W', 1 FROM (VALUES ($2::uuid, 1), ($3::uuid, 2)) AS x(party, debit)",
            { company, i % 2 ? a : b, i % 2 ? b : a });
    });
    // Four writers give this party 1 and four give it 2, so 4 + 8 = 12, and the same holds for b.
    // A lost update would leave less.
    EXPECT_EQ(kept(company, a), "12.00");
    EXPECT_EQ(kept(company, b), "12.00");
    EXPECT_EQ(mismatches(), 0);
}

} // namespace
