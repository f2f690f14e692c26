/*
 * Checks how settings are built from a map of environment entries, a .env file and built-in
 * defaults, in that order of strength, and how bad values are refused. Through load_settings the
 * tests hand in both sources, with files in a temporary folder made anew for each test. The last
 * test is different: it changes the real process environment and the working directory to show
 * that get_settings reads them once.
 */
#include "core/config.h"
#include "core/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using erp::core::load_settings;
using erp::core::Settings;
using erp::core::ValidationError;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Writes the .env file and returns its path. The QFile closes on return, which flushes the
    // content before the caller loads it. A failed open is reported with EXPECT because ASSERT
    // works only in functions that return void.
    QString write_dotenv(const QByteArray& content)
    {
        const QString path = dir_.filePath(".env");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }
    // Nothing creates this file, so the load sees no .env; that is not an error.
    QString missing_dotenv() const { return dir_.filePath("missing.env"); }

    // Deletes the folder and its files when the fixture of each test is destroyed.
    QTemporaryDir dir_;
};

TEST_F(SettingsTest, DefaultsWithoutSources)
{
    const Settings s = load_settings({}, missing_dotenv());
    EXPECT_EQ(s.app_name, "Velkordin ERP");
    EXPECT_EQ(s.app_env, "production");
    EXPECT_EQ(s.database_url, "postgresql://erp_user@127.0.0.1:5432/velkordin_erp");
    EXPECT_FALSE(s.sql_echo);
    EXPECT_EQ(s.log_level, "INFO");
    EXPECT_EQ(s.api_url, "");
    EXPECT_DOUBLE_EQ(s.api_timeout_seconds, 15.0);
    EXPECT_EQ(s.api_max_answer_mb, 32);
    EXPECT_EQ(s.api_ca_file, "");
    EXPECT_FALSE(s.central_api_enabled);
}

TEST_F(SettingsTest, EnvironmentOverDotenvOverDefaults)
{
    const QString path = write_dotenv("APP_NAME=Dosyadan\nlog_level=debug\n"
                                      "Central_Api_Enabled=yes\nunknown_key=1\n# yorum\n"
                                      "api_url=\"https://erp.example\"\n");
    // Names match without regard to case, so app_name here beats APP_NAME in the file. HOME and
    // unknown_key match no setting and are ignored, and values keep their case: "debug" stays
    // "debug".
    const Settings s = load_settings({ { "app_name", "Ortamdan" }, { "HOME", "/root" } }, path);
    EXPECT_EQ(s.app_name, "Ortamdan");
    EXPECT_EQ(s.log_level, "debug");
    EXPECT_TRUE(s.central_api_enabled);
    EXPECT_EQ(s.api_url, "https://erp.example");
}

TEST(ParseDotenv, ByteOrderMarkQuotesAndComments)
{
    // The byte order mark must not become part of the first key. A '#' opens a comment only after
    // a space, so "p#ss" stays whole while "plain # note" becomes "plain"; a quote that is never
    // closed stays in the value. The literal is split after \xBF because the A that follows would
    // be read as another hex digit.
    const auto values = erp::core::parse_dotenv(
        "\xEF\xBB\xBF"
        "A=\"postgresql://u:p@h/db\" # canlı\nB='x y' #c\nC=plain # note\nD=p#ss\n"
        "export E=\"\"\nF=\"open\n");
    const std::map<QString, QString> expected { { "A", "postgresql://u:p@h/db" }, { "B", "x y" },
        { "C", "plain" }, { "D", "p#ss" }, { "E", "" }, { "F", "\"open" } };
    EXPECT_EQ(values, expected);
}

TEST_F(SettingsTest, ProductionComparedWithoutCase)
{
    EXPECT_TRUE(load_settings({ { "APP_ENV", "Production" } }, missing_dotenv()).is_production());
    EXPECT_FALSE(load_settings({ { "APP_ENV", "test" } }, missing_dotenv()).is_production());
}

// One spelling of a boolean and the value it must give.
struct BoolCase {
    const char* text;
    bool value;
};

TEST_F(SettingsTest, BooleanWords)
{
    const BoolCase cases[] = { { "true", true }, { "1", true }, { "Yes", true }, { "ON", true },
        { "t", true }, { "Y", true }, { "false", false }, { "0", false }, { "No", false },
        { "off", false }, { "F", false }, { "n", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The same words go to two boolean settings, with the key once in lower and once in upper
        // case.
        EXPECT_EQ(load_settings({ { "sql_echo", c.text } }, missing_dotenv()).sql_echo, c.value);
        EXPECT_EQ(load_settings({ { "CENTRAL_API_ENABLED", c.text } }, missing_dotenv())
                      .central_api_enabled,
            c.value);
    }
}

TEST_F(SettingsTest, TimeoutBoundsIncluded)
{
    // 1 and 60 are themselves allowed; the values just outside are in the table of invalid values
    // below.
    EXPECT_DOUBLE_EQ(
        load_settings({ { "api_timeout_seconds", "1" } }, missing_dotenv()).api_timeout_seconds,
        1.0);
    EXPECT_DOUBLE_EQ(
        load_settings({ { "api_timeout_seconds", "60" } }, missing_dotenv()).api_timeout_seconds,
        60.0);
    EXPECT_DOUBLE_EQ(
        load_settings({ { "api_timeout_seconds", "2.5" } }, missing_dotenv()).api_timeout_seconds,
        2.5);
    EXPECT_EQ(
        load_settings({ { "api_max_answer_mb", "1" } }, missing_dotenv()).api_max_answer_mb, 1);
    EXPECT_EQ(
        load_settings({ { "api_max_answer_mb", "1024" } }, missing_dotenv()).api_max_answer_mb,
        1024);
}

// The key is spelled as the source gives it, the field as the error must name it: SQL_ECHO is
// reported as sql_echo.
struct BadCase {
    const char* key;
    const char* value;
    const char* field;
};

TEST_F(SettingsTest, InvalidValueNamesTheFieldAndBuildsNothing)
{
    // "nan" matters because it parses as a number yet compares false with both limits, so a test
    // for too small or too large would let it pass. "2.5" is refused where a whole number is
    // needed, and an empty boolean is an error, not a return to the default.
    const BadCase cases[] = { { "api_timeout_seconds", "0.5", "api_timeout_seconds" },
        { "api_timeout_seconds", "61", "api_timeout_seconds" },
        { "api_timeout_seconds", "on beş", "api_timeout_seconds" },
        { "api_timeout_seconds", "nan", "api_timeout_seconds" },
        { "api_max_answer_mb", "0", "api_max_answer_mb" },
        { "api_max_answer_mb", "1025", "api_max_answer_mb" },
        { "api_max_answer_mb", "2.5", "api_max_answer_mb" },
        { "central_api_enabled", "maybe", "central_api_enabled" }, { "SQL_ECHO", "", "sql_echo" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        try {
            load_settings({ { c.key, c.value } }, missing_dotenv());
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.value;
        } catch (const ValidationError& error) {
            EXPECT_TRUE(error.message().contains(c.field)) << error.what();
        }
    }
}

TEST_F(SettingsTest, InvalidValueInDotenvFailsToo)
{
    const QString path = write_dotenv("central_api_enabled=maybe\n");
    EXPECT_THROW(load_settings({}, path), ValidationError);
}

TEST_F(SettingsTest, CertificateFileIsAReadableFileTakenFromTheProgramFolder)
{
    // The .env is empty, but its path matters: the relative names below must be found in its
    // folder, not in the directory the test runs from.
    const QString dotenv = write_dotenv("");
    QFile authority(dir_.filePath("sirket-ca.pem"));
    ASSERT_TRUE(authority.open(QIODevice::WriteOnly));
    authority.write("-----BEGIN CERTIFICATE-----\n");
    authority.close();
    // Serves two cases: as a step in "./klasor/../sirket-ca.pem", and as a path that exists but is
    // no file.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("klasor"));

    const QString absolute = authority.fileName();
    const struct {
        const char* value;
        bool accepted;
    } cases[] = { { "sirket-ca.pem", true }, { "  sirket-ca.pem ", true },
        { "./klasor/../sirket-ca.pem", true }, { "yok.pem", false }, { "klasor", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        try {
            const Settings s = load_settings({ { "API_CA_FILE", c.value } }, dotenv);
            // Reached only when loading succeeded, so a value that should have been refused fails
            // here; the catch block checks the reverse.
            EXPECT_TRUE(c.accepted);
            EXPECT_TRUE(QFileInfo(s.api_ca_file).isAbsolute()) << s.api_ca_file.toStdString();
            // Canonical paths are compared because the result may still hold ".." or a symbolic
            // link of the temporary folder.
            EXPECT_EQ(QFileInfo(s.api_ca_file).canonicalFilePath(),
                QFileInfo(absolute).canonicalFilePath());
        } catch (const ValidationError& error) {
            EXPECT_FALSE(c.accepted);
            EXPECT_TRUE(error.message().contains("api_ca_file")) << error.what();
        }
    }
    // A value of blanks alone counts as no certificate file and is not looked up.
    EXPECT_EQ(load_settings({ { "api_ca_file", "  " } }, dotenv).api_ca_file, "");
    // An absolute path is taken as it is; a file nobody may read is refused.
    EXPECT_EQ(
        load_settings({ { "api_ca_file", absolute } }, missing_dotenv()).api_ca_file, absolute);
    // Root can read a file whatever its permission bits say, so the refusal can be tested only as
    // another user.
    if (::geteuid() != 0) {
        authority.setPermissions(QFileDevice::WriteOwner);
        EXPECT_THROW(load_settings({ { "api_ca_file", absolute } }, dotenv), ValidationError);
    }
}

// Sets an environment variable for one scope and puts the old state back.
class ScopedVariable {
public:
    // The old state must be read before qputenv overwrites it.
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name)
        , was_set_(qEnvironmentVariableIsSet(name))
        , old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one; was_set_
        // tells them apart, so an unset variable is removed again and not left empty.
        if (was_set_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, perhaps after a later change.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    bool was_set_;
    QByteArray old_;
};

TEST(GetSettings, ReadOnceForTheProcess)
{
    const Settings& first = erp::core::get_settings();
    // A copy, since first and second should be one object and comparing that with itself would
    // prove nothing.
    const Settings before = first;

    // Both sources change after the first read; the environment is the strongest source, so a
    // second read would take its values.
    const QString changed_name = before.app_name + QStringLiteral(" (değişti)");
    const ScopedVariable name("APP_NAME", changed_name.toUtf8());
    // Takes the opposite of the current value, so a second read would show whatever the setting
    // was before.
    const ScopedVariable echo("SQL_ECHO", before.sql_echo ? "false" : "true");
    const ScopedVariable level("LOG_LEVEL", "ERROR");
    QFile file(".env");
    // An existing .env in the working directory is neither overwritten nor removed; only a file
    // made here is deleted at the end.
    const bool created = !file.exists();
    if (created && file.open(QIODevice::WriteOnly)) {
        // This value is invalid, so a second read that took it from the file would throw.
        file.write("central_api_enabled=maybe\n");
        file.close();
    }

    const Settings& second = erp::core::get_settings();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.app_name, before.app_name);
    EXPECT_EQ(second.sql_echo, before.sql_echo);
    EXPECT_EQ(second.log_level, before.log_level);
    EXPECT_EQ(second.central_api_enabled, before.central_api_enabled);
    EXPECT_NE(second.app_name, changed_name);

    if (created) {
        QFile::remove(".env");
    }
}

} // namespace
