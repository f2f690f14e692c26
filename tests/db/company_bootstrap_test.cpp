/*
 * Checks that ensure_default_company creates the company row when there is none and returns the id
 * of the existing row afterwards. Each test has its own database, and every call runs inside
 * database_->run, which keeps the work when the callback returns and drops it when the callback
 * throws. Counting the rows in a later session shows which of the two happened. The last test
 * overlaps two sessions, which must agree on one company.
 */
#include "infrastructure/bootstrap/company_bootstrap.h"
#include "infrastructure/database/database.h"
#include "support/concurrency.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

using erp::infrastructure::bootstrap::ensure_default_company;
using erp::infrastructure::database::Database;
using erp::infrastructure::database::Session;

class CompanyBootstrapTest : public ::testing::Test {
protected:
    void SetUp() override { database_ = erp::testing::make_database(test_database_); }

    // Counts in a session of its own, so only committed rows are seen.
    long long companies()
    {
        return database_->run([](Session& session) {
            return session.exec_one("SELECT count(*) AS n FROM companies").get<long long>("n");
        });
    }

    // Declared before database_ and so destroyed after it: the connections are gone before the
    // test database is.
    erp::testing::TestDatabase test_database_;
    std::unique_ptr<Database> database_;
};

TEST_F(CompanyBootstrapTest, CreatesTheCompanyOnceAndFindsItAfterwards)
{
    ASSERT_EQ(companies(), 0);
    const QUuid first
        = database_->run([](Session& session) { return ensure_default_company(session); });
    const auto row = database_->run([&](Session& session) {
        return session.exec_one("SELECT * FROM companies WHERE id = $1", { first });
    });
    EXPECT_EQ(row.get<QString>("code"), "VELKORDIN");
    EXPECT_EQ(row.get<QString>("legal_name"), "Velkordin Medya");
    EXPECT_EQ(row.get<QString>("trade_name"), "Velkordin Medya");
    EXPECT_EQ(row.get<QString>("default_currency"), "TRY");
    EXPECT_TRUE(row.get<bool>("is_active"));
    EXPECT_EQ(row.get<int>("version"), 1);
    EXPECT_EQ(row.get<std::optional<QUuid>>("created_by_id"), std::nullopt);
    for (const char* empty :
        { "tax_office", "tax_number", "mersis_number", "phone", "email", "address", "logo_path" }) {
        EXPECT_TRUE(row.is_null(empty)) << empty;
    }

    // Later logins, one after the other, get the same company, also after a renaming.
    database_->run([](Session& session) {
        // The code stays as it was, so the lookup must not depend on the legal name.
        session.exec(
            "UPDATE companies SET legal_name = 'Yeni Unvan Ltd.' WHERE code = 'VELKORDIN'");
    });
    for (int login = 0; login < 2; ++login) {
        EXPECT_EQ(database_->run([](Session& session) { return ensure_default_company(session); }),
            first);
    }
    EXPECT_EQ(companies(), 1);
}

TEST_F(CompanyBootstrapTest, RunsInTheCallersSessionAndNeverCommits)
{
    // The exception leaves through run and undoes the insert. Had the function committed by
    // itself, the count below would be 1.
    EXPECT_THROW(database_->run([](Session& session) {
        EXPECT_FALSE(ensure_default_company(session).isNull());
        throw std::runtime_error("login failed later");
    }),
        std::runtime_error);
    EXPECT_EQ(companies(), 0);

    // Within one session the new row is visible to the next call.
    const auto [a, b] = database_->run([](Session& session) {
        return std::pair { ensure_default_company(session), ensure_default_company(session) };
    });
    EXPECT_EQ(a, b);
    EXPECT_EQ(companies(), 1);
}

TEST_F(CompanyBootstrapTest, TwoStartsAtOnceShareOneCompany)
{
    QUuid first;
    QUuid second;
    erp::testing::overlapped(
        [&](const auto& hold) {
            first = database_->run([&](Session& session) {
                const QUuid id = ensure_default_company(session);
                // Called after the insert but before run can commit, so the second call meets a
                // row that it cannot see yet.
                hold();
                return id;
            });
        },
        [&] {
            second
                = database_->run([](Session& session) { return ensure_default_company(session); });
        });
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(second, first);
    EXPECT_EQ(companies(), 1);
}

} // namespace
