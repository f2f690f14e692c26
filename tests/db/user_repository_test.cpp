/*
 * Tests SqlUserRepository and the login flow on top of it against one test database that the whole
 * suite shares. Rows are written through the repository or by direct SQL, the code under test then
 * runs in a session of its own, and the stored row is read back in yet another one, so the checks
 * see committed data. Nothing is cleaned up between tests, so each test works with usernames that
 * no other test here uses. The login tests cover counting failures, locking, unlocking and
 * refusing deleted or inactive users, and the last test covers role codes.
 */
#include "application/identity/authentication_service.h"
#include "application/identity/login_unit_of_work.h"
#include "core/exceptions.h"
#include "core/security.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/user_repository.h"
#include "support/concurrency.h"
#include "support/test_database.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using erp::application::identity::AuthenticatedUser;
using erp::application::identity::AuthenticationService;
using erp::application::identity::LoginCommand;
using erp::application::identity::run_login_committing_failure;
using erp::core::AuthenticationError;
using erp::core::BcryptPasswordHasher;
using erp::domain::identity::User;
using erp::infrastructure::database::Database;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::SqlRow;
using erp::infrastructure::repositories::SqlUserRepository;

namespace {

using Codes = std::vector<QString>;

const QString kRight = QStringLiteral("Dogru-Parola1");
const QString kWrong = QStringLiteral("Yanlis-Parola1");

// Holds the database for all tests and the helpers that fill it. Everything is static because the
// database is made once per suite, so a row left by one test is still there for the next.
class UserRepositoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The test database has to exist first, because make_database builds the Database from it.
        test_database_ = std::make_unique<erp::testing::TestDatabase>();
        database_ = erp::testing::make_database(*test_database_);
    }
    static void TearDownTestSuite()
    {
        // Released in the reverse order of creation, so the Database is gone before the test
        // database it was built from.
        database_.reset();
        test_database_.reset();
    }

    // Valid only between SetUpTestSuite and TearDownTestSuite, as it dereferences the pointer
    // without a check.
    static Database& db() { return *database_; }

    // A stored user with `password_hash`, committed.
    static User add_user(
        const QString& username, const QString& password_hash = QStringLiteral("x"))
    {
        // The id is already set when the User is constructed, so the returned object can be used
        // to find the stored row. The default hash "x" is just a filler for tests that never log
        // the user in.
        const User user(username, password_hash, QStringLiteral("Ad ") + username);
        db().run([&](Session& session) { SqlUserRepository(session).save(user); });
        return user;
    }
    static SqlRow user_row(const QUuid& id)
    {
        return db().run([&](Session& session) {
            // Reads the table directly, with no filter on is_deleted, so tests can inspect removed
            // users and columns such as version that they do not read through User.
            return session.exec_one(std::string_view("SELECT * FROM users WHERE id = $1"), { id });
        });
    }
    static QUuid add_company(const QString& code)
    {
        const QUuid id = QUuid::createUuid();
        db().run([&](Session& session) {
            // $2 is used twice, so the code also serves as the legal name.
            session.exec(std::string_view("INSERT INTO companies (id, code, legal_name, "
                                          "default_currency, is_active, version) "
                                          "VALUES ($1, $2, $2, 'TRY', true, 1)"),
                { id, code });
        });
        return id;
    }
    static QUuid add_role(const QUuid& company_id, const QString& code, bool deleted = false)
    {
        const QUuid id = QUuid::createUuid();
        db().run([&](Session& session) {
            // $3 fills both code and name. Passing `deleted` as true creates a role that is
            // soft-deleted from the start.
            session.exec(std::string_view("INSERT INTO roles (id, company_id, code, name, "
                                          "is_system, is_deleted, version) "
                                          "VALUES ($1, $2, $3, $3, false, $4, 1)"),
                { id, company_id, code, deleted });
        });
        return id;
    }
    static void link(const QUuid& user_id, const QUuid& role_id, const QUuid& company_id)
    {
        db().run([&](Session& session) {
            // The link row carries a company id of its own beside the role id. The tests pass the
            // company the role belongs to.
            session.exec(std::string_view("INSERT INTO user_roles (user_id, role_id, company_id) "
                                          "VALUES ($1, $2, $3)"),
                { user_id, role_id, company_id });
        });
    }

    // One login attempt as the composition root makes it: one session, the refusal committed.
    static AuthenticatedUser login(
        const BcryptPasswordHasher& hasher, const QString& username, const QString& password)
    {
        // The helper receives a way to run a unit of work instead of a session, which lets it
        // commit the failure count and still let AuthenticationError reach the caller. An
        // exception thrown straight out of db().run would skip the commit that follows a normal
        // return.
        return run_login_committing_failure<Session>([&](auto&& body) { return db().run(body); },
            [&](Session& session) {
                // Repository and service are built anew for each attempt, so the only thing one
                // attempt can pass on to the next is the stored row.
                SqlUserRepository users(session);
                return AuthenticationService(users, hasher)
                    .login(LoginCommand { username, password });
            });
    }

private:
    static inline std::unique_ptr<erp::testing::TestDatabase> test_database_;
    static inline std::unique_ptr<Database> database_;
};

TEST_F(UserRepositoryTest, SavedNewUserGetsTheDefaultsAndReadsBack)
{
    User user(
        QStringLiteral("ayse"), QStringLiteral("$2b$10$hash"), QString::fromUtf8("Ayşe Işık"));
    // A value other than zero shows that the count is really stored and not replaced by a default.
    user.failed_login_count = 2;
    // 08:30 at an offset of three hours is 05:30 UTC. QDateTime compares instants, so the check at
    // the end holds whatever offset the value is read back with.
    user.last_login_at = QDateTime(QDate(2026, 1, 5), QTime(8, 30), Qt::OffsetFromUTC, 3 * 3600);
    db().run([&](Session& session) { SqlUserRepository(session).save(user); });

    const SqlRow row = user_row(user.id);
    EXPECT_EQ(row.get<QString>("username"), QStringLiteral("ayse"));
    EXPECT_TRUE(row.get<bool>("must_change_password"));
    EXPECT_TRUE(row.get<bool>("is_active"));
    EXPECT_EQ(row.get<int>("version"), 1);
    EXPECT_FALSE(row.get<bool>("is_deleted"));
    EXPECT_FALSE(row.get<std::optional<QString>>("email").has_value());
    EXPECT_FALSE(row.get<std::optional<QUuid>>("created_by_id").has_value());

    // A second session does the reading, so the result comes from the committed row and not from
    // the object saved above.
    const std::optional<User> read = db().run(
        [&](Session& session) { return SqlUserRepository(session).get_by_username("ayse"); });
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->id, user.id);
    EXPECT_EQ(read->password_hash, user.password_hash);
    EXPECT_EQ(read->display_name, QString::fromUtf8("Ayşe Işık"));
    EXPECT_TRUE(read->is_active);
    EXPECT_EQ(read->failed_login_count, 2);
    EXPECT_FALSE(read->locked_until.has_value());
    EXPECT_EQ(read->last_login_at, user.last_login_at); // the same instant
}

TEST_F(UserRepositoryTest, ReadsOnlyTheLiveUserOfExactlyThatName)
{
    const User user = add_user(QStringLiteral("mehmet"));
    // Looks the name up exactly as given, with no trimming or change of case. Login differs: a
    // later test signs in as " Admin " and reaches the user "admin".
    const auto find = [](const QString& name) {
        return db().run(
            [&](Session& session) { return SqlUserRepository(session).get_by_username(name); });
    };
    EXPECT_TRUE(find(QStringLiteral("mehmet")).has_value());
    EXPECT_FALSE(find(QStringLiteral("Mehmet")).has_value());
    EXPECT_FALSE(find(QStringLiteral("mehmet ")).has_value());

    // The row stays in the table and only its flag changes, so the lookup that succeeded above
    // must now come back empty.
    db().run([&](Session& session) {
        session.exec(
            std::string_view("UPDATE users SET is_deleted = true WHERE id = $1"), { user.id });
    });
    EXPECT_FALSE(find(QStringLiteral("mehmet")).has_value());
}

TEST_F(UserRepositoryTest, FailedAttemptsSurviveTheRefusedLogin)
{
    const BcryptPasswordHasher hasher(10);
    const User user = add_user(QStringLiteral("admin"), hasher.hash(kRight));
    // Taken before the first failure, as the baseline for the later check that counting moves
    // updated_at forward.
    const QDateTime created_updated_at = user_row(user.id).get<QDateTime>("updated_at");

    // The count is read back after every refusal, so it must go 1, 2, 3, 4 in the table even
    // though each login threw.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        EXPECT_THROW(login(hasher, QStringLiteral("admin"), kWrong), AuthenticationError);
        EXPECT_EQ(user_row(user.id).get<int>("failed_login_count"), attempt);
    }
    // These two times bracket the fifth attempt. If it ran between 10:00:00.000 and 10:00:00.300,
    // the lock must end between 10:14:59.999 and 10:15:00.301; the extra millisecond on each side
    // leaves room for rounding.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    // The name is typed with spaces and a capital yet still counts against "admin", while the
    // space after the right password makes it wrong. Names are normalised, passwords are compared
    // as typed.
    EXPECT_THROW(login(hasher, QStringLiteral(" Admin "), kRight + u' '), AuthenticationError);
    const QDateTime after = QDateTime::currentDateTimeUtc();

    const SqlRow locked = user_row(user.id);
    // The fifth failure sets the lock and puts the counter back to zero, so counting starts afresh
    // once the lock is over.
    EXPECT_EQ(locked.get<int>("failed_login_count"), 0);
    const auto locked_until = locked.get<std::optional<QDateTime>>("locked_until");
    ASSERT_TRUE(locked_until.has_value());
    EXPECT_GE(*locked_until, before.addSecs(15 * 60).addMSecs(-1));
    EXPECT_LE(*locked_until, after.addSecs(15 * 60).addMSecs(1));
    // Bookkeeping, not an edit on someone's behalf.
    EXPECT_EQ(locked.get<int>("version"), 1);
    EXPECT_FALSE(locked.get<std::optional<QUuid>>("updated_by_id").has_value());
    EXPECT_GT(locked.get<QDateTime>("updated_at"), created_updated_at);

    // During the lock the right password is refused and nothing is written.
    EXPECT_THROW(login(hasher, QStringLiteral("admin"), kRight), AuthenticationError);
    const SqlRow unchanged = user_row(user.id);
    EXPECT_EQ(unchanged.get<QDateTime>("updated_at"), locked.get<QDateTime>("updated_at"));
    EXPECT_EQ(unchanged.get<int>("failed_login_count"), 0);

    // Once the lock has run out the right password signs in and clears it.
    db().run([&](Session& session) {
        // Moves the end of the lock into the past instead of waiting fifteen minutes.
        session.exec(std::string_view("UPDATE users SET locked_until = now() - interval '1 second' "
                                      "WHERE id = $1"),
            { user.id });
    });
    // The result carries the stored name, not the typed one. A successful login also records
    // last_login_at, and leaves version at 1 like the failures did.
    const AuthenticatedUser signed_in = login(hasher, QStringLiteral(" Admin "), kRight);
    EXPECT_EQ(signed_in.user_id, user.id);
    EXPECT_EQ(signed_in.username, QStringLiteral("admin"));
    const SqlRow open = user_row(user.id);
    EXPECT_FALSE(open.get<std::optional<QDateTime>>("locked_until").has_value());
    EXPECT_TRUE(open.get<std::optional<QDateTime>>("last_login_at").has_value());
    EXPECT_EQ(open.get<int>("version"), 1);
}

TEST_F(UserRepositoryTest, TwentyParallelWrongPasswordsLockTheUser)
{
    const BcryptPasswordHasher hasher(10);
    const User user = add_user(QStringLiteral("paralel"), hasher.hash(kRight));
    std::atomic<int> refused = 0;
    // The attempts overlap, hence the atomic counter. Only AuthenticationError is counted, so a
    // total of 20 also means that no attempt ended in a database error or got in.
    erp::testing::all_at_once(20, [&](int) {
        try {
            login(hasher, QStringLiteral("paralel"), kWrong);
        } catch (const AuthenticationError&) {
            ++refused;
        }
    });
    EXPECT_EQ(refused, 20);
    // Five counted failures locked the user; the attempts after the lock counted nothing.
    const SqlRow row = user_row(user.id);
    EXPECT_TRUE(row.get<std::optional<QDateTime>>("locked_until").has_value());
    EXPECT_EQ(row.get<int>("failed_login_count"), 0);
    EXPECT_THROW(login(hasher, QStringLiteral("paralel"), kRight), AuthenticationError);
}

TEST_F(UserRepositoryTest, DeletedAndInactiveUsersCannotSignInAndAreNotCounted)
{
    const BcryptPasswordHasher hasher(10);
    // Hashed once for both users, since bcrypt is slow by design.
    const QString hash = hasher.hash(kRight);
    const User deleted = add_user(QStringLiteral("silinen"), hash);
    const User inactive = add_user(QStringLiteral("pasif"), hash);
    db().run([&](Session& session) {
        session.exec(
            std::string_view("UPDATE users SET is_deleted = true WHERE id = $1"), { deleted.id });
        // Starting from 2 tells the outcomes apart: 3 would mean the failure was counted, 0 that
        // the counter was reset, and 2 that it was left alone.
        session.exec(std::string_view("UPDATE users SET is_active = false, failed_login_count = 2 "
                                      "WHERE id = $1"),
            { inactive.id });
    });
    // The right password is used first, so the refusal can only come from the state of the user.
    EXPECT_THROW(login(hasher, QStringLiteral("silinen"), kRight), AuthenticationError);
    EXPECT_THROW(login(hasher, QStringLiteral("pasif"), kRight), AuthenticationError);
    EXPECT_THROW(login(hasher, QStringLiteral("pasif"), kWrong), AuthenticationError);
    EXPECT_EQ(user_row(deleted.id).get<int>("failed_login_count"), 0);
    EXPECT_EQ(user_row(inactive.id).get<int>("failed_login_count"), 2);
}

TEST_F(UserRepositoryTest, RoleCodesOfLiveRolesInTheCompany)
{
    const QUuid company = add_company(QStringLiteral("A"));
    const QUuid other_company = add_company(QStringLiteral("B"));
    const QUuid admin_role = add_role(company, QStringLiteral("ADMIN"));
    const QUuid viewer_role = add_role(company, QStringLiteral("VIEWER"));
    const QUuid deleted_role = add_role(company, QStringLiteral("SALES"), true);
    const QUuid other_role = add_role(other_company, QStringLiteral("ACCOUNTING"));

    const User admin = add_user(QStringLiteral("rol-admin"));
    link(admin.id, admin_role, company);
    // This user holds ADMIN and the deleted SALES role in the same company, so only ADMIN may be
    // listed.
    link(admin.id, deleted_role, company);
    const User elsewhere = add_user(QStringLiteral("rol-diger"));
    link(elsewhere.id, other_role, other_company);
    const User two = add_user(QStringLiteral("rol-iki"));
    // VIEWER is linked before ADMIN, yet ADMIN is expected first: the codes come back in
    // alphabetical order, not in the order of linking.
    link(two.id, viewer_role, company);
    link(two.id, admin_role, company);
    const User none = add_user(QStringLiteral("rol-yok"));

    const auto codes = [](const QUuid& user_id, const QUuid& company_id) {
        return db().run([&](Session& session) {
            return SqlUserRepository(session).list_role_codes(user_id, company_id);
        });
    };
    EXPECT_EQ(codes(admin.id, company), Codes { "ADMIN" });
    EXPECT_EQ(codes(elsewhere.id, company), Codes {});
    EXPECT_EQ(codes(elsewhere.id, other_company), Codes { "ACCOUNTING" });
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ(codes(two.id, company), (Codes { "ADMIN", "VIEWER" }));
    EXPECT_EQ(codes(none.id, company), Codes {});
}

} // namespace
