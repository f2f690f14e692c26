// Company settings: the company row with the theme and the document folder in app_settings.
#include "application/backoffice/backoffice_service.h"
#include "core/exceptions.h"
#include "infrastructure/bootstrap/company_bootstrap.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "support/concurrency.h"
#include "support/test_database.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string_view>

using erp::application::backoffice::BackofficeService;
using erp::application::backoffice::CompanySettings;
using erp::application::backoffice::UpdateCompanySettingsCommand;
using erp::core::BusinessRuleError;
using erp::core::ValidationError;
using erp::infrastructure::database::Database;
using erp::infrastructure::database::Session;
using erp::infrastructure::database::SqlRow;
using erp::infrastructure::repositories::SqlBackofficeRepository;

namespace {

// A valid command that is untidy on purpose: outer blanks, a blank trade name, a lower-case
// currency and a blank folder. Tests change single fields of it, so it must stay acceptable as a
// whole; otherwise a refused case could fail with the message of another field.
UpdateCompanySettingsCommand full_command()
{
    return UpdateCompanySettingsCommand {
        .legal_name = QStringLiteral("  Velkordin Medya Ltd. Şti. "),
        .trade_name = QStringLiteral("   "),
        .tax_office = QStringLiteral(" Kadıköy "),
        .tax_number = QStringLiteral("1234567890"),
        .mersis_number = std::nullopt,
        .phone = QStringLiteral(" 0216 000 00 00 "),
        .email = QStringLiteral("info@velkordin.example"),
        .address = QStringLiteral("Moda Cad. 1\nİstanbul"),
        .logo_path = QStringLiteral(""),
        .default_currency = QStringLiteral(" usd "),
        .theme = QStringLiteral("corporate"),
        .document_storage_path = QStringLiteral("  "),
    };
}

} // namespace

// Gives each test a database that holds the default company at version 1, and runs the service
// against it in short sessions of their own.
class CompanySettingsTest : public ::testing::Test {
protected:
    // The order matters: the database handle needs the test database, and the company is committed
    // in its own session so that the later sessions of the test can see it.
    void SetUp() override
    {
        test_database_ = std::make_unique<erp::testing::TestDatabase>();
        database_ = erp::testing::make_database(*test_database_);
        company_ = database_->run([](Session& session) {
            return erp::infrastructure::bootstrap::ensure_default_company(session);
        });
    }

    // Builds a repository and a service for one call in one session. Each call is thus its own
    // transaction, and a read after a save gets what was stored rather than something the service
    // remembered. Exceptions of the service pass through to the test. The optional company
    // replaces the fixture's one for the test with an unknown id.
    template <typename Call> auto with_service(Call&& call, std::optional<QUuid> company = {})
    {
        return database_->run([&](Session& session) {
            SqlBackofficeRepository repository(session);
            BackofficeService service(repository, company.value_or(company_), user_);
            return call(service);
        });
    }

    // Binds the company id as $1, so each statement passed in must use $1 for the company and no
    // further parameters.
    SqlRow query_one(std::string_view sql)
    {
        return database_->run(
            [&](Session& session) { return session.exec_one(sql, { company_ }); });
    }

    // Declared first so that it is destroyed last, after the database handle that works on it.
    std::unique_ptr<erp::testing::TestDatabase> test_database_;
    std::unique_ptr<Database> database_;
    QUuid company_;
    // A random id without a row in users; the tests only look for it in the audit columns.
    const QUuid user_ = QUuid::createUuid();
};

// The bootstrap creates the company but no setting rows, so theme and folder have to come from the
// fallbacks of the service, while the names and the currency come from the company row.
TEST_F(CompanySettingsTest, WithoutSettingRowsThemeAndFolderReadAsDefaults)
{
    const CompanySettings settings
        = with_service([](BackofficeService& service) { return service.get_company_settings(); });
    EXPECT_EQ(settings.legal_name, QStringLiteral("Velkordin Medya"));
    EXPECT_EQ(settings.trade_name, std::optional(QStringLiteral("Velkordin Medya")));
    EXPECT_EQ(settings.tax_number, std::nullopt);
    EXPECT_EQ(settings.default_currency, QStringLiteral("TRY"));
    EXPECT_EQ(settings.theme, QStringLiteral("light"));
    EXPECT_EQ(settings.document_storage_path, QStringLiteral("storage/documents"));
}

// Follows the untidy command through one save. Texts lose their outer blanks, blank ones become no
// value, " usd " becomes "USD", the line break inside the address stays, and the blank folder
// reads as the default one.
TEST_F(CompanySettingsTest, SavedSettingsAreNormalisedStoredAndReadBack)
{
    const CompanySettings saved = with_service(
        [](BackofficeService& service) { return service.update_company_settings(full_command()); });
    const CompanySettings expected {
        .legal_name = QStringLiteral("Velkordin Medya Ltd. Şti."),
        .trade_name = std::nullopt,
        .tax_office = QStringLiteral("Kadıköy"),
        .tax_number = QStringLiteral("1234567890"),
        .mersis_number = std::nullopt,
        .phone = QStringLiteral("0216 000 00 00"),
        .email = QStringLiteral("info@velkordin.example"),
        .address = QStringLiteral("Moda Cad. 1\nİstanbul"),
        .logo_path = std::nullopt,
        .default_currency = QStringLiteral("USD"),
        .theme = QStringLiteral("corporate"),
        .document_storage_path = QStringLiteral("storage/documents"),
    };
    // The returned settings and those read in a new session are both compared, since a save could
    // return tidy values and yet store others.
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(
        with_service([](BackofficeService& service) { return service.get_company_settings(); }),
        expected);

    const SqlRow company = query_one("SELECT version, updated_by_id FROM companies WHERE id = $1");
    // The bootstrap wrote version 1 and the save raised it to 2.
    EXPECT_EQ(company.get<int>("version"), 2);
    EXPECT_EQ(company.get<QUuid>("updated_by_id"), user_);
    // The setting is stored as a JSON object with a member "value"; the ->> operator returns that
    // member as plain text without JSON quotes.
    const SqlRow theme = query_one(
        "SELECT value ->> 'value' AS text, is_secret, version, created_by_id FROM app_settings "
        "WHERE company_id = $1 AND key = 'ui.theme'");
    EXPECT_EQ(theme.get<QString>("text"), QStringLiteral("corporate"));
    EXPECT_FALSE(theme.get<bool>("is_secret"));
    // Still 1, unlike the company, because this save inserted the row.
    EXPECT_EQ(theme.get<int>("version"), 1);
    EXPECT_EQ(theme.get<QUuid>("created_by_id"), user_);
}

// The second save must find the rows of the first and raise their versions instead of adding new
// rows.
TEST_F(CompanySettingsTest, SavingAgainUpdatesTheSameSettingRows)
{
    with_service(
        [](BackofficeService& service) { return service.update_company_settings(full_command()); });
    UpdateCompanySettingsCommand second = full_command();
    second.theme = QStringLiteral("night_blue");
    // Only the outer blanks go; the drive, the slashes and the non-ASCII letter must come back
    // unchanged.
    second.document_storage_path = QStringLiteral(" D:/Arşiv/Belgeler ");
    const CompanySettings saved = with_service(
        [&](BackofficeService& service) { return service.update_company_settings(second); });
    EXPECT_EQ(saved.theme, QStringLiteral("night_blue"));
    EXPECT_EQ(saved.document_storage_path, QStringLiteral("D:/Arşiv/Belgeler"));

    // Two rows, theme and folder, each inserted at 1 and updated to 2. The lowest and the highest
    // version together show that neither row was passed over.
    const SqlRow rows
        = query_one("SELECT count(*)::int AS n, min(version) AS low, max(version) AS high "
                    "FROM app_settings WHERE company_id = $1");
    EXPECT_EQ(rows.get<int>("n"), 2);
    EXPECT_EQ(rows.get<int>("low"), 2);
    EXPECT_EQ(rows.get<int>("high"), 2);
    // One from the bootstrap plus one for each of the two saves makes 3.
    EXPECT_EQ(query_one("SELECT version FROM companies WHERE id = $1").get<int>("version"), 3);
}

// The first save of twenty desktops at once: every save succeeds and each setting is one row.
TEST_F(CompanySettingsTest, TwentyFirstSavesAtOnceKeepOneRowPerSetting)
{
    // No setting row exists yet, so all twenty calls compete to create the same two rows. The
    // helper supplies the sessions, which is why with_service is not used here.
    const int failed = erp::testing::failures_at_once(*database_, 20, [&](Session& session, int) {
        SqlBackofficeRepository repository(session);
        BackofficeService(repository, company_, user_).update_company_settings(full_command());
    });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(query_one("SELECT count(*)::int AS n FROM app_settings WHERE company_id = $1")
                  .get<int>("n"),
        2);
}

// Each case spoils one or two fields of the valid command and expects the message of the check
// that comes first. The lengths used are one above the limit, such as 256 for 255.
TEST_F(CompanySettingsTest, RefusedSettingsWriteNothing)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; their auto
        // parameter becomes the command type on conversion.
        void (*change)(UpdateCompanySettingsCommand&);
        const char* message;
    };
    const Case cases[] = {
        { "blank legal name", [](auto& c) { c.legal_name = QStringLiteral("  "); },
            "Şirket unvanı zorunludur." },
        // The legal name is checked before the theme.
        { "blank legal name and bad theme",
            [](auto& c) {
                c.legal_name = QString();
                c.theme = QStringLiteral("x");
            },
            "Şirket unvanı zorunludur." },
        { "theme in capitals", [](auto& c) { c.theme = QStringLiteral("Corporate"); },
            "Geçersiz tema seçildi." },
        { "theme with blanks", [](auto& c) { c.theme = QStringLiteral(" light"); },
            "Geçersiz tema seçildi." },
        { "gold", [](auto& c) { c.default_currency = QStringLiteral("XAU"); },
            "Geçersiz para birimi." },
        { "empty currency", [](auto& c) { c.default_currency = QString(); },
            "Geçersiz para birimi." },
        // Texts the columns of companies cannot hold.
        { "legal name of 256 characters", [](auto& c) { c.legal_name = QString(256, QChar(u'Ş')); },
            "Şirket unvanı en fazla 255 karakter olabilir." },
        { "long legal name before the theme",
            [](auto& c) {
                // Two faults at once show the order: the length of the legal name is reported
                // although the theme is wrong as well.
                c.legal_name = QString(256, QChar(u'Ş'));
                c.theme = QStringLiteral("x");
            },
            "Şirket unvanı en fazla 255 karakter olabilir." },
        { "trade name of 256 characters", [](auto& c) { c.trade_name = QString(256, QChar(u'a')); },
            "Ticari unvan en fazla 255 karakter olabilir." },
        { "tax office of 101 characters", [](auto& c) { c.tax_office = QString(101, QChar(u'a')); },
            "Vergi dairesi en fazla 100 karakter olabilir." },
        { "tax number of 21 characters", [](auto& c) { c.tax_number = QString(21, QChar(u'1')); },
            "Vergi numarası en fazla 20 karakter olabilir." },
        { "MERSIS number of 21 characters",
            [](auto& c) { c.mersis_number = QString(21, QChar(u'1')); },
            "MERSİS numarası en fazla 20 karakter olabilir." },
        { "phone of 31 characters", [](auto& c) { c.phone = QString(31, QChar(u'1')); },
            "Telefon en fazla 30 karakter olabilir." },
        { "e-mail of 256 characters", [](auto& c) { c.email = QString(256, QChar(u'a')); },
            "E-posta en fazla 255 karakter olabilir." },
        { "logo path of 501 characters", [](auto& c) { c.logo_path = QString(501, QChar(u'a')); },
            "Logo yolu en fazla 500 karakter olabilir." },
        { "long phone before the currency",
            [](auto& c) {
                // 31 characters are one more than a phone may have. The currency is wrong too, so
                // this case fixes that lengths are checked before the currency.
                c.phone = QString(31, QChar(u'1'));
                c.default_currency = QStringLiteral("XAU");
            },
            "Telefon en fazla 30 karakter olabilir." },
        { "NUL in the legal name",
            [](auto& c) { c.legal_name = QStringLiteral("Velkordin") + QChar(0); },
            "Metin alanları geçersiz bir karakter (U+0000) içeremez." },
        { "NUL in the address",
            [](auto& c) { c.address = QStringLiteral("Moda") + QChar(0) + QStringLiteral("Cad."); },
            "Metin alanları geçersiz bir karakter (U+0000) içeremez." },
        { "NUL in the storage path",
            [](auto& c) { c.document_storage_path = QStringLiteral("arsiv") + QChar(0); },
            "Metin alanları geçersiz bir karakter (U+0000) içeremez." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh command for each case, so the change of one case does not carry over into the
        // next.
        UpdateCompanySettingsCommand command = full_command();
        c.change(command);
        // Only ValidationError is caught. An error of another type, for example one from the
        // server about a text that is too long, leaves the loop and fails the test.
        try {
            with_service([&](BackofficeService& service) {
                return service.update_company_settings(command);
            });
            ADD_FAILURE() << "accepted";
        } catch (const ValidationError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
    // Checked once after all cases, which share one database: a partial write by any of them would
    // show as a higher version or as a setting row.
    EXPECT_EQ(query_one("SELECT version FROM companies WHERE id = $1").get<int>("version"), 1);
    EXPECT_EQ(query_one("SELECT count(*)::int AS n FROM app_settings WHERE company_id = $1")
                  .get<int>("n"),
        0);
}

// The counterpart of the refused lengths: each limited text has exactly the longest allowed length
// and must come back whole.
TEST_F(CompanySettingsTest, TextsAsLongAsTheirColumnsAreStored)
{
    UpdateCompanySettingsCommand command = full_command();
    // This letter takes two bytes in UTF-8, so the 255 characters are 510 bytes. The limit must
    // count characters, not bytes.
    command.legal_name = QString(255, QChar(u'Ş'));
    command.trade_name = QString(255, QChar(u'a'));
    command.tax_office = QString(100, QChar(u'ı'));
    command.tax_number = QString(20, QChar(u'1'));
    command.mersis_number = QString(20, QChar(u'2'));
    command.phone = QString(30, QChar(u'3'));
    command.email = QString(255, QChar(u'e'));
    // No refused case sets a maximum for the address; 5000 characters show that a long one is not
    // cut.
    command.address = QString(5000, QChar(u'A'));
    command.logo_path = QString(500, QChar(u'l'));
    const CompanySettings saved = with_service(
        [&](BackofficeService& service) { return service.update_company_settings(command); });
    // The inputs have no outer blanks, so normalising leaves them alone and they can be compared
    // directly with the result.
    EXPECT_EQ(saved.legal_name, command.legal_name);
    EXPECT_EQ(saved.trade_name, command.trade_name);
    EXPECT_EQ(saved.tax_office, command.tax_office);
    EXPECT_EQ(saved.tax_number, command.tax_number);
    EXPECT_EQ(saved.mersis_number, command.mersis_number);
    EXPECT_EQ(saved.phone, command.phone);
    EXPECT_EQ(saved.email, command.email);
    EXPECT_EQ(saved.address, command.address);
    EXPECT_EQ(saved.logo_path, command.logo_path);
}

// All codes are saved one after the other for the same company, so each save after the first
// replaces the theme of the one before.
TEST_F(CompanySettingsTest, EveryThemeCodeIsAccepted)
{
    for (const char* theme :
        { "light", "dark", "night_blue", "forest", "ocean", "purple", "sunset", "rose", "slate",
            "sand", "arctic", "obsidian", "corporate", "modern", "fintech", "minimal" }) {
        SCOPED_TRACE(theme);
        UpdateCompanySettingsCommand command = full_command();
        command.theme = QString::fromLatin1(theme);
        EXPECT_EQ(with_service([&](BackofficeService& service) {
            return service.update_company_settings(command);
        }).theme,
            command.theme);
    }
}

// Covers two ways in which a row exists but gives no setting. The theme row is live, but its JSON
// has a member "name" instead of "value"; the folder row has a usable value but is marked as
// deleted.
TEST_F(CompanySettingsTest, SettingRowsWithoutTheMemberOrDeletedReadAsDefaults)
{
    database_->run([&](Session& session) {
        session.exec(
            std::string_view("INSERT INTO app_settings (id, company_id, key, value, is_secret, "
                             "is_deleted, version) VALUES (gen_random_uuid(), $1, 'ui.theme', "
                             "'{\"name\": \"dark\"}', false, false, 1), (gen_random_uuid(), $1, "
                             "'documents.storage_path', '{\"value\": \"eski\"}', false, true, 1)"),
            { company_ });
    });
    const CompanySettings settings
        = with_service([](BackofficeService& service) { return service.get_company_settings(); });
    EXPECT_EQ(settings.theme, QStringLiteral("light"));
    EXPECT_EQ(settings.document_storage_path, QStringLiteral("storage/documents"));
}

// Reading and saving must both refuse an unknown company, with the same message.
TEST_F(CompanySettingsTest, AMissingCompanyIsABusinessRuleError)
{
    // A random id that no company row has. The fixture's own company still exists, so the service
    // may not fall back to it.
    const QUuid missing = QUuid::createUuid();
    for (bool writing : { false, true }) {
        SCOPED_TRACE(writing);
        try {
            with_service(
                [&](BackofficeService& service) {
                    // Both calls return CompanySettings, which lets one lambda serve the reading
                    // and the writing pass.
                    return writing ? service.update_company_settings(full_command())
                                   : service.get_company_settings();
                },
                missing);
            ADD_FAILURE() << "no error";
        } catch (const BusinessRuleError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Şirket kaydı bulunamadı."));
        }
    }
}
