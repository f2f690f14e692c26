/*
 * Checks the login rules from the service down to the user entity, with users in a map and a clock
 * that the tests set by hand. An attempt passes through a newly built service, which looks the
 * user up, has the password checked and saves the outcome; the tests then read the stored user.
 * Lock-outs are written as tables of timed steps. A fake unit of work shows that a refused login
 * still commits its count, while another error rolls back. The entity tests at the end call the
 * same bookkeeping directly.
 */
#include "application/identity/authentication_service.h"
#include "application/identity/login_unit_of_work.h"
#include "core/exceptions.h"
#include "core/security.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

using erp::application::identity::AuthenticatedUser;
using erp::application::identity::AuthenticationService;
using erp::application::identity::LoginCommand;
using erp::application::identity::UserRepository;
using erp::core::AuthenticationError;
using erp::core::PasswordHasher;
using erp::domain::identity::User;

namespace {

const QString kRight = QStringLiteral("Dogru-Parola1");
const QString kWrong = QStringLiteral("Yanlis-Parola1");
// A fixed instant in UTC, so results depend neither on the real clock nor on the local time zone.
const QDateTime kStart(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

// The stored hash is "plain:" + the password; the unit tests need no bcrypt.
class PlainHasher final : public PasswordHasher {
public:
    QString hash(const QString& plain) const override { return QStringLiteral("plain:") + plain; }
    bool verify(const QString& plain, const QString& stored) const override
    {
        return stored == hash(plain);
    }
};

// Users by exact name; deleted users are simply absent, as the SQL repository leaves them out.
class InMemoryUserRepository final : public UserRepository {
public:
    // Returns a copy, so a change made by the service reaches the map only through save. A
    // forgotten save therefore shows up in the tests.
    std::optional<User> get_by_username(const QString& username) override
    {
        // Noted before the search, so names that are not found are listed too, in the form the
        // service asked for.
        looked_up.push_back(username);
        const auto found = users.find(username);
        return found == users.end() ? std::nullopt : std::optional<User>(found->second);
    }
    void save(const User& user) override
    {
        ++saves;
        users.insert_or_assign(user.username, user);
    }

    std::map<QString, User> users;
    std::vector<QString> looked_up;
    int saves = 0;
};

// GoogleTest builds a new fixture for each test, so each one starts with a single active user, no
// failures and the clock at kStart.
class LoginServiceTest : public ::testing::Test {
protected:
    LoginServiceTest()
    {
        User admin(QStringLiteral("admin"), hasher.hash(kRight), QString::fromUtf8("Yönetici"));
        repository.users.insert_or_assign(admin.username, admin);
    }

    // A new service is built for each attempt, so a count or lock can carry over only through the
    // repository. The clock reads the member at the time of the call; setting now is enough to
    // move time.
    AuthenticatedUser login(const QString& username, const QString& password)
    {
        AuthenticationService service(repository, hasher, [this] { return now; });
        return service.login(LoginCommand { username, password });
    }
    // The refusal text, or "accepted".
    QString attempt(const QString& username, const QString& password)
    {
        // Only a refusal is turned into text. Another exception passes through and fails the test
        // instead of looking like a refused login.
        try {
            login(username, password);
            return QStringLiteral("accepted");
        } catch (const AuthenticationError& error) {
            return error.message();
        }
    }
    // A reference to the stored user itself, so tests can both read the result and change the row
    // before a login.
    User& admin() { return repository.users.at(QStringLiteral("admin")); }

    PlainHasher hasher;
    InMemoryUserRepository repository;
    QDateTime now = kStart;
};

// The same text is expected for a wrong password, an unknown name, an inactive user and a locked
// one, so the answer does not tell which it was.
const QString kRefused = QStringLiteral("Kullanıcı adı veya parola hatalı");

// One step of a lock-out scenario: when it happens, which password, and the user afterwards.
struct Step {
    // Counted from kStart and not from the step before, so several steps may share one minute.
    int minutes; // after kStart
    bool right_password;
    bool accepted;
    int count_after;
    std::optional<int> locked_until_minutes; // after kStart; empty: no lock in the row
};

struct Scenario {
    // Becomes part of the test's name, so it must be unique and made only of characters that
    // GoogleTest allows there, such as letters and digits.
    const char* name;
    std::vector<Step> steps;
};

class LockOutRule : public LoginServiceTest, public ::testing::WithParamInterface<Scenario> { };

TEST_P(LockOutRule, FollowsTheSteps)
{
    int step_no = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(::testing::Message() << "step " << ++step_no);
        // The clock is set before the attempt, as the service takes its time from it for both the
        // lock check and a new lock.
        now = kStart.addSecs(step.minutes * 60);
        EXPECT_EQ(attempt(QStringLiteral("admin"), step.right_password ? kRight : kWrong),
            step.accepted ? QStringLiteral("accepted") : kRefused);
        EXPECT_EQ(admin().failed_login_count, step.count_after);
        // An empty optional never equals a time, so a lock that is missing fails this comparison
        // as well.
        if (step.locked_until_minutes) {
            EXPECT_EQ(admin().locked_until, kStart.addSecs(*step.locked_until_minutes * 60));
        } else {
            EXPECT_FALSE(admin().locked_until.has_value());
        }
    }
}

// A row reads: minute, right password, accepted, count afterwards, end of the lock. The fifth
// failure sets the count back to 0 and locks for 15 minutes from its own time: a fifth failure at
// minute 2 gives 17, one at minute 0 gives 15, one at minute 31 gives 46.
INSTANTIATE_TEST_SUITE_P(Login, LockOutRule,
    ::testing::Values(
        Scenario { "FifthFailureLocksForFifteenMinutes",
            { { 0, false, false, 1, {} }, { 0, false, false, 2, {} }, { 1, false, false, 3, {} },
                { 1, false, false, 4, {} }, { 2, false, false, 0, 17 },
                // locked: even the right password is refused and nothing changes
                { 3, true, false, 0, 17 }, { 16, false, false, 0, 17 },
                // the lock ends at the instant locked_until
                { 17, true, true, 0, {} } } },
        Scenario { "SuccessResetsTheCounter",
            { { 0, false, false, 1, {} }, { 0, false, false, 2, {} }, { 0, false, false, 3, {} },
                { 0, false, false, 4, {} }, { 0, true, true, 0, {} }, { 0, false, false, 1, {} },
                { 0, false, false, 2, {} }, { 0, false, false, 3, {} },
                { 0, false, false, 4, {} } } },
        Scenario { "AfterTheLockCountingStartsAgain",
            { { 0, false, false, 1, {} }, { 0, false, false, 2, {} }, { 0, false, false, 3, {} },
                { 0, false, false, 4, {} }, { 0, false, false, 0, 15 },
                // the past lock stays in the row and does not hinder
                { 20, false, false, 1, 15 }, { 21, false, false, 2, 15 },
                { 22, true, true, 0, {} } } },
        Scenario { "SecondLockAfterTheFirstRanOut",
            { { 0, false, false, 1, {} }, { 0, false, false, 2, {} }, { 0, false, false, 3, {} },
                { 0, false, false, 4, {} }, { 0, false, false, 0, 15 }, { 30, false, false, 1, 15 },
                { 30, false, false, 2, 15 }, { 30, false, false, 3, 15 },
                { 30, false, false, 4, 15 }, { 31, false, false, 0, 46 },
                { 45, true, false, 0, 46 } } }),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST_F(LoginServiceTest, SuccessAnswersTheStoredUserAndStampsTheLogin)
{
    // An hour after kStart, so the stamp checked below must come from the clock at the login and
    // not from the starting value.
    now = kStart.addSecs(3600);
    const AuthenticatedUser user = login(QStringLiteral(" Admin "), kRight);
    EXPECT_EQ(user.user_id, admin().id);
    EXPECT_EQ(user.username, QStringLiteral("admin"));
    EXPECT_EQ(user.display_name, QString::fromUtf8("Yönetici"));
    EXPECT_TRUE(user.permissions.isEmpty());
    EXPECT_TRUE(user.role_codes.isEmpty());
    EXPECT_EQ(admin().last_login_at, now);
    EXPECT_EQ(repository.saves, 1);
    // One search with the cleaned name: " Admin " is trimmed and lower-cased before the repository
    // is asked, which matters because the map compares names exactly.
    EXPECT_EQ(repository.looked_up, std::vector<QString> { QStringLiteral("admin") });
}

TEST_F(LoginServiceTest, UserNameIsTrimmedAndLowerCasedWithoutLocale)
{
    // This name begins with the letter whose lower case differs in Turkish, so a lower-casing that
    // follows the locale would fail to find the user.
    User irmak(QStringLiteral("irmak"), hasher.hash(kRight), QStringLiteral("Irmak"));
    repository.users.insert_or_assign(irmak.username, irmak);
    for (const QString& typed :
        { QStringLiteral("ADMIN"), QStringLiteral("\tadmin\n"), QStringLiteral("  aDmIn") }) {
        EXPECT_EQ(attempt(typed, kRight), QStringLiteral("accepted")) << typed.toStdString();
    }
    // A capital I becomes a plain i, never the Turkish dotless one.
    EXPECT_EQ(attempt(QStringLiteral("IRMAK"), kRight), QStringLiteral("accepted"));
    EXPECT_EQ(AuthenticationService::normalize_username(QStringLiteral(" IRMAK ")),
        QStringLiteral("irmak"));
}

TEST_F(LoginServiceTest, PasswordIsTakenExactlyAsTyped)
{
    EXPECT_EQ(attempt(QStringLiteral("admin"), kRight + QLatin1Char(' ')), kRefused);
    EXPECT_EQ(attempt(QStringLiteral("admin"), QLatin1Char(' ') + kRight), kRefused);
    // Both attempts differ from the password by a single space and count as ordinary failures;
    // trimming would have accepted them.
    EXPECT_EQ(admin().failed_login_count, 2);
}

TEST_F(LoginServiceTest, UnknownAndInactiveUsersAreRefusedWithoutBookkeeping)
{
    admin().is_active = false;
    // Starting at 3 makes either mistake visible, a count that goes up as well as one that is
    // reset.
    admin().failed_login_count = 3;
    EXPECT_EQ(attempt(QStringLiteral("admin"), kRight), kRefused);
    EXPECT_EQ(attempt(QStringLiteral("admin"), kWrong), kRefused);
    EXPECT_EQ(attempt(QStringLiteral("nobody"), kRight), kRefused);
    EXPECT_EQ(attempt(QString(), QString()), kRefused);
    EXPECT_EQ(repository.saves, 0);
    EXPECT_EQ(admin().failed_login_count, 3);
    // A refused name must not leave a new row behind.
    EXPECT_FALSE(repository.users.contains(QStringLiteral("nobody")));
}

// Names the stored hash of every check it makes; its dummy hash is "dummy".
class RecordingHasher final : public PasswordHasher {
public:
    QString hash(const QString& plain) const override { return QStringLiteral("plain:") + plain; }
    bool verify(const QString& plain, const QString& stored) const override
    {
        // Recorded before the comparison, so failed checks are listed as well as successful ones.
        checked.push_back(stored);
        return stored == hash(plain);
    }
    QString dummy_hash() const override { return QStringLiteral("dummy"); }

    // Mutable because verify is const in the interface but has to add to the list.
    mutable std::vector<QString> checked;
};

TEST_F(LoginServiceTest, EveryRefusalCostsOneCheckWhetherOrNotTheNameExists)
{
    User locked(QStringLiteral("kilitli"), hasher.hash(kRight), QStringLiteral("Kilitli"));
    locked.locked_until = kStart.addSecs(600);
    User inactive(QStringLiteral("pasif"), hasher.hash(kRight), QStringLiteral("Pasif"));
    inactive.is_active = false;
    repository.users.insert_or_assign(locked.username, locked);
    repository.users.insert_or_assign(inactive.username, inactive);
    // Where the stored hash is not to be used, because the name is unknown, locked or inactive,
    // the dummy hash is checked in its place. A refusal thus costs the same work whether or not
    // the name exists. The last row is an accepted login, which also makes exactly one check.
    const struct {
        const char* username;
        QString password;
        QString checked_against;
    } cases[] = {
        { "yok", kRight, QStringLiteral("dummy") },
        { "kilitli", kRight, QStringLiteral("dummy") },
        { "pasif", kRight, QStringLiteral("dummy") },
        { "admin", kWrong, QStringLiteral("plain:") + kRight },
        { "admin", kRight, QStringLiteral("plain:") + kRight },
    };
    for (const auto& c : cases) {
        // A new hasher for each case, so the list holds the checks of that one login only.
        RecordingHasher recording;
        AuthenticationService service(repository, recording, [this] { return now; });
        try {
            // The outcome does not matter here: a refusal is swallowed and an acceptance passes,
            // since only the list of checks is compared.
            service.login(LoginCommand { QString::fromLatin1(c.username), c.password });
        } catch (const AuthenticationError&) {
        }
        EXPECT_EQ(recording.checked, std::vector<QString> { c.checked_against }) << c.username;
    }
}

TEST_F(LoginServiceTest, MalformedStoredHashCountsAsWrongPassword)
{
    const erp::core::BcryptPasswordHasher bcrypt(10);
    admin().password_hash = QStringLiteral("$1$ab$wlEQDBhRhdq4EpwnhEj8q/"); // MD5-crypt of kRight
    AuthenticationService service(repository, bcrypt, [this] { return now; });
    // The password is the right one, but the stored text is not a bcrypt hash. The login must end
    // as a normal refusal that is counted and saved, not with an error from the hasher.
    EXPECT_THROW(
        service.login(LoginCommand { QStringLiteral("admin"), kRight }), AuthenticationError);
    EXPECT_EQ(admin().failed_login_count, 1);
    EXPECT_EQ(repository.saves, 1);
}

TEST_F(LoginServiceTest, RealBcryptHashSignsIn)
{
    const erp::core::BcryptPasswordHasher bcrypt(10);
    // bcrypt puts a random salt into the hash, so two hashes of one password differ and only
    // verify can compare them. The plain hasher used elsewhere here does not show that.
    admin().password_hash = bcrypt.hash(kRight);
    AuthenticationService service(repository, bcrypt, [this] { return now; });
    EXPECT_EQ(service.login(LoginCommand { QStringLiteral(" Admin "), kRight }).username,
        QStringLiteral("admin"));
    // One added space must make the real hash fail too; the count below is 1 because the
    // successful login before it left 0.
    EXPECT_THROW(service.login(LoginCommand { QStringLiteral("admin"), kRight + u' ' }),
        AuthenticationError);
    EXPECT_EQ(admin().failed_login_count, 1);
}

// A unit of work that commits when its body returns and rolls back when it throws.
struct FakeSession {
    InMemoryUserRepository pending;
};

struct FakeUnitOfWork {
    void operator()(const std::function<void(FakeSession&)>& body)
    {
        // The session gets a copy of the committed data, so what the body writes stays invisible
        // until the copy is taken over at the end.
        FakeSession session { committed };
        try {
            body(session);
        } catch (...) {
            ++rollbacks;
            // Passes the same exception on with its type; the session's copy is dropped, which is
            // the rollback.
            throw;
        }
        committed = session.pending;
        ++commits;
    }

    InMemoryUserRepository committed;
    int commits = 0;
    int rollbacks = 0;
};

TEST_F(LoginServiceTest, RefusedLoginCommitsItsBookkeepingThenRaises)
{
    using erp::application::identity::run_login_committing_failure;
    FakeUnitOfWork unit;
    unit.committed.users = repository.users;
    // The body must not let the refusal escape, or the unit would roll back and lose the count.
    // The function under test has to hold the refusal until the commit is done and raise it then,
    // and it must also carry the login's result out of a body that returns nothing.
    const auto attempt_with = [&](const QString& password) {
        return run_login_committing_failure<FakeSession>(unit, [&](FakeSession& session) {
            AuthenticationService service(session.pending, hasher, [this] { return now; });
            return service.login(LoginCommand { QStringLiteral("admin"), password });
        });
    };

    for (int i = 1; i <= 5; ++i) {
        EXPECT_THROW(attempt_with(kWrong), AuthenticationError);
    }
    // Five refusals, five commits and no rollback: only this way can the count build up from one
    // unit of work to the next.
    EXPECT_EQ(unit.commits, 5);
    EXPECT_EQ(unit.rollbacks, 0);
    // Refers into the committed map, which the next commit overwrites. It is therefore used only
    // before the next login, and the last check looks the user up again.
    const User& stored = unit.committed.users.at(QStringLiteral("admin"));
    EXPECT_EQ(stored.failed_login_count, 0);
    EXPECT_EQ(stored.locked_until, now.addSecs(15 * 60));

    // Moves the clock to the exact end of the lock, the first instant at which the login is
    // accepted again.
    now = now.addSecs(15 * 60);
    EXPECT_EQ(attempt_with(kRight).username, QStringLiteral("admin"));
    EXPECT_EQ(unit.commits, 6);
    EXPECT_FALSE(unit.committed.users.at(QStringLiteral("admin")).locked_until.has_value());
}

TEST_F(LoginServiceTest, OtherErrorsOfTheLoginRollBack)
{
    using erp::application::identity::run_login_committing_failure;
    FakeUnitOfWork unit;
    // An error that is not a refusal must leave the body, so that the unit rolls back. The int
    // result shows that the function is not tied to the login's own return type.
    EXPECT_THROW(run_login_committing_failure<FakeSession>(
                     unit, [](FakeSession&) -> int { throw std::runtime_error("bağlantı yok"); }),
        std::runtime_error);
    EXPECT_EQ(unit.commits, 0);
    EXPECT_EQ(unit.rollbacks, 1);
}

// The entity on its own.

TEST(UserEntity, DefaultsOfANewUser)
{
    const User user(QStringLiteral("ayse"), QStringLiteral("h"), QStringLiteral("Ayşe"));
    EXPECT_FALSE(user.id.isNull());
    EXPECT_EQ(user.id.version(), QUuid::Random);
    // A second user gets a different id, so the id is drawn for each object.
    EXPECT_NE(user.id, User(QStringLiteral("b"), QStringLiteral("h"), QStringLiteral("B")).id);
    EXPECT_TRUE(user.is_active);
    EXPECT_EQ(user.failed_login_count, 0);
    EXPECT_FALSE(user.locked_until.has_value());
    EXPECT_FALSE(user.last_login_at.has_value());
}

TEST(UserEntity, CanLoginAroundTheLock)
{
    User user(QStringLiteral("ayse"), QStringLiteral("h"), QStringLiteral("Ayşe"));
    user.locked_until = kStart;
    struct Case {
        qint64 ms_from_lock_end;
        bool active;
        bool expected;
    };
    // The lock ends at kStart: one millisecond before it the user is refused, at that instant and
    // after it accepted. An inactive user is refused even when the lock is long over.
    const Case cases[] = {
        { -1, true, false },
        { 0, true, true },
        { 1, true, true },
        { 0, false, false },
        { 60000, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms_from_lock_end);
        user.is_active = c.active;
        EXPECT_EQ(user.can_login(kStart.addMSecs(c.ms_from_lock_end)), c.expected);
    }
    // The lock's end compares as an instant, whatever the offset it is given in.
    user.is_active = true;
    // 09:00 UTC becomes 12:00 at offset +03:00, the same instant, so the lock must count as ended.
    EXPECT_TRUE(user.can_login(kStart.toOffsetFromUtc(3 * 3600)));
    user.locked_until.reset();
    // With no lock in the row the time has no effect, so the call can do without one.
    EXPECT_TRUE(user.can_login());
}

TEST(UserEntity, FailedAndSuccessfulLoginBookkeeping)
{
    User user(QStringLiteral("ayse"), QStringLiteral("h"), QStringLiteral("Ayşe"));
    // The arguments are the number of failures allowed, the minutes of the lock and the time. The
    // first two calls only count; the third reaches 3, sets the count to 0 and locks until 600
    // seconds after kStart.
    user.register_failed_login(3, 10, kStart);
    user.register_failed_login(3, 10, kStart);
    EXPECT_EQ(user.failed_login_count, 2);
    EXPECT_FALSE(user.locked_until.has_value());
    user.register_failed_login(3, 10, kStart);
    EXPECT_EQ(user.failed_login_count, 0);
    EXPECT_EQ(user.locked_until, kStart.addSecs(600));
    // Checked separately, because comparing two QDateTime values looks only at the instant and
    // would not notice a local time.
    EXPECT_EQ(user.locked_until->timeSpec(), Qt::UTC);

    // 900 seconds is past the lock's end at 600. The success removes the lock from the row, where
    // a lock that has merely run out would stay.
    user.register_successful_login(kStart.addSecs(900));
    EXPECT_EQ(user.failed_login_count, 0);
    EXPECT_FALSE(user.locked_until.has_value());
    EXPECT_EQ(user.last_login_at, kStart.addSecs(900));

    // Defaults: five attempts, fifteen minutes, the current time.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 5; ++i) {
        user.register_failed_login();
    }
    ASSERT_TRUE(user.locked_until.has_value());
    // The real clock is used here, so the exact time is unknown. It was read before the calls and
    // is read again after them, and the lock must lie between these two times plus 15 minutes.
    EXPECT_GE(*user.locked_until, before.addSecs(15 * 60));
    EXPECT_LE(*user.locked_until, QDateTime::currentDateTimeUtc().addSecs(15 * 60));
}

} // namespace
