// The settings page bound by the composition root to the local adapters, against a test
// database: settings, roles and users go to PostgreSQL and back; backups run the real tools.
#include "application/backoffice/backoffice_service.h"
#include "core/config.h"
#include "core/security.h"
#include "infrastructure/backup_manager.h"
#include "infrastructure/bootstrap/first_user.h"
#include "infrastructure/database/database.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "presentation/qt/adapters/backoffice_local.h"
#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/application.h"
#include "presentation/qt/main_window.h"
#include "presentation/qt/settings/settings_page.h"
#include "presentation/qt/settings/user_dialog.h"
#include "presentation/qt/theme_manager.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace erp::presentation;
using erp::application::backoffice::BackofficeService;
using erp::application::backoffice::CompanySettings;
using erp::application::backoffice::RoleSummary;
using erp::infrastructure::BackupManagerHooks;
using erp::infrastructure::DatabaseBackupManager;
using erp::infrastructure::database::Session;
using erp::infrastructure::repositories::SqlBackofficeRepository;
using erp::testing::find_button;
using erp::testing::form_field;
using erp::testing::press;

namespace {

// Given to the first user when the database is set up, then used to sign in as "admin".
const QString kPassword = QStringLiteral("Velkordin2026");
// The text the viewer test expects, word for word, in each of its refusals.
const QString kReadOnly = QStringLiteral("Bu kullanıcı yalnızca görüntüleme yetkisine sahiptir. "
                                         "Kayıt ekleme, düzenleme ve silme işlemi yapılamaz.");

// The local callables over a composition root, as its settings page factory binds them.
SettingsPage::Callables callables_of(QtApplication& root)
{
    // The theme callable keeps a reference to the root, so the root must still be there whenever a
    // page built over these callables saves.
    return adapters::settings_local_callables(
        root.local_adapter(), [&root](const QString& theme) { root.apply_theme(theme); });
}

// The next user dialog filled in and saved; the role by its code, none when empty.
void answer_new_user(erp::testing::DialogAnswers& answers, const QString& username,
    const QString& role_code, const QString& password = QStringLiteral("Guclu-Parola1"))
{
    // Everything is captured by value: the handler runs when a later press opens the dialog, after
    // this function has returned.
    answers.answer_as<UserDialog>([=](UserDialog& dialog) {
        form_field<QLineEdit>(dialog, "Kullanıcı Adı:")->setText(username);
        form_field<QLineEdit>(dialog, "Görünen Ad:")->setText(QStringLiteral("Mehmet Öz"));
        form_field<QLineEdit>(dialog, "Geçici Parola:")->setText(password);
        // With no code the role box stays as the dialog opened it.
        if (!role_code.isEmpty()) {
            // Entries begin with the role code and a separator. Searching for both keeps a code
            // from matching a longer one that begins with it; an unknown code gives -1, which
            // leaves the box without a selection.
            form_field<QComboBox>(dialog, "Rol:")
                ->setCurrentIndex(
                    form_field<QComboBox>(dialog, "Rol:")
                        ->findText(role_code + QStringLiteral(" · "), Qt::MatchStartsWith));
        }
        dialog.submit();
    });
}

// Searches the first column, the user name, in the order shown. The result is -1 when the name is
// not there, which callers rule out before using it as a row.
int row_of(const QTableView& table, const QString& username)
{
    for (int row = 0; row < erp::testing::row_count(table); ++row) {
        if (erp::testing::cell(table, row, 0) == username) {
            return row;
        }
    }
    return -1;
}

// One test database with "admin"; a composition root logged in with its roles read.
class SettingsLocalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a database the test is skipped, not failed. The body does not run, but TearDown
        // still does; its resets do nothing on empty pointers.
        if (std::getenv("ERP_TEST_DATABASE_URL") == nullptr) {
            GTEST_SKIP() << "ERP_TEST_DATABASE_URL is not set; run the tests through scripts/test";
        }
        erp::testing::ui_app();
        // A new database for each test, so a user or setting stored by one is not seen by another.
        db_ = std::make_unique<erp::testing::TestDatabase>();
        settings_ = db_->settings();
        root_ = std::make_unique<QtApplication>(erp::testing::ui_app(), settings_);
        // The first user has to exist before anybody can sign in, so this comes before sign_in.
        root_->database().run([](Session& session) {
            erp::infrastructure::bootstrap::ensure_first_user(
                session, erp::core::BcryptPasswordHasher(10), kPassword);
        });
        sign_in(*root_, QStringLiteral("admin"), kPassword);
    }

    // Undone in the reverse order of SetUp, with the page first. The root goes before the database
    // because its sessions are opened on it.
    void TearDown() override
    {
        page_.reset();
        root_.reset();
        db_.reset();
    }

    // Brings a root to the state it has after a real login: accepted, with company and user known
    // and the roles read. It takes the root as a parameter because the viewer test signs in a
    // second one.
    static void sign_in(QtApplication& root, const QString& username, const QString& password)
    {
        ASSERT_TRUE(root.login(username, password, std::nullopt).accepted);
        // The context exists only after an accepted login, and the service below is bound to this
        // company and user.
        const auto [company_id, user_id] = root.require_context();
        root.database().run([&](Session& session) {
            SqlBackofficeRepository repository(session);
            // Runs before the roles are read, in the same session, so the root gets the roles as
            // this call leaves them.
            BackofficeService(repository, company_id, user_id).initialize_admin();
            root.refresh_authenticated_roles(session);
        });
    }

    // The page the main window would build, after its first refresh.
    SettingsPage& factory_page(QtApplication& root)
    {
        // The factory hands out a bare pointer and page_ takes it over; a page from an earlier
        // call is deleted here.
        page_.reset(root.local_page_factories().settings_page_factory());
        auto* page = qobject_cast<SettingsPage*>(page_.get());
        EXPECT_NE(page, nullptr);
        // Lets the first refresh finish, so callers find the form and the table filled.
        erp::testing::settle();
        return *page;
    }

    // Reads through new callables instead of asking the page, so it shows what the database holds
    // and not what the form displays.
    CompanySettings stored_settings() const { return callables_of(*root_).get_settings(); }

    // Fails the test and returns an empty role when the code is missing. ADD_FAILURE is used
    // because the fatal macros cannot return from a function that yields a value.
    RoleSummary role(const QString& code) const
    {
        for (const RoleSummary& candidate : callables_of(*root_).list_roles()) {
            if (candidate.code == code) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no role " << code.toStdString();
        return {};
    }

    // Members are destroyed in reverse order, so even without TearDown the page would go before
    // the root, and the root before the database.
    std::unique_ptr<erp::testing::TestDatabase> db_;
    erp::core::Settings settings_;
    std::unique_ptr<QtApplication> root_;
    std::unique_ptr<QWidget> page_;
    // Not passed to any page, yet their message boxes, file choices and text questions end up
    // here. Answers are queued in texts, files and answers before the press that needs them.
    ScriptedDialogService dialogs_;
};

} // namespace

TEST_F(SettingsLocalTest, ListingSeedsTheRolesAndSavingStoresTheNormalisedSettings)
{
    SettingsPage& page = factory_page(*root_);
    // The roles come sorted by code, so the list can be compared as a whole.
    QStringList codes;
    for (const RoleSummary& role : page.roles()) {
        codes << role.code;
    }
    EXPECT_EQ(
        codes, (QStringList { "ACCOUNTING", "ADMIN", "EMPLOYEE", "SALES", "VIEWER", "WAREHOUSE" }));
    // Only the first user exists so far; column 0 is the user name and column 3 the roles.
    ASSERT_EQ(erp::testing::row_count(*page.findChild<QTableView*>(QStringLiteral("dataTable"))), 1);
    EXPECT_EQ(erp::testing::cell(*page.findChild<QTableView*>(QStringLiteral("dataTable")), 0, 0), QStringLiteral("admin"));
    EXPECT_EQ(erp::testing::cell(*page.findChild<QTableView*>(QStringLiteral("dataTable")), 0, 3), QStringLiteral("ADMIN"));
    EXPECT_EQ(form_field<QComboBox>(page, "Tema:")->currentText(), QStringLiteral("Kurumsal Açık"))
        << "light";
    EXPECT_EQ(form_field<QLineEdit>(page, "Belge Arşiv Yolu:")->text(),
        QStringLiteral("storage/documents"));

    // Three kinds of blank input: a name with blanks around it, a name of blanks alone, and an
    // empty path. They end up trimmed, without a value, and as the default path.
    form_field<QLineEdit>(page, "Resmî Unvan:")->setText(QStringLiteral("  Velkordin Medya A.Ş. "));
    form_field<QLineEdit>(page, "Ticari Unvan:")->setText(QStringLiteral("   "));
    form_field<QLineEdit>(page, "Belge Arşiv Yolu:")->clear();
    form_field<QComboBox>(page, "Varsayılan Para Birimi:")->setCurrentText(QStringLiteral("USD"));
    // Found by its code rather than its position, so the order of the designs in the box does not
    // matter here.
    form_field<QComboBox>(page, "Tema:")
        ->setCurrentIndex(form_field<QComboBox>(page, "Tema:")->findData(QStringLiteral("modern")));
    press(page, QStringLiteral("Ayarları Kaydet"));

    ASSERT_EQ(dialogs_.calls().size(), 1U);
    EXPECT_EQ(dialogs_.calls()[0].text, QStringLiteral("Ayarlar kaydedildi."));
    // Read back from the database, since the form still shows the text as it was typed.
    const CompanySettings stored = stored_settings();
    EXPECT_EQ(stored.legal_name, QStringLiteral("Velkordin Medya A.Ş."));
    // Blanks alone are stored as no value, not as an empty string.
    EXPECT_FALSE(stored.trade_name);
    EXPECT_EQ(stored.default_currency, QStringLiteral("USD"));
    EXPECT_EQ(stored.theme, QStringLiteral("modern"));
    // The cleared path falls back to "storage/documents", the same value the page showed at first.
    EXPECT_EQ(stored.document_storage_path, QStringLiteral("storage/documents"));
    EXPECT_EQ(root_->theme_manager().theme_name(), QStringLiteral("modern"));
    // Saving does not fill the form again: the field stays empty although the default is already
    // stored.
    EXPECT_EQ(form_field<QLineEdit>(page, "Belge Arşiv Yolu:")->text(), QString())
        << "until the next refresh";

    // A refused save stores nothing and keeps the theme.
    dialogs_.clear();
    form_field<QLineEdit>(page, "Resmî Unvan:")->setText(QStringLiteral(" "));
    // The theme is changed along with the faulty name, to show that a refusal holds back both the
    // storing and the new design.
    form_field<QComboBox>(page, "Tema:")->setCurrentIndex(0);
    press(page, QStringLiteral("Ayarları Kaydet"));
    ASSERT_EQ(dialogs_.calls().size(), 1U);
    EXPECT_EQ(dialogs_.calls()[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(dialogs_.calls()[0].text, QStringLiteral("Şirket unvanı zorunludur."));
    // Compares all settings at once, so a partly stored save would be noticed too.
    EXPECT_EQ(stored_settings(), stored);
    EXPECT_EQ(root_->theme_manager().theme_name(), QStringLiteral("modern"));
    // Ends in "corporate" instead of "modern", as the screenshot test does before its last part.
    root_->apply_theme(QStringLiteral("corporate"));
}

TEST_F(SettingsLocalTest, UsersAreCreatedSwitchedAndResetThroughTheAdapters)
{
    SettingsPage& page = factory_page(*root_);
    erp::testing::DialogAnswers answers;
    // Typed with blanks and a capital letter on purpose: the row is then looked up as "mehmet".
    answer_new_user(answers, QStringLiteral("  Mehmet "), QStringLiteral("SALES"));
    press(page, QStringLiteral("+ Yeni Kullanıcı"));
    ASSERT_EQ(dialogs_.calls().size(), 1U);
    EXPECT_EQ(dialogs_.calls()[0].text, QStringLiteral("Kullanıcı oluşturuldu."));
    // Looked up after the press, when the table already shows the new user. The row number is used
    // again further down, so switching a user must not change the order of the rows.
    const int mehmet = row_of(*page.findChild<QTableView*>(QStringLiteral("dataTable")), QStringLiteral("mehmet"));
    ASSERT_GE(mehmet, 0) << "stored trimmed and in small letters";
    // The helper leaves the e-mail field alone, so the cell stays empty.
    EXPECT_EQ(erp::testing::cell(*page.findChild<QTableView*>(QStringLiteral("dataTable")), mehmet, 2), QString()) << "no e-mail";
    EXPECT_EQ(erp::testing::cell(*page.findChild<QTableView*>(QStringLiteral("dataTable")), mehmet, 3), QStringLiteral("SALES"));

    // The same name again: the unique key, in the area's words.
    dialogs_.clear();
    // Differs from the stored name only in its capitals, so it becomes the same name and meets the
    // unique key.
    answer_new_user(answers, QStringLiteral("MEHMET"), QStringLiteral("SALES"));
    answers.cancel(); // the refused dialog comes back; the user gives up
    press(page, QStringLiteral("+ Yeni Kullanıcı"));
    ASSERT_EQ(dialogs_.calls().size(), 1U);
    EXPECT_EQ(dialogs_.calls()[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(dialogs_.calls()[0].text,
        QStringLiteral("Kullanıcı adı veya e-posta daha önce kullanılmış."));
    // Still "admin" and "mehmet": the refused user has left no row.
    EXPECT_EQ(erp::testing::row_count(*page.findChild<QTableView*>(QStringLiteral("dataTable"))), 2);

    dialogs_.clear();
    erp::testing::select_row(*page.findChild<QTableView*>(QStringLiteral("dataTable")), mehmet);
    press(page, QStringLiteral("Aktif / Pasif"));
    // A successful switch shows no box; the changed cell in the status column is the only sign.
    EXPECT_TRUE(dialogs_.calls().empty());
    EXPECT_EQ(erp::testing::cell(*page.findChild<QTableView*>(QStringLiteral("dataTable")), mehmet, 4), QStringLiteral("Pasif"));

    // Deactivating oneself is refused.
    erp::testing::select_row(*page.findChild<QTableView*>(QStringLiteral("dataTable")),
        row_of(*page.findChild<QTableView*>(QStringLiteral("dataTable")), QStringLiteral("admin")));
    // Pressed with the signed-in user's own row selected.
    press(page, QStringLiteral("Aktif / Pasif"));
    ASSERT_EQ(dialogs_.calls().size(), 1U);
    EXPECT_EQ(
        dialogs_.calls()[0].text, QStringLiteral("Aktif oturum kullanıcısı pasif yapılamaz."));

    // An empty password is refused; a good one lets the user sign in with it.
    dialogs_.clear();
    // Selected again, because the step before moved the selection to "admin".
    erp::testing::select_row(*page.findChild<QTableView*>(QStringLiteral("dataTable")), mehmet);
    // The empty text is passed on and refused by the length rule, with a warning. The central
    // settings page ends such a reset without a message.
    dialogs_.texts.push_back(QString());
    press(page, QStringLiteral("Parola Sıfırla"));
    // Filtered by kind, as the question for the password is recorded among the calls as well.
    ASSERT_EQ(dialogs_.calls_of(QStringLiteral("warning")).size(), 1U);
    EXPECT_EQ(dialogs_.calls_of(QStringLiteral("warning"))[0].text,
        QStringLiteral("Parola en az 10 karakter olmalıdır."));
    // The user was made passive above and has to be active again before signing in below.
    press(page, QStringLiteral("Aktif / Pasif")); // active again
    dialogs_.clear();
    dialogs_.texts.push_back(QStringLiteral("Yeni-Parola22"));
    press(page, QStringLiteral("Parola Sıfırla"));
    ASSERT_EQ(dialogs_.calls_of(QStringLiteral("information")).size(), 1U);
    // A second root over the same settings, so the login checks the password stored in the
    // database and nothing the first root remembers.
    QtApplication other(erp::testing::ui_app(), settings_);
    EXPECT_TRUE(other.login(QStringLiteral("mehmet"), QStringLiteral("Yeni-Parola22"), std::nullopt)
                    .accepted);
}

TEST_F(SettingsLocalTest, AViewerIsRefusedEveryChangeAndNothingIsStored)
{
    // Created by the administrator through the callables, with no page or dialog in between; the
    // role id has to be looked up because the database assigns it.
    callables_of(*root_).create_user(UserFormData { .username = QStringLiteral("izleyici"),
        .display_name = QStringLiteral("İzleyici"),
        .email = QString(),
        .password = QStringLiteral("Izleyici-Parola1"),
        .role_id = role(QStringLiteral("VIEWER")).id });
    QtApplication viewer(erp::testing::ui_app(), settings_);
    sign_in(viewer, QStringLiteral("izleyici"), QStringLiteral("Izleyici-Parola1"));
    // Fatal, because with write access the rest of the test would prove nothing.
    ASSERT_FALSE(viewer.has_write_access());
    // Taken before the viewer tries anything, for the comparison at the end.
    const CompanySettings before = stored_settings();

    SettingsPage& page = factory_page(viewer);
    EXPECT_EQ(erp::testing::row_count(*page.findChild<QTableView*>(QStringLiteral("dataTable"))), 2) << "reading needs no write access";
    // Three attempts follow in turn: saving the settings, switching a user and creating one. Each
    // should end in one warning, in this order.
    form_field<QLineEdit>(page, "Resmî Unvan:")->setText(QStringLiteral("Değişmemeli"));
    press(page, QStringLiteral("Ayarları Kaydet"));
    // The switch needs a selected row; without one there would be two warnings instead of three.
    erp::testing::select_row(*page.findChild<QTableView*>(QStringLiteral("dataTable")), 0);
    press(page, QStringLiteral("Aktif / Pasif"));
    erp::testing::DialogAnswers answers;
    answer_new_user(answers, QStringLiteral("yeni"), QStringLiteral("SALES"));
    answers.cancel(); // the refused dialog comes back; the user gives up
    press(page, QStringLiteral("+ Yeni Kullanıcı"));

    const auto warnings = dialogs_.calls_of(QStringLiteral("warning"));
    // Only warnings are counted, and fatally, since the list is indexed below.
    ASSERT_EQ(warnings.size(), 3U);
    // The title names the area of the attempt, while the text is the same for all of them.
    EXPECT_EQ(warnings[0].title, QStringLiteral("Ayarlar"));
    EXPECT_EQ(warnings[1].title, QStringLiteral("Kullanıcı"));
    for (const auto& warning : warnings) {
        EXPECT_EQ(warning.text, kReadOnly);
    }
    EXPECT_EQ(stored_settings(), before);
    // Asked through the administrator's root, so it shows the database itself: "admin" and
    // "izleyici", but no "yeni".
    EXPECT_EQ(callables_of(*root_).list_users().size(), 2U);
}

TEST_F(SettingsLocalTest, ABackupIsTakenAndPlayedBackThroughTheRealTools)
{
    // Removed with everything in it when the test ends, the backup file included.
    QTemporaryDir folder;
    BackupManagerHooks hooks;
    // Points the backup tools at this test's own database, so neither the backup nor the restore
    // touches another one. The URL is copied into the hook, which does not depend on db_
    // afterwards.
    hooks.database_url = [url = db_->url()] { return url; };
    // Built here instead of by the factory, because the manager has to carry the hook above.
    SettingsPage page(adapters::with_backups(callables_of(*root_),
        DatabaseBackupManager(folder.path(), QStringLiteral("db"), QStringLiteral("velkordin_erp"),
            QStringLiteral("erp_user"), hooks)));
    erp::testing::settle();
    // Remembered before the backup, as the value the restore has to bring back.
    const QString original = form_field<QLineEdit>(page, "Resmî Unvan:")->text();

    // The folder "alt" does not exist yet, so taking the backup has to create it.
    const QString target = folder.filePath(QStringLiteral("alt/yedek.sql"));
    // Answers the file question of the next press.
    dialogs_.files.push_back(target);
    press(page, QStringLiteral("Veritabanı Yedeği Al"));
    // On a failure the last message is printed, which tells why the backup was not made; with no
    // calls at all there is nothing to quote, hence the check for empty.
    ASSERT_EQ(dialogs_.calls_of(QStringLiteral("information")).size(), 1U)
        << (dialogs_.calls().empty() ? std::string() : dialogs_.calls().back().text.toStdString());
    EXPECT_EQ(
        dialogs_.calls_of(QStringLiteral("information"))[0].title, QStringLiteral("Yedekleme"));
    EXPECT_EQ(dialogs_.calls_of(QStringLiteral("information"))[0].text,
        QStringLiteral("Yedek oluşturuldu:\n") + target);
    // A success message alone would not prove that anything was written.
    EXPECT_GT(QFileInfo(target).size(), 0);

    // Changed after the backup, so that the restore has something to undo.
    form_field<QLineEdit>(page, "Resmî Unvan:")->setText(QStringLiteral("Sonradan Değişen Unvan"));
    press(page, QStringLiteral("Ayarları Kaydet"));
    // Makes sure that the change reached the database; otherwise the check after the restore would
    // pass without a restore.
    ASSERT_EQ(stored_settings().legal_name, QStringLiteral("Sonradan Değişen Unvan"));

    dialogs_.clear();
    // The restore asks twice, for the file and for a confirmation, so both answers are queued.
    dialogs_.files.push_back(target);
    dialogs_.answers.push_back(true);
    press(page, QStringLiteral("Yedekten Geri Yükle"));
    ASSERT_EQ(dialogs_.calls_of(QStringLiteral("information")).size(), 1U)
        << dialogs_.calls().back().text.toStdString();
    EXPECT_EQ(dialogs_.calls_of(QStringLiteral("information"))[0].text,
        QStringLiteral("Yedek geri yüklendi. Programı kapatıp yeniden açın."));
    EXPECT_EQ(stored_settings().legal_name, original);
    // The form is not read again after a restore, which is why the message asks for a restart.
    EXPECT_EQ(form_field<QLineEdit>(page, "Resmî Unvan:")->text(),
        QStringLiteral("Sonradan Değişen Unvan"))
        << "the page keeps what it showed";
}

// Not an assertion of looks: the page as a user meets it, in the main window, in each design
// and at two window sizes, with a company and users of its own.
TEST_F(SettingsLocalTest, ScreenshotsInEveryDesignWithRealData)
{
    const auto [company_id, user_id] = root_->require_context();
    // The two values are renamed in the capture because not all compilers let a lambda capture
    // structured bindings by reference. The company and its users are written in this one session.
    root_->database().run([&, company = company_id, user = user_id](Session& session) {
        SqlBackofficeRepository repository(session);
        // Given a password hasher, unlike the service in sign_in, because this one creates users
        // with passwords.
        BackofficeService service(
            repository, company, user, std::make_shared<const erp::core::BcryptPasswordHasher>(10));
        // The values are matched by position, from the legal name to the storage path, so a new or
        // moved field in the command shifts them.
        service.update_company_settings({ QStringLiteral("Velkordin Medya Reklam ve Tasarım A.Ş."),
            QStringLiteral("Velkordin Medya"), QStringLiteral("Beşiktaş"),
            QStringLiteral("9240512876"), QStringLiteral("0924051287600015"),
            QStringLiteral("+90 212 555 01 23"), QStringLiteral("muhasebe@velkordin.com.tr"),
            QStringLiteral("Levent Mah. Büyükdere Cad. No: 185 Kat: 7\n34394 Şişli / İstanbul"),
            QStringLiteral("assets/logo.svg"), QStringLiteral("TRY"), QStringLiteral("corporate"),
            QStringLiteral("storage/documents") });
        // Roles by code, because their ids differ in each database; at() below throws for a code
        // that is not there.
        std::map<QString, QUuid> roles;
        for (const RoleSummary& role : service.list_roles()) {
            roles[role.code] = role.id;
        }
        // One user for each role other than ADMIN. Two have no e-mail, so empty cells appear in
        // the pictures as well.
        const struct {
            const char* username;
            const char* name;
            const char* email;
            const char* role;
        } people[] = {
            { "ayse.kaya", "Ayşe Kaya", "ayse.kaya@velkordin.com.tr", "ACCOUNTING" },
            { "mehmet.oz", "Mehmet Öz", "mehmet@velkordin.com.tr", "SALES" },
            { "selin.cakir", "Selin Çakır", "", "WAREHOUSE" },
            { "tolga.sahin", "Tolga Şahin", "tolga@velkordin.com.tr", "EMPLOYEE" },
            { "izleyici", "Denetçi Kullanıcı", "", "VIEWER" },
        };
        for (const auto& person : people) {
            const auto created = service.create_user({ QString::fromUtf8(person.username),
                QString::fromUtf8(person.name), QString::fromUtf8(person.email),
                QStringLiteral("Guclu-Parola1"), roles.at(QString::fromUtf8(person.role)) });
            // One passive user, so the table shows both states.
            if (QString::fromUtf8(person.username) == QStringLiteral("selin.cakir")) {
                service.set_user_active(created.id, false);
            }
        }
    });

    MainWindow window(root_->authenticated_user()->display_name, root_->local_page_factories(),
        false, { QStringLiteral("ADMIN") });
    window.show();
    window.open_module(QStringLiteral("Ayarlar"));
    erp::testing::settle();
    // The window builds its own page, so it is looked up among the children instead of being kept
    // in page_.
    auto* page = window.findChild<SettingsPage*>();
    ASSERT_NE(page, nullptr);
    // Each size is combined with four designs and three tabs, which makes twelve pictures per
    // size.
    for (const QSize size : erp::testing::kScreenSizes) {
        window.resize(size);
        for (const char* design : { "corporate", "modern", "fintech", "minimal" }) {
            // Both calls are needed for each design: one sets the theme through the root, the
            // other hands the profile to the window.
            root_->apply_theme(QString::fromLatin1(design));
            window.apply_theme_profile(QString::fromLatin1(design));
            const QString name = erp::testing::sized_name(
                QStringLiteral("settings-") + QString::fromLatin1(design), size);
            for (int tab = 0; tab < 3; ++tab) {
                page->findChild<QTabWidget*>()->setCurrentIndex(tab);
                // Tab 1 holds the user table; a selected row brings the selection colour of the
                // design into the picture.
                if (tab == 1) {
                    erp::testing::select_row(*page->findChild<QTableView*>(QStringLiteral("dataTable")), 1);
                }
                // The new size, design and tab have to be laid out and painted before the picture
                // is taken.
                erp::testing::settle();
                erp::testing::save_screenshot(window, name + QStringLiteral("-tab%1").arg(tab));
            }
        }
    }
    root_->apply_theme(QStringLiteral("corporate"));
    // Back to the users, the tab with the button pressed at the end; the loop stopped at the last
    // tab.
    page->findChild<QTabWidget*>()->setCurrentIndex(1);
    erp::testing::DialogAnswers answers;
    answers.answer_as<UserDialog>([](UserDialog& dialog) {
        form_field<QLineEdit>(dialog, "Kullanıcı Adı:")->setText(QStringLiteral("deniz.yildiz"));
        form_field<QLineEdit>(dialog, "Görünen Ad:")->setText(QStringLiteral("Deniz Yıldız"));
        form_field<QLineEdit>(dialog, "Geçici Parola:")->setText(QStringLiteral("Gecici-Parola1"));
        // With an entry ahead of the roles and the codes sorted, index 4 is the fourth role,
        // SALES.
        form_field<QComboBox>(dialog, "Rol:")->setCurrentIndex(4);
        // Taken inside the handler, because the dialog is open only while it runs; rejecting it
        // afterwards creates no user.
        erp::testing::save_screenshot(dialog, QStringLiteral("settings-user-dialog"));
        dialog.reject();
    });
    press(*page, QStringLiteral("+ Yeni Kullanıcı"));
}
