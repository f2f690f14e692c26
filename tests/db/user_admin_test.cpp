// Roles and users of a company: role seeding with the admin link, user creation and its rules,
// the active flag and password resets.
#include "application/backoffice/backoffice_service.h"
#include "application/backoffice/password_policy.h"
#include "application/identity/authentication_service.h"
#include "core/exceptions.h"
#include "core/security.h"
#include "infrastructure/bootstrap/company_bootstrap.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/database_errors.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/user_repository.h"
#include "support/concurrency.h"
#include "support/refusals.h"
#include "support/test_database.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

using erp::application::backoffice::BackofficeService;
using erp::application::backoffice::check_password_policy;
using erp::application::backoffice::CreateUserCommand;
using erp::application::backoffice::RoleSummary;
using erp::application::backoffice::UserSummary;
using erp::core::BcryptPasswordHasher;
using erp::core::BusinessRuleError;
using erp::core::ErpError;
using erp::core::NotFoundError;
using erp::core::ValidationError;
using erp::infrastructure::database::Base;
using erp::infrastructure::database::Database;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::SqlRow;
using erp::infrastructure::database::UniqueViolation;
using erp::infrastructure::repositories::SqlBackofficeRepository;
namespace models = erp::infrastructure::database::models;

namespace {

// Thirteen characters with capitals, small letters and a digit, so it meets the password policy; a
// test that expects another refusal can use it without the policy getting in the way.
const QString kPassword = QStringLiteral("Guclu-Parola1");

// Builds the expected lists as QStrings from UTF-8 literals, so that Turkish names compare
// correctly with the vectors gathered from the service.
std::vector<QString> strings(std::initializer_list<const char*> list)
{
    std::vector<QString> result;
    for (const char* text : list) {
        result.push_back(QString::fromUtf8(text));
    }
    return result;
}

} // namespace

// Gives each test a database of its own with two companies and the user "admin", but without
// roles: a test calls seed() before it uses role_id, link or command. Each helper works in a run
// of its own, and what one run stored is visible to the next. Changes under test go through as()
// or as_admin(), while row helpers such as user_row and links_of read the tables directly, so a
// check does not depend on the service it judges.
class UserAdminTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_database_ = std::make_unique<erp::testing::TestDatabase>();
        database_ = erp::testing::make_database(*test_database_);
        database_->run([&](Session& session) {
            company_ = erp::infrastructure::bootstrap::ensure_default_company(session);
            // The second company starts without roles; tests that link somebody there call
            // seed(other_company_) first.
            other_company_ = Base<models::CompanyModel>::insert(session,
                { { "code", "OTHER" }, { "legal_name", "Başka Şirket" },
                    { "default_currency", "TRY" }, { "is_active", true } });
        });
        // The name matters: seeding links the user called "admin" to the ADMIN role. The same id
        // also serves as the acting user of as_admin and seed.
        admin_ = add_user("admin");
    }

    // A user row with a throw-away hash, linked to nothing.
    QUuid add_user(const char* username, bool deleted = false)
    {
        return database_->run([&](Session& session) {
            const QUuid id = Base<models::UserModel>::insert(session,
                { { "username", username }, { "password_hash", hasher_->hash(kPassword) },
                    { "display_name", QStringLiteral("Ad ") + QString::fromUtf8(username) },
                    { "is_active", true }, { "must_change_password", false },
                    { "failed_login_count", 0 } });
            // A soft delete keeps the row, so the returned id can still be linked to a role
            // afterwards. That is how tests get a deleted user with a live link.
            if (deleted) {
                Base<models::UserModel>::soft_delete(session, id);
            }
            return id;
        });
    }

    // Finds the role by company and code without looking at its deletion mark, so it also returns
    // the id of a soft-deleted role. The role has to exist, which means the company must have been
    // seeded.
    QUuid role_id(const char* code, std::optional<QUuid> company = {})
    {
        return database_
            ->run([&](Session& session) {
                return session.exec_one(
                    std::string_view("SELECT id FROM roles WHERE company_id = $1 AND code = $2"),
                    { company.value_or(company_), code });
            })
            .get<QUuid>("id");
    }

    void link(const QUuid& user, const char* role_code, std::optional<QUuid> company = {})
    {
        const QUuid role = role_id(role_code, company);
        database_->run([&](Session& session) {
            Base<models::UserRoleModel>::insert(session,
                { { "user_id", user }, { "role_id", role },
                    { "company_id", company.value_or(company_) } });
        });
    }

    // The codes linked to `user` in the company, deleted roles included.
    std::vector<QString> links_of(const QUuid& user, std::optional<QUuid> company = {})
    {
        std::vector<QString> codes;
        database_->run([&](Session& session) {
            // The join does not filter deleted roles, and sorting by code makes the result
            // independent of the order in which the links were made.
            for (const SqlRow& row : session.exec(
                     std::string_view("SELECT r.code FROM user_roles AS l JOIN roles AS r ON "
                                      "r.id = l.role_id WHERE l.user_id = $1 AND l.company_id = "
                                      "$2 ORDER BY r.code"),
                     { user, company.value_or(company_) })) {
                codes.push_back(row.get<QString>("code"));
            }
        });
        return codes;
    }

    // Reads the whole row, deleted users included, for columns that tests check in the table
    // itself, such as version, failed_login_count and locked_until.
    SqlRow user_row(const QUuid& user)
    {
        return database_->run([&](Session& session) {
            return session.exec_one(
                std::string_view("SELECT * FROM users WHERE id = $1"), { user });
        });
    }

    // Builds a repository and a service around the session of one run and hands the service to
    // `call`. Both end with the run, so `call` must return values, not references into them. An
    // exception from `call` passes through the run to the test, and the run's changes are rolled
    // back. Without `company` the service works for company_.
    template <typename Call>
    auto as(const QUuid& acting_user, Call&& call, std::optional<QUuid> company = {})
    {
        return database_->run([&](Session& session) {
            SqlBackofficeRepository repository(session);
            BackofficeService service(repository, company.value_or(company_), acting_user, hasher_);
            return call(service);
        });
    }
    template <typename Call> auto as_admin(Call&& call) { return as(admin_, call); }

    // Runs the same seeding as the service offers, with admin_ as the acting user for either
    // company. Calling it again on a seeded company is allowed, and several tests depend on that
    // to see what a second run changes.
    void seed(std::optional<QUuid> company = {})
    {
        as(
            admin_, [](BackofficeService& service) { service.initialize_admin(); }, company);
    }

    // Returns a command that would be accepted as it stands, so a test changes just the fields it
    // is about. It looks up the role in a run of its own, and some tests call it inside as_admin;
    // database_->run therefore has to work while another run is open.
    CreateUserCommand command(const char* username, const char* role_code = "SALES")
    {
        return CreateUserCommand { .username = QString::fromUtf8(username),
            .display_name = QStringLiteral("Ayşe Yılmaz"),
            .email = std::nullopt,
            .password = kPassword,
            .role_id = role_id(role_code) };
    }

    // Members are destroyed in reverse order, so database_ goes before the test database it is
    // connected to. Keep this order.
    std::unique_ptr<erp::testing::TestDatabase> test_database_;
    std::unique_ptr<Database> database_;
    // Cost 10 means 2^10 = 1024 bcrypt rounds, a quarter of the 4096 at the default cost of 12,
    // which keeps tests that create many users quick. The one object is shared by the services and
    // by the checks of stored hashes.
    std::shared_ptr<const BcryptPasswordHasher> hasher_
        = std::make_shared<BcryptPasswordHasher>(10);
    QUuid company_;
    QUuid other_company_;
    QUuid admin_;
};

// --- role seeding -----------------------------------------------------------------------------

TEST_F(UserAdminTest, SeedingGivesTheSixRolesAndLinksAdmin)
{
    seed();
    const auto roles = as_admin([](BackofficeService& service) { return service.list_roles(); });
    std::vector<QString> codes, names;
    // The list comes sorted by code, and both vectors are filled from the same pass, so equal
    // positions belong together: the second code ADMIN goes with the second name "Yönetici".
    for (const RoleSummary& role : roles) {
        codes.push_back(role.code);
        names.push_back(role.name);
    }
    EXPECT_EQ(
        codes, strings({ "ACCOUNTING", "ADMIN", "EMPLOYEE", "SALES", "VIEWER", "WAREHOUSE" }));
    EXPECT_EQ(
        names, strings({ "Muhasebe", "Yönetici", "Personel", "Satış", "Görüntüleyici", "Depo" }));
    EXPECT_EQ(links_of(admin_), strings({ "ADMIN" }));

    // The inner count covers the roles of all companies. It is 1 because one company has been
    // seeded and, of its six roles, ADMIN alone is a system role.
    const SqlRow admin_role = database_->run([&](Session& session) {
        return session.exec_one(std::string_view("SELECT description, is_system, created_by_id, "
                                                 "(SELECT count(*)::int FROM roles WHERE "
                                                 "is_system) AS system_roles FROM roles WHERE "
                                                 "company_id = $1 AND code = 'ADMIN'"),
            { company_ });
    });
    EXPECT_EQ(admin_role.get<QString>("description"), QStringLiteral("Yönetici rolü"));
    EXPECT_TRUE(admin_role.get<bool>("is_system"));
    EXPECT_EQ(admin_role.get<int>("system_roles"), 1);
    EXPECT_EQ(admin_role.get<QUuid>("created_by_id"), admin_);
}

// The first logins of twenty desktops at once: every seeding succeeds, the six roles are made
// once and admin holds one link.
TEST_F(UserAdminTest, TwentyFirstLoginsAtOnceSeedTheRolesOnce)
{
    // The helper hands each of the twenty calls a session, so the service is built here by hand;
    // as() would open another run instead. A seeding that lost the race with an error would be
    // counted in `failed`.
    const int failed = erp::testing::failures_at_once(*database_, 20, [&](Session& session, int) {
        SqlBackofficeRepository repository(session);
        BackofficeService(repository, company_, admin_, hasher_).initialize_admin();
    });
    EXPECT_EQ(failed, 0);
    const SqlRow stored = database_->run([&](Session& session) {
        return session.exec_one(
            std::string_view("SELECT (SELECT count(*)::int FROM roles WHERE company_id = $1)"
                             " AS roles, (SELECT count(*)::int FROM user_roles WHERE user_id = $2)"
                             " AS links"),
            { company_, admin_ });
    });
    // Six and one, not up to 120 and 20: whichever session comes first, the others must find its
    // roles and its link instead of adding their own.
    EXPECT_EQ(stored.get<int>("roles"), 6);
    EXPECT_EQ(stored.get<int>("links"), 1);
}

TEST_F(UserAdminTest, SeedingTwiceChangesNothing)
{
    seed();
    // Takes row counts and the sum of the role versions in one statement. The counts reveal added
    // or removed rows; the sum reveals an update that leaves the counts alone, since a role going
    // from version 1 to 2 raises it by one.
    const auto snapshot = [&] {
        return database_->run([&](Session& session) {
            return session.exec_one(std::string_view(
                "SELECT (SELECT count(*)::int FROM roles) AS roles, (SELECT sum(version)::int "
                "FROM roles) AS versions, (SELECT count(*)::int FROM user_roles) AS links"));
        });
    };
    const SqlRow before = snapshot();
    seed();
    const SqlRow after = snapshot();
    EXPECT_EQ(after.get<int>("roles"), 6);
    EXPECT_EQ(after.get<int>("roles"), before.get<int>("roles"));
    EXPECT_EQ(after.get<int>("versions"), before.get<int>("versions"));
    EXPECT_EQ(after.get<int>("links"), before.get<int>("links"));
}

// Seeding takes the ADMIN link from a user other than "admin" who also holds another live role of
// the same company. Of the users here, `both` has ADMIN and SALES and is left with SALES;
// `only_admin` has its SALES link in the other company and keeps ADMIN; `admin_and_deleted` has a
// deleted VIEWER role beside ADMIN and keeps both links.
TEST_F(UserAdminTest, ASecondHolderOfAdminKeepsItOnlyWithoutAnotherRole)
{
    seed();
    const QUuid both = add_user("ikili");
    const QUuid only_admin = add_user("yonetici2");
    const QUuid admin_and_deleted = add_user("silinmis.rol");
    link(both, "ADMIN");
    link(both, "SALES");
    link(only_admin, "ADMIN");
    // Another role that is deleted does not count.
    database_->run([&](Session& session) {
        Base<models::RoleModel>::soft_delete(session, role_id("VIEWER"));
    });
    link(admin_and_deleted, "ADMIN");
    link(admin_and_deleted, "VIEWER");
    // A link of another company does not count either, and the seeding of this company leaves
    // the other company's links alone.
    seed(other_company_);
    link(only_admin, "SALES", other_company_);
    // Holds the very pair that costs `both` its ADMIN link, but in the other company. These links
    // are made after that company's seeding, so the ADMIN link could be lost only if the seeding
    // below reached across companies.
    const QUuid elsewhere = add_user("baska");
    link(elsewhere, "ADMIN", other_company_);
    link(elsewhere, "SALES", other_company_);

    // This second seeding is the step under test; the first one just created the roles that the
    // links above need.
    seed();
    EXPECT_EQ(links_of(elsewhere, other_company_), strings({ "ADMIN", "SALES" }));
    EXPECT_EQ(links_of(both), strings({ "SALES" }));
    EXPECT_EQ(links_of(only_admin), strings({ "ADMIN" }));
    EXPECT_EQ(links_of(admin_and_deleted), strings({ "ADMIN", "VIEWER" }));
    EXPECT_EQ(links_of(admin_), strings({ "ADMIN" }));
}

// A default role that was deleted counts as existing: seeding neither revives it nor adds a second
// row with the same code. The list therefore has five roles, and role_id, which also finds deleted
// rows, still returns the old id.
TEST_F(UserAdminTest, ADeletedDefaultRoleStaysDeletedAndSeedingStillRuns)
{
    seed();
    const QUuid viewer = role_id("VIEWER");
    database_->run(
        [&](Session& session) { Base<models::RoleModel>::soft_delete(session, viewer); });
    seed();
    const auto roles = as_admin([](BackofficeService& service) { return service.list_roles(); });
    std::vector<QString> codes;
    for (const RoleSummary& role : roles) {
        codes.push_back(role.code);
    }
    EXPECT_EQ(codes, strings({ "ACCOUNTING", "ADMIN", "EMPLOYEE", "SALES", "WAREHOUSE" }));
    EXPECT_EQ(role_id("VIEWER"), viewer);
}

// The user named "admin" is exempt from the rule that takes ADMIN from holders of a second role.
TEST_F(UserAdminTest, AdminKeepsAdminBesidesAnotherRole)
{
    seed();
    link(admin_, "ACCOUNTING");
    seed();
    EXPECT_EQ(links_of(admin_), strings({ "ACCOUNTING", "ADMIN" }));
}

TEST_F(UserAdminTest, ExistingRolesAreLeftAsTheyAre)
{
    // The role is inserted before the first seeding, which must then add the five missing ones and
    // leave this name, which differs from the default "Satış", as it is.
    database_->run([&](Session& session) {
        Base<models::RoleModel>::insert(session,
            { { "company_id", company_ }, { "code", "SALES" }, { "name", "Satış Ekibi" },
                { "is_system", true } });
    });
    seed();
    const auto roles = as_admin([](BackofficeService& service) { return service.list_roles(); });
    // Asserted because the next lines index the list; sorted by code, SALES comes fourth, after
    // ACCOUNTING, ADMIN and EMPLOYEE.
    ASSERT_EQ(roles.size(), 6u);
    EXPECT_EQ(roles[3].code, QStringLiteral("SALES"));
    EXPECT_EQ(roles[3].name, QStringLiteral("Satış Ekibi"));
}

// Does not use the fixture, whose SetUp always adds a user named "admin". The repository is called
// directly with a random id as the acting user: the six roles are made all the same, and
// user_roles stays empty.
TEST(UserAdminSeeding, WithoutAUserNamedAdminNoLinkIsTouched)
{
    erp::testing::TestDatabase test_database;
    const auto database = erp::testing::make_database(test_database);
    database->run([](Session& session) {
        const QUuid company = erp::infrastructure::bootstrap::ensure_default_company(session);
        SqlBackofficeRepository repository(session);
        repository.ensure_default_roles(company, QUuid::createUuid());
        EXPECT_EQ(repository.list_roles(company).size(), 6u);
        EXPECT_EQ(session.exec_one(std::string_view("SELECT count(*)::int AS n FROM user_roles"))
                      .get<int>("n"),
            0);
    });
}

// --- users ------------------------------------------------------------------------------------

TEST_F(UserAdminTest, CreatedUserIsStoredNormalisedActiveAndHashed)
{
    seed();
    // Blanks around the name and its capitals must go: "  Mehmet.KAYA " is stored as
    // "mehmet.kaya". The display name is only trimmed and keeps its capitals.
    CreateUserCommand create = command("  Mehmet.KAYA ");
    create.display_name = QStringLiteral("  Mehmet Kaya ");
    // A blank e-mail has to become NULL, not an empty text. The e-mail column has a unique key,
    // and empty texts would collide there from the second user on, while NULLs do not.
    create.email = QStringLiteral("   ");
    const UserSummary user
        = as_admin([&](BackofficeService& service) { return service.create_user(create); });
    EXPECT_EQ(user.username, QStringLiteral("mehmet.kaya"));
    EXPECT_EQ(user.display_name, QStringLiteral("Mehmet Kaya"));
    EXPECT_EQ(user.email, std::nullopt);
    EXPECT_TRUE(user.is_active);
    EXPECT_EQ(user.role_codes, strings({ "SALES" }));
    EXPECT_EQ(user.last_login_at, std::nullopt);

    const SqlRow row = user_row(user.id);
    EXPECT_TRUE(row.get<bool>("must_change_password"));
    EXPECT_EQ(row.get<int>("failed_login_count"), 0);
    EXPECT_EQ(row.get<QUuid>("created_by_id"), admin_);
    EXPECT_EQ(row.get<QUuid>("updated_by_id"), admin_);
    EXPECT_TRUE(row.is_null("email"));
    // bcrypt puts a random salt into each hash, so the stored text cannot be compared with a fixed
    // one; verify repeats the hashing with the stored salt.
    EXPECT_TRUE(hasher_->verify(kPassword, row.get<QString>("password_hash")));
}

// Runs a table of refused commands. Each case starts from an accepted command and spoils it; where
// a case breaks two rules, the expected message shows which one is checked first. Length cases lie
// one past the limit, so 81, 161 and 256 characters are refused, while the test after this one
// stores 80, 160 and 255.
TEST_F(UserAdminTest, CreateUserRulesInTheirOrder)
{
    seed();
    // The other company is seeded first because its SALES role must exist. The id is a real one,
    // so the refusal comes from the company it belongs to, not from an unknown id.
    const QUuid foreign_role = [&] {
        seed(other_company_);
        return role_id("SALES", other_company_);
    }();
    // This user holds the name and the e-mail that the last two cases try to take again.
    as_admin([&](BackofficeService& service) {
        CreateUserCommand first = command("ayse.yilmaz");
        first.email = QStringLiteral("ayse@velkordin.example");
        return service.create_user(first);
    });

    struct Case {
        const char* name;
        // A std::function, since the lambdas have different types and one of them captures
        // foreign_role by reference.
        std::function<void(CreateUserCommand&)> change;
        const char* message; // nullptr: the database's unique key refuses
        // True expects a BusinessRuleError, as for a role that cannot be found; false expects a
        // ValidationError, as for bad form input. Ignored when a unique key refuses.
        bool business_rule = false;
        // Name of the constraint that has to refuse, set just in the cases whose message is
        // nullptr.
        const char* unique_key = nullptr;
    };
    const std::vector<Case> cases {
        { "name of two characters", [](auto& c) { c.username = QStringLiteral(" ab "); },
            "Kullanıcı adı en az 3 karakter olmalıdır." },
        { "name before password",
            [](auto& c) {
                // Name and password are both too short, and the name must be reported.
                c.username = QStringLiteral("ab");
                c.password = QStringLiteral("x");
            },
            "Kullanıcı adı en az 3 karakter olmalıdır." },
        { "blank display name", [](auto& c) { c.display_name = QStringLiteral("   "); },
            "Görünen ad zorunludur." },
        { "nine characters", [](auto& c) { c.password = QStringLiteral("Abcdefgh1"); },
            "Parola en az 10 karakter olmalıdır." },
        { "ten small letters", [](auto& c) { c.password = QStringLiteral("abcdefghij"); },
            "Parolada en az bir büyük harf olmalıdır." },
        { "no small letter", [](auto& c) { c.password = QStringLiteral("ABCDEFGHI1"); },
            "Parolada en az bir küçük harf olmalıdır." },
        { "no digit", [](auto& c) { c.password = QStringLiteral("Abcdefghij"); },
            "Parolada en az bir rakam olmalıdır." },
        { "no role", [](auto& c) { c.role_id = std::nullopt; },
            "Kullanıcı için bir rol seçilmelidir." },
        // Form input the columns could not hold, refused before anything is stored.
        { "NUL in the name",
            [](auto& c) { c.username = QStringLiteral("ab") + QChar(0) + QStringLiteral("cdef"); },
            "Metin alanları geçersiz bir karakter (U+0000) içeremez." },
        { "NUL in the display name",
            [](auto& c) { c.display_name = QStringLiteral("Ayşe") + QChar(0); },
            "Metin alanları geçersiz bir karakter (U+0000) içeremez." },
        { "NUL in the password",
            [](auto& c) { c.password = kPassword + QChar(0) + QStringLiteral("x"); },
            "Metin alanları geçersiz bir karakter (U+0000) içeremez." },
        { "NUL in the e-mail",
            [](auto& c) {
                c.email = QStringLiteral("a") + QChar(0) + QStringLiteral("@b.example");
            },
            "Metin alanları geçersiz bir karakter (U+0000) içeremez." },
        { "name of 81 characters", [](auto& c) { c.username = QString(81, QChar(u'ş')); },
            "Kullanıcı adı en fazla 80 karakter olabilir." },
        { "display name of 161 characters",
            [](auto& c) { c.display_name = QString(161, QChar(u'Ç')); },
            "Görünen ad en fazla 160 karakter olabilir." },
        { "e-mail of 256 characters",
            [](auto& c) { c.email = QString(243, QChar(u'a')) + QStringLiteral("@velkordin.tr"); },
            "E-posta en fazla 255 karakter olabilir." },
        { "long e-mail after the role",
            [](auto& c) {
                // The e-mail is too long and the role is missing; the missing role is reported, so
                // it is checked before the length of the e-mail.
                c.email = QString(256, QChar(u'a'));
                c.role_id = std::nullopt;
            },
            "Kullanıcı için bir rol seçilmelidir." },
        { "unknown role", [](auto& c) { c.role_id = QUuid::createUuid(); }, "Rol bulunamadı.",
            true },
        { "role of another company", [&](auto& c) { c.role_id = foreign_role; }, "Rol bulunamadı.",
            true },
        { "name taken in another letter case",
            [](auto& c) { c.username = QStringLiteral(" AYSE.Yilmaz"); }, nullptr, false,
            "uq_users_username" },
        { "e-mail taken", [](auto& c) { c.email = QStringLiteral("ayse@velkordin.example"); },
            nullptr, false, "uq_users_email" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so a change made by one case does not reach the next. The name
        // differs from that of the first user, which leaves the unique keys out of play unless a
        // case asks for them.
        CreateUserCommand create = command("yeni.kullanici");
        c.change(create);
        try {
            as_admin([&](BackofficeService& service) { return service.create_user(create); });
            ADD_FAILURE() << "accepted";
        } catch (const UniqueViolation& violation) {
            // A taken name or e-mail is not turned into a message by the service: the violation
            // arrives here with its constraint name. In a case that expects a message, this stops
            // the test and prints the database's text.
            ASSERT_NE(c.unique_key, nullptr) << violation.what();
            EXPECT_EQ(violation.constraint_name(), c.unique_key);
        } catch (const ErpError& error) {
            ASSERT_NE(c.message, nullptr);
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
            // Each refusal must be exactly one of the two kinds. Checking both casts also catches
            // an error that is neither, even if its message is right.
            EXPECT_EQ(dynamic_cast<const BusinessRuleError*>(&error) != nullptr, c.business_rule);
            EXPECT_EQ(dynamic_cast<const ValidationError*>(&error) != nullptr, !c.business_rule);
        }
    }
    // Every refusal rolled back: only admin and the first user exist.
    const auto users = as_admin([](BackofficeService& service) { return service.list_users(); });
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[1].username, QStringLiteral("ayse.yilmaz"));
    // Counts the table itself as well, because list_users shows just users linked to the company;
    // a user row left behind without its link would not appear there.
    EXPECT_EQ(database_
                  ->run([](Session& session) {
                      return session.exec_one(
                          std::string_view("SELECT count(*)::int AS n FROM users"));
                  })
                  .get<int>("n"),
        2);
}

TEST_F(UserAdminTest, TextsAsLongAsTheirColumnsAreStored)
{
    seed();
    CreateUserCommand create = command("unused");
    // The limit counts characters, not bytes: 80 times "ş" takes 160 bytes in UTF-8 and must still
    // fit. The letter is already small, so normalising leaves it alone and the result can be
    // compared with the input.
    create.username = QString(80, QChar(u'ş'));
    create.display_name = QString(160, QChar(u'Ç'));
    // 242 letters and the 13 characters of "@velkordin.tr" make 255, the longest e-mail accepted.
    create.email = QString(242, QChar(u'a')) + QStringLiteral("@velkordin.tr");
    const UserSummary user
        = as_admin([&](BackofficeService& service) { return service.create_user(create); });
    EXPECT_EQ(user.username, create.username);
    EXPECT_EQ(user.display_name, create.display_name);
    EXPECT_EQ(user.email, create.email);
}

// A password with a NUL is refused in Turkish on a reset too, never past the hasher.
TEST_F(UserAdminTest, PasswordResetRefusesANul)
{
    seed();
    const UserSummary user = as_admin(
        [&](BackofficeService& service) { return service.create_user(command("nul.kullanici")); });
    // The password without the NUL meets the policy, so the NUL alone can cause the refusal. Code
    // that reads the password as a C string would stop at the NUL and hash just the part before
    // it.
    EXPECT_EQ(erp::testing::refusal_of([&] {
        as_admin([&](BackofficeService& service) {
            return service.reset_user_password(user.id, kPassword + QChar(0));
        });
    }),
        erp::testing::validation("Metin alanları geçersiz bir karakter (U+0000) içeremez."));
}

// check_password_policy is a free function, so no database is needed. The limits are subtle: "²"
// passes as a digit but "½" does not, Roman numeral signs pass as capitals, and a leading blank
// counts towards the length, as " Abcdefgh1" reaches ten characters only with it.
TEST(PasswordPolicy, LettersAndDigitsAreJudgedByUnicode)
{
    // Accepted: Turkish capitals and small letters, digits of other scripts, superscripts, and
    // blanks as typed.
    for (const char* password :
        { "ŞİĞÜÇÖııııı1", "Parolaaaaa٣", "Parolaaaaa²", " Abcdefgh1", "ⅠⅡⅢabcdefg9" }) {
        SCOPED_TRACE(password);
        EXPECT_NO_THROW(check_password_policy(QString::fromUtf8(password)));
    }
    struct Case {
        const char* password;
        const char* message;
    };
    // Each password passes the rules checked before the one it breaks, so the message identifies a
    // single rule. In the first, the bold capital takes two UTF-16 units, so QString::size() would
    // give 10 for nine characters.
    for (const Case& c : {
             // Nine characters, though ten UTF-16 units.
             Case { "𝐀bcdefgh1", "Parola en az 10 karakter olmalıdır." },
             Case { "ııııışşşş1", "Parolada en az bir büyük harf olmalıdır." },
             Case { "ŞĞÜÇÖİIIII1", "Parolada en az bir küçük harf olmalıdır." },
             Case { "Parolaaaa½", "Parolada en az bir rakam olmalıdır." },
         }) {
        SCOPED_TRACE(c.password);
        try {
            check_password_policy(QString::fromUtf8(c.password));
            ADD_FAILURE() << "accepted";
        } catch (const ValidationError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
}

// Five users cover the cases of the list: "admin" linked by the seeding, one with two live roles,
// one whose role is deleted later, one linked in the other company and one deleted. The last two
// must be missing.
TEST_F(UserAdminTest, UsersOfTheCompanyAreListedByNameWithTheirLiveRoleCodes)
{
    seed();
    seed(other_company_);
    const QUuid zeynep = add_user("zeynep");
    const QUuid burak = add_user("burak");
    const QUuid elsewhere = add_user("baska");
    const QUuid gone = add_user("silinen", true);
    // VIEWER is linked before ACCOUNTING on purpose: the codes are expected in sorted order, not
    // in the order of linking.
    link(zeynep, "VIEWER");
    link(zeynep, "ACCOUNTING");
    link(burak, "WAREHOUSE");
    link(elsewhere, "SALES", other_company_);
    link(gone, "SALES");
    // Deleted after burak was linked, so the link row remains and points to a deleted role.
    database_->run([&](Session& session) {
        Base<models::RoleModel>::soft_delete(session, role_id("WAREHOUSE"));
    });

    const auto users = as_admin([](BackofficeService& service) { return service.list_users(); });
    std::vector<QString> names;
    for (const UserSummary& user : users) {
        names.push_back(user.username);
    }
    // burak is linked only to a deleted role: listed, without codes.
    EXPECT_EQ(names, strings({ "admin", "burak", "zeynep" }));
    EXPECT_EQ(users[0].role_codes, strings({ "ADMIN" }));
    EXPECT_TRUE(users[1].role_codes.empty());
    EXPECT_EQ(users[2].role_codes, strings({ "ACCOUNTING", "VIEWER" }));
    EXPECT_EQ(users[2].display_name, QStringLiteral("Ad zeynep"));
}

// Guards against a query per user: the number of statements for 3 users must equal the number for
// 23.
TEST_F(UserAdminTest, ListingUsersTakesTheSameStatementsWhateverTheirNumber)
{
    seed();
    const QUuid sales = role_id("SALES");
    const auto add_users = [&](int count) {
        database_->run([&](Session& session) {
            for (int i = 0; i < count; ++i) {
                // Inserted directly with "-" instead of a hash, as nobody signs in with these
                // users and bcrypt would slow the test down. The random part of the name, 32 hex
                // digits, keeps names unique over both calls and within the 80 characters allowed.
                const QUuid id = Base<models::UserModel>::insert(session,
                    { { "username",
                          QStringLiteral("k") + QUuid::createUuid().toString(QUuid::Id128) },
                        { "password_hash", "-" }, { "display_name", "K" }, { "is_active", true },
                        { "must_change_password", true }, { "failed_login_count", 0 } });
                Base<models::UserRoleModel>::insert(session,
                    { { "user_id", id }, { "role_id", sales }, { "company_id", company_ } });
            }
        });
    };
    // Users listed, statements spent.
    const auto listing = [&] {
        return database_->run([&](Session& session) {
            SqlBackofficeRepository repository(session);
            // Counts before and after within one session, so the difference holds just the
            // statements of list_users and none of the inserts.
            const long long before = session.statement_count();
            const std::size_t listed = repository.list_users(company_).size();
            return std::pair(listed, session.statement_count() - before);
        });
    };
    add_users(2);
    const auto [few, few_statements] = listing();
    add_users(20);
    const auto [many, many_statements] = listing();
    // The two added users and "admin", who is linked by the seeding.
    EXPECT_EQ(few, 3u);
    EXPECT_EQ(many, 23u);
    EXPECT_EQ(many_statements, few_statements);
}

TEST_F(UserAdminTest, ActiveFlagOfOthersAndOneself)
{
    seed();
    const UserSummary other = as_admin(
        [&](BackofficeService& service) { return service.create_user(command("diger")); });
    // Sets the lock by plain SQL, which leaves the version at 1, so the 2 expected below comes
    // from the service's change alone.
    database_->run([&](Session& session) {
        session.exec(std::string_view("UPDATE users SET failed_login_count = 3, locked_until = "
                                      "now() + interval '10 minutes' WHERE id = $1"),
            { other.id });
    });

    const UserSummary passive = as_admin(
        [&](BackofficeService& service) { return service.set_user_active(other.id, false); });
    EXPECT_FALSE(passive.is_active);
    EXPECT_EQ(passive.role_codes, strings({ "SALES" }));
    SqlRow row = user_row(other.id);
    EXPECT_EQ(row.get<int>("version"), 2);
    // Deactivating does not touch the login lock; a password reset is what clears it.
    EXPECT_EQ(row.get<int>("failed_login_count"), 3);
    EXPECT_FALSE(row.is_null("locked_until"));
    // Setting the same value again still counts as a change.
    as_admin([&](BackofficeService& service) { return service.set_user_active(other.id, false); });
    EXPECT_EQ(user_row(other.id).get<int>("version"), 3);
    // Deactivated users stay in the list.
    EXPECT_EQ(as_admin([](BackofficeService& service) { return service.list_users(); }).size(), 2u);

    // The acting user is the target here, and only switching off is refused. Setting one's own
    // flag to true is accepted, as the last check of this test shows.
    try {
        as_admin(
            [&](BackofficeService& service) { return service.set_user_active(admin_, false); });
        ADD_FAILURE() << "deactivated oneself";
    } catch (const BusinessRuleError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Aktif oturum kullanıcısı pasif yapılamaz."));
    }
    EXPECT_TRUE(as_admin([&](BackofficeService& service) {
        return service.set_user_active(admin_, true);
    }).is_active);
}

// Tries both operations on a user of another company, a deleted user with a link in this company,
// and an id that does not exist. The same message is expected six times, so the caller cannot tell
// the three cases apart.
TEST_F(UserAdminTest, TargetsOutsideTheCompanyAreNotFound)
{
    seed();
    seed(other_company_);
    const QUuid elsewhere = add_user("baska");
    link(elsewhere, "SALES", other_company_);
    const QUuid gone = add_user("silinen", true);
    link(gone, "SALES");
    for (const QUuid& target : { elsewhere, gone, QUuid::createUuid() }) {
        for (bool reset : { false, true }) {
            SCOPED_TRACE(reset ? "reset" : "active");
            try {
                as_admin([&](BackofficeService& service) {
                    // kPassword meets the policy, so a reset cannot fail on the password before
                    // the user is looked up.
                    return reset ? service.reset_user_password(target, kPassword)
                                 : service.set_user_active(target, true);
                });
                ADD_FAILURE() << "found";
            } catch (const NotFoundError& error) {
                EXPECT_EQ(error.message(), QStringLiteral("Kullanıcı bulunamadı."));
            }
        }
    }
    // Setting the same flag value again raises the version too, so a version still at 1 proves
    // that nothing was written to the other company's user.
    EXPECT_EQ(user_row(elsewhere).get<int>("version"), 1);
}

TEST_F(UserAdminTest, PasswordResetLiftsTheLockSoTheUserSignsInAtOnce)
{
    seed();
    const UserSummary locked = as_admin(
        [&](BackofficeService& service) { return service.create_user(command("kilitli")); });
    // Puts the user in a state where each effect of the reset shows: a count of 4, a lock 15
    // minutes ahead and no duty to change the password. Plain SQL leaves the version at 1.
    database_->run([&](Session& session) {
        session.exec(std::string_view("UPDATE users SET failed_login_count = 4, locked_until = "
                                      "now() + interval '15 minutes', is_active = true, "
                                      "must_change_password = false WHERE id = $1"),
            { locked.id });
    });

    // Four characters break the length rule. The attempt must leave no trace, which the version of
    // 2 after the accepted reset confirms: the refused one did not count.
    try {
        as_admin([&](BackofficeService& service) {
            return service.reset_user_password(locked.id, QStringLiteral("kisa"));
        });
        ADD_FAILURE() << "weak password accepted";
    } catch (const ValidationError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Parola en az 10 karakter olmalıdır."));
    }

    const QString fresh = QStringLiteral("Yeni-Parola42");
    as_admin(
        [&](BackofficeService& service) { return service.reset_user_password(locked.id, fresh); });
    const SqlRow row = user_row(locked.id);
    EXPECT_EQ(row.get<int>("failed_login_count"), 0);
    EXPECT_TRUE(row.is_null("locked_until"));
    // A password set by somebody else has to be changed by its user, as after create_user.
    EXPECT_TRUE(row.get<bool>("must_change_password"));
    EXPECT_TRUE(row.get<bool>("is_active"));
    EXPECT_EQ(row.get<int>("version"), 2);
    EXPECT_EQ(row.get<QUuid>("updated_by_id"), admin_);

    // Signs in through the real login service instead of trusting the columns: a lock still in
    // force would stop it even with the right password. The duty to change the password does not
    // block the login itself.
    const auto signed_in = database_->run([&](Session& session) {
        erp::infrastructure::repositories::SqlUserRepository users(session);
        erp::application::identity::AuthenticationService login(users, *hasher_);
        return login.login({ QStringLiteral("kilitli"), fresh });
    });
    EXPECT_EQ(signed_in.user_id, locked.id);
}

// Leaves out the hasher argument that as() always passes, so the service has to fall back to its
// own.
TEST_F(UserAdminTest, WithoutAnInjectedHasherTheDefaultBcryptCostIsUsed)
{
    seed();
    const UserSummary user = database_->run([&](Session& session) {
        SqlBackofficeRepository repository(session);
        BackofficeService service(repository, company_, admin_);
        return service.create_user(command("varsayilan"));
    });
    // A bcrypt hash carries its cost as text after the variant, here "$2b$" and then 12; had the
    // fixture's hasher been used, 10 would stand in that place.
    EXPECT_TRUE(
        user_row(user.id).get<QString>("password_hash").startsWith(QStringLiteral("$2b$12$")));
}
