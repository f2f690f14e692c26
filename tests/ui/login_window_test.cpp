/*
 * Drives the login window from field input to dialog result, with the login callable, the dialogs
 * and the password sealing all replaced by test doubles. A submit goes through the window's own
 * checks, then to the callable built in the fixture, which logs the call and hands back the next
 * scripted answer. The remembered login is kept in an ini file in a temporary directory, so a
 * second window in one test can read what the first one saved. Answers and dialog choices have to
 * be set before the submit that uses them.
 */
#include "presentation/qt/login_window.h"
#include "support/scripted_dialog_service.h"
#include "support/ui_app.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace erp::presentation;
using erp::infrastructure::platform::OsError;
using erp::infrastructure::platform::SecretProtector;

namespace {

// Reversible test sealing; refuses on demand.
class TestProtector final : public SecretProtector {
public:
    // Takes a pointer rather than a value, so a test can set the fixture's flag and change what an
    // already built protector does. The flag is not owned and must outlive the protector.
    explicit TestProtector(bool* refuse)
        : refuse_(refuse)
    {
    }
    // Turns "abc" into "sealed:cba". The reversal keeps a readable piece of the password out of
    // the result, and the prefix lets unprotect recognise its own output.
    QByteArray protect(const QByteArray& plain) override
    {
        if (*refuse_) {
            throw OsError("Oturum bilgisi şifrelenemedi.");
        }
        QByteArray sealed = plain;
        std::reverse(sealed.begin(), sealed.end());
        return "sealed:" + sealed;
    }
    QByteArray unprotect(const QByteArray& sealed) override
    {
        // Input without the prefix did not come from protect, so it raises the same error type as
        // a refused sealing.
        if (!sealed.startsWith("sealed:")) {
            throw OsError("Kayıtlı oturum bilgisi çözülemedi.");
        }
        // Skips the seven characters of "sealed:", so "sealed:cba" leaves "cba", which is reversed
        // back to "abc".
        QByteArray plain = sealed.mid(7);
        std::reverse(plain.begin(), plain.end());
        return plain;
    }

private:
    bool* refuse_;
};

// One request as the login callable received it. An empty company means that the window passed no
// company choice.
struct Call {
    QString username;
    QString password;
    std::optional<QUuid> company;
};

class LoginWindowTest : public ::testing::Test {
protected:
    void SetUp() override { erp::testing::ui_app(); }

    // Each call opens the same ini file through a new object. Tests use this to look at the stored
    // keys independently of the window, which owns a store of its own.
    std::unique_ptr<QSettings> store() const
    {
        return std::make_unique<QSettings>(dir.filePath("user.ini"), QSettings::IniFormat);
    }
    std::unique_ptr<RememberedLogin> remembered()
    {
        return std::make_unique<RememberedLogin>(store(), std::make_unique<TestProtector>(&refuse));
    }
    // The callable captures the fixture, so a window must not outlive its test. With no scripted
    // answer left it returns a failure with the text "yok", which lets a test that only looks at
    // the calls skip the script.
    std::unique_ptr<LoginWindow> window()
    {
        return std::make_unique<LoginWindow>(
            [this](const QString& u, const QString& p, const std::optional<QUuid>& c) {
                calls.push_back({ u, p, c });
                // The front answer is copied out before the erase below destroys it in the vector.
                LoginAttempt answer
                    = answers.empty() ? LoginAttempt::failure("yok") : answers.front();
                if (!answers.empty()) {
                    answers.erase(answers.begin());
                }
                return answer;
            },
            remembered());
    }
    // Overwrites all three inputs, including anything the window loaded from a remembered login.
    void fill(LoginWindow& w, const QString& user, const QString& password, bool remember)
    {
        w.username_field()->setText(user);
        w.password_field()->setText(password);
        w.remember_box()->setChecked(remember);
    }

    QTemporaryDir dir;
    bool refuse = false;
    std::vector<LoginAttempt> answers;
    std::vector<Call> calls;
    ScriptedDialogService dialogs;
};

TEST_F(LoginWindowTest, MissingFieldsAsked)
{
    auto w = window();
    // Three blanks count as a missing user name. The password is filled in, so the user name alone
    // causes the warning.
    fill(*w, "   ", "gizli", false);
    w->submit();
    ASSERT_EQ(dialogs.calls_of("warning").size(), 1u);
    EXPECT_EQ(dialogs.calls_of("warning")[0].title, "Eksik Bilgi");
    EXPECT_EQ(dialogs.calls_of("warning")[0].text, "Kullanıcı adı ve parola zorunludur.");
    EXPECT_TRUE(calls.empty());
    // A password of blanks goes to the login callable as typed.
    fill(*w, " admin ", "   ", false);
    w->submit();
    ASSERT_EQ(calls.size(), 1u);
    // The blanks around the name reach the callable too; trimming happens only when the name is
    // remembered.
    EXPECT_EQ(calls[0].username, " admin ");
    EXPECT_EQ(calls[0].password, "   ");
}

TEST_F(LoginWindowTest, FailureClearsPasswordAndKeepsWindow)
{
    // Two answers for two submits: the first carries its own text, the second has none.
    answers = { LoginAttempt::failure("PostgreSQL bağlantısı kurulamadı. .env ve veritabanı "
                                      "hizmetini kontrol edin."),
        LoginAttempt {} };
    auto w = window();
    fill(*w, "admin", "yanlis-parola", false);
    w->submit();
    EXPECT_EQ(dialogs.calls_of("warning").back().title, "Giriş Başarısız");
    EXPECT_EQ(dialogs.calls_of("warning").back().text,
        "PostgreSQL bağlantısı kurulamadı. .env ve veritabanı hizmetini kontrol edin.");
    // Only the password is emptied, so the user can retype it without entering the name again.
    EXPECT_EQ(w->password_field()->text(), "");
    EXPECT_EQ(w->username_field()->text(), "admin");
    EXPECT_EQ(w->result(), QDialog::Rejected);
    // An answer without a text shows the default one.
    fill(*w, "admin", "yanlis", false);
    w->submit();
    EXPECT_EQ(dialogs.calls_of("warning").back().text, "Kullanıcı adı veya parola hatalı.");
}

TEST_F(LoginWindowTest, RememberedLoginSavedLoadedAndCleared)
{
    answers = { LoginAttempt::success() };
    {
        // The inner scope destroys the first window, so the values found in the second one can
        // only come from the store.
        auto w = window();
        fill(*w, "  admin ", "çok-gizli-parola", true);
        w->submit();
        EXPECT_EQ(w->result(), QDialog::Accepted);
    }
    auto s = store();
    // "  admin " was typed, and the name is stored without its blanks.
    EXPECT_EQ(s->value("login/remembered_username").toString(), "admin");
    EXPECT_TRUE(s->value("login/remember_enabled").toBool());
    // The password is never stored in clear.
    EXPECT_FALSE(s->value("login/protected_password").toString().contains("gizli"));

    answers = { LoginAttempt::success() };
    {
        auto w = window();
        EXPECT_EQ(w->username_field()->text(), "admin");
        EXPECT_EQ(w->password_field()->text(), "çok-gizli-parola");
        EXPECT_TRUE(w->remember_box()->isChecked());
        // Unticking the box does not clear anything by itself here; the successful submit that
        // follows is what the checks below rely on.
        w->remember_box()->setChecked(false);
        w->submit();
    }
    s = store();
    EXPECT_FALSE(s->contains("login/remembered_username"));
    EXPECT_FALSE(s->contains("login/protected_password"));
    // Reads as false both when the key is gone and when it is stored as false, so either way of
    // clearing passes.
    EXPECT_FALSE(s->value("login/remember_enabled").toBool());
}

TEST_F(LoginWindowTest, ProtectingFailsAndLoginGoesOn)
{
    // Makes protect throw while the login itself succeeds. The window must still close as accepted
    // and give one warning about the part that failed.
    refuse = true;
    answers = { LoginAttempt::success() };
    auto w = window();
    fill(*w, "admin", "çok-gizli-parola", true);
    w->submit();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_EQ(dialogs.calls_of("warning").size(), 1u);
    EXPECT_EQ(dialogs.calls_of("warning")[0].title, "Beni Hatırla");
    // It names what seals the password on this platform.
#ifdef _WIN32
    EXPECT_EQ(dialogs.calls_of("warning")[0].text,
        "Giriş yapıldı; ancak oturum bilgisi Windows tarafından güvenli biçimde saklanamadı.");
#else
    EXPECT_EQ(dialogs.calls_of("warning")[0].text,
        "Giriş yapıldı; ancak oturum bilgisi masaüstü anahtarlığı tarafından güvenli biçimde "
        "saklanamadı.");
#endif
    EXPECT_FALSE(store()->contains("login/protected_password"));
}

TEST_F(LoginWindowTest, UnreadableRememberedLoginIsCleared)
{
    // Three stored passwords that cannot be restored, the first being empty. In each case the user
    // name is dropped along with the password and the box starts unticked.
    const std::pair<const char*, const char*> stored[]
        = { { "admin", "" }, { "admin", "@@@ not base64 @@@" }, { "admin", "b3RoZXItdXNlcg==" } };
    for (const auto& [user, password] : stored) {
        SCOPED_TRACE(password);
        auto s = store();
        s->setValue("login/remembered_username", user);
        s->setValue("login/protected_password", password);
        s->setValue("login/remember_enabled", true);
        // Writes the values out before the window opens its own store on the same file.
        s->sync();
        auto w = window();
        EXPECT_EQ(w->username_field()->text(), "");
        EXPECT_FALSE(w->remember_box()->isChecked());
        // Building the window is enough to switch the stored flag off; no submit takes place.
        EXPECT_FALSE(store()->value("login/remember_enabled").toBool());
    }
}

TEST_F(LoginWindowTest, CompanyChoiceByPosition)
{
    const QUuid first = QUuid::fromString(QStringLiteral("{12345678-0000-4000-8000-000000000001}"));
    const QUuid second
        = QUuid::fromString(QStringLiteral("{12345678-0000-4000-8000-000000000002}"));
    // Two companies with one name and the same first eight digits: the position decides.
    answers = { LoginAttempt::choose_company({ { first, "Velkordin" }, { second, "Velkordin" } }),
        LoginAttempt::success() };
    // Picks the second entry by its index. Both labels read "Velkordin · 12345678", so looking the
    // company up by its label could not tell them apart.
    dialogs.choices = { 1 };
    auto w = window();
    fill(*w, "admin", "parola-parola", false);
    w->submit();
    ASSERT_EQ(calls.size(), 2u);
    // The first request goes out without a company. The answer to it opens the choice, and the
    // same login is then sent again with the id at the chosen position.
    EXPECT_FALSE(calls[0].company.has_value());
    EXPECT_EQ(calls[1].company, second);
    const auto choice = dialogs.calls_of("choose_item").at(0);
    EXPECT_EQ(choice.title, "Şirket Seçimi");
    EXPECT_EQ(choice.items, (QStringList { "Velkordin · 12345678", "Velkordin · 12345678" }));
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(LoginWindowTest, CancelledChoiceAndEmptyChoice)
{
    answers = { LoginAttempt::choose_company({ { QUuid::createUuid(), "A" } }) };
    // An empty choice stands for a cancelled dialog. No second request follows, and the password
    // stays because nothing was refused.
    dialogs.choices = { std::nullopt };
    auto w = window();
    fill(*w, "admin", "parola-parola", false);
    w->submit();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(dialogs.calls_of("warning").empty());
    EXPECT_EQ(w->password_field()->text(), "parola-parola");

    // A company request that lists none is a failure.
    answers = { LoginAttempt::choose_company({}) };
    // The fields still hold their values after the cancel, so this submit needs no new fill.
    w->submit();
    EXPECT_EQ(dialogs.calls_of("warning").back().text, "Kullanıcı adı veya parola hatalı.");
}

TEST_F(LoginWindowTest, LayoutTexts)
{
    auto w = window();
    EXPECT_EQ(w->size(), QSize(880, 520));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" — Kullanıcı Girişi")));
    EXPECT_EQ(w->login_button()->objectName(), "primary");
    EXPECT_EQ(w->password_field()->echoMode(), QLineEdit::Password);
    // Return in the password field submits.
    fill(*w, "admin", "x", false);
    QTest::keyClick(w->password_field(), Qt::Key_Return);
    // Exactly one call also shows that the key press does not submit twice.
    EXPECT_EQ(calls.size(), 1u);
}

} // namespace
