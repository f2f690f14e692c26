/*
 * Runs the first administrator's seeding against a real test database and checks how its password
 * is taken from the environment. The fixture's cases share one database and empty the users table
 * before they start, so each sees a new installation. Seeding goes through Database::run and its
 * result is compared with the rows left behind. The environment test needs no database and stands
 * outside the fixture.
 */
#include "core/exceptions.h"
#include "core/security.h"
#include "infrastructure/bootstrap/first_user.h"
#include "infrastructure/database/session.h"
#include "support/concurrency.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

using erp::core::BcryptPasswordHasher;
using erp::infrastructure::bootstrap::ensure_first_user;
using erp::infrastructure::bootstrap::FirstUserStatus;
using erp::infrastructure::database::Database;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::SqlRow;

namespace {

const QString kPassword = QStringLiteral("Ilk-Parola-2026");

class FirstUserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test_database_ = std::make_unique<erp::testing::TestDatabase>();
        database_ = erp::testing::make_database(*test_database_);
    }
    static void TearDownTestSuite()
    {
        // database_ was made from *test_database_, so it is released first, in the reverse of the
        // set-up order.
        database_.reset();
        test_database_.reset();
    }

    // Every case starts from the empty table a new database has.
    void SetUp() override
    {
        db().run([](Session& session) { session.exec(std::string_view("DELETE FROM users")); });
    }

    static Database& db() { return *database_; }
    FirstUserStatus seed(const std::optional<QString>& password)
    {
        return db().run(
            [&](Session& session) { return ensure_first_user(session, hasher, password); });
    }
    static int user_count()
    {
        return db().run([](Session& session) {
            return session.exec_one(std::string_view("SELECT count(*)::int AS n FROM users"))
                .get<int>("n");
        });
    }

    // The 10 is the bcrypt cost; it comes back as the middle part of the "$2b$10$" prefix checked
    // below.
    const BcryptPasswordHasher hasher { 10 };

private:
    static inline std::unique_ptr<erp::testing::TestDatabase> test_database_;
    static inline std::unique_ptr<Database> database_;
};

TEST_F(FirstUserTest, EmptyTableWithPasswordGetsOneAdminAndOnlyOnce)
{
    EXPECT_EQ(seed(kPassword), FirstUserStatus::Created);
    EXPECT_EQ(seed(kPassword), FirstUserStatus::UsersExist);
    // An existing user outranks a missing password: the answer is UsersExist, not PasswordMissing.
    EXPECT_EQ(seed(std::nullopt), FirstUserStatus::UsersExist);
    ASSERT_EQ(user_count(), 1);

    const SqlRow row = db().run(
        [](Session& session) { return session.exec_one(std::string_view("SELECT * FROM users")); });
    EXPECT_EQ(row.get<QString>("username"), QStringLiteral("admin"));
    EXPECT_EQ(row.get<QString>("display_name"), QString::fromUtf8("Yönetici"));
    EXPECT_TRUE(row.get<bool>("is_active"));
    EXPECT_EQ(row.get<int>("failed_login_count"), 0);
    const QString hash = row.get<QString>("password_hash");
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$2b$10$")));
    // Bcrypt salts each hash, so the stored text can't be compared with a second hash of the
    // password; verify has to do it.
    EXPECT_TRUE(hasher.verify(kPassword, hash));
}

TEST_F(FirstUserTest, WithoutPasswordNoUserIsCreated)
{
    EXPECT_EQ(seed(std::nullopt), FirstUserStatus::PasswordMissing);
    // A null string inside a filled optional counts the same as no optional at all.
    EXPECT_EQ(seed(QString()), FirstUserStatus::PasswordMissing);
    EXPECT_EQ(user_count(), 0);
    EXPECT_TRUE(erp::infrastructure::bootstrap::missing_admin_password_message().contains(
        QStringLiteral("ERP_ADMIN_PASSWORD")));
}

TEST_F(FirstUserTest, WeakPasswordIsRefusedByThePasswordRules)
{
    EXPECT_THROW(seed(QStringLiteral("kisa")), erp::core::ValidationError);
    // Long enough to differ from the four-letter case above, but without a capital letter.
    EXPECT_THROW(seed(QStringLiteral("tamamen-kucuk-harf-1")), erp::core::ValidationError);
    EXPECT_EQ(user_count(), 0);
}

TEST_F(FirstUserTest, TwoStartsAtOnceCreateOneAdminAndBothSucceed)
{
    // Both start at a value that neither check below expects, so a start that never ran can't
    // pass.
    FirstUserStatus first = FirstUserStatus::PasswordMissing;
    FirstUserStatus second = FirstUserStatus::PasswordMissing;
    erp::testing::overlapped(
        [&](const auto& hold) {
            first = db().run([&](Session& session) {
                const FirstUserStatus status = ensure_first_user(session, hasher, kPassword);
                // Called after the seeding but still inside the run, so the first start's work is
                // open while the second one comes.
                hold();
                return status;
            });
        },
        [&] { second = seed(kPassword); });
    EXPECT_EQ(first, FirstUserStatus::Created);
    EXPECT_EQ(second, FirstUserStatus::UsersExist);
    EXPECT_EQ(user_count(), 1);
}

TEST(FirstUserPassword, TakenFromTheEnvironmentAndRemovedThere)
{
    using erp::infrastructure::bootstrap::take_admin_password_from_environment;
    qputenv("ERP_ADMIN_PASSWORD", QString::fromUtf8("Gizli-Şifre-42").toUtf8());
    EXPECT_EQ(take_admin_password_from_environment(), QString::fromUtf8("Gizli-Şifre-42"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("ERP_ADMIN_PASSWORD"));
    // The first read removed the variable, so a second read finds nothing.
    EXPECT_EQ(take_admin_password_from_environment(), std::nullopt);
    // An empty value counts as no password.
    qputenv("ERP_ADMIN_PASSWORD", QByteArray());
    EXPECT_EQ(take_admin_password_from_environment(), std::nullopt);
}

} // namespace
