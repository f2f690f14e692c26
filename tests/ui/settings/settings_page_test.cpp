// The settings page over fake callables: what it calls, what it shows, the refusals it shows.
#include "core/exceptions.h"
#include "infrastructure/backup_manager.h"
#include "presentation/qt/adapters/backoffice_local.h"
#include "presentation/qt/read_only_mode.h"
#include "presentation/qt/settings/settings_page.h"
#include "presentation/qt/settings/user_dialog.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/widgets/widget_builders.h"
#include "support/form_field.h"
#include "support/local_zone.h"
#include "support/screen_harness.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace erp::presentation;
using erp::application::backoffice::CompanySettings;
using erp::application::backoffice::RoleSummary;
using erp::application::backoffice::UserSummary;
using erp::infrastructure::BackupManagerHooks;
using erp::infrastructure::DatabaseBackupManager;
using erp::testing::DialogAnswers;
using erp::testing::find_button;
using erp::testing::FixedClock;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;

namespace {

const QUuid kAdminId = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000001}"));
const QUuid kAyseId = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000002}"));
const QUuid kSalesRole
    = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-0000000000a1}"));

CompanySettings stored_settings()
{
    return CompanySettings { .legal_name = QStringLiteral("Velkordin Medya A.Ş."),
        .trade_name = QStringLiteral("Velkordin"),
        .tax_office = std::nullopt,
        .tax_number = QStringLiteral("1234567890"),
        .mersis_number = std::nullopt,
        .phone = QStringLiteral("0212 555 00 00"),
        .email = QStringLiteral("info@velkordin.test"),
        .address = QStringLiteral("Levent Mah.\nİstanbul"),
        .logo_path = std::nullopt,
        .default_currency = QStringLiteral("EUR"),
        .theme = QStringLiteral("fintech"),
        .document_storage_path = QStringLiteral("arsiv/belgeler") };
}

// What the page is given: recorded calls and answers to hand back, or a failure to raise.
struct FakeBackoffice {
    CompanySettings settings = stored_settings();
    std::vector<RoleSummary> roles { { kSalesRole, QStringLiteral("SALES"),
        QStringLiteral("Satış") } };
    std::vector<UserSummary> users {
        { kAdminId, QStringLiteral("admin"), QStringLiteral("Yönetici"), std::nullopt, true,
            { QStringLiteral("ACCOUNTING"), QStringLiteral("ADMIN") },
            QDateTime(QDate(2026, 3, 15), QTime(14, 30, 5), Qt::UTC) },
        { kAyseId, QStringLiteral("ayse"), QStringLiteral("Ayşe Kaya"),
            QStringLiteral("ayse@x.test"), false, { QStringLiteral("SALES") }, std::nullopt },
    };
    std::optional<CompanySettingsFormData> updated;
    std::vector<QString> applied_themes;
    std::vector<UserFormData> created;
    std::vector<std::pair<QUuid, bool>> activations;
    std::vector<std::pair<QUuid, QString>> resets;
    int settings_reads = 0;
    int role_reads = 0;
    int user_reads = 0;
    // Raised by the next write call, when set.
    std::function<void()> fail;
    // Raised by the next read of the users, when set.
    std::function<void()> fail_user_read;

    void maybe_fail()
    {
        if (fail) {
            auto failure = std::move(fail);
            fail = nullptr;
            failure();
        }
    }

    std::unique_ptr<SettingsPage> page(DatabaseBackupManager manager = DatabaseBackupManager())
    {
        SettingsPage::Callables callables {
            .get_settings =
                [this] {
                    ++settings_reads;
                    return settings;
                },
            .update_settings =
                [this](const CompanySettingsFormData& command) {
                    maybe_fail();
                    updated = command;
                    CompanySettings answer = settings;
                    answer.theme = command.theme;
                    return answer;
                },
            .apply_theme = [this](const QString& theme) { applied_themes.push_back(theme); },
            .list_roles =
                [this] {
                    ++role_reads;
                    return roles;
                },
            .list_users =
                [this] {
                    ++user_reads;
                    maybe_fail();
                    if (fail_user_read) {
                        std::exchange(fail_user_read, nullptr)();
                    }
                    return users;
                },
            .create_user =
                [this](const UserFormData& command) {
                    maybe_fail();
                    created.push_back(command);
                    users.push_back(
                        { QUuid::createUuid(), command.username.trimmed(), command.display_name,
                            command.email, true, { QStringLiteral("SALES") }, {} });
                    return users.back();
                },
            .set_user_active =
                [this](const QUuid& id, bool active) {
                    maybe_fail();
                    activations.emplace_back(id, active);
                    for (UserSummary& user : users) {
                        if (user.id == id) {
                            user.is_active = active;
                        }
                    }
                    return users.front();
                },
            .reset_password =
                [this](const QUuid& id, const QString& password) {
                    maybe_fail();
                    resets.emplace_back(id, password);
                    return users.front();
                },
        };
        auto result = std::make_unique<SettingsPage>(
            adapters::with_backups(std::move(callables), std::move(manager)));
        result->resize(1024, 700);
        return result;
    }
};

QPushButton* button(QWidget& root, const QString& text)
{
    QPushButton* found = erp::testing::find_button(root, text);
    EXPECT_NE(found, nullptr) << text.toStdString();
    return found;
}

QStringList row_texts(const QTableView& table, int row)
{
    return erp::testing::visible_rows(table).at(static_cast<std::size_t>(row));
}

// A backup manager whose tools can only fail: host tools against a port nobody listens on.
DatabaseBackupManager failing_manager(const QString& root)
{
    BackupManagerHooks hooks;
    hooks.database_url = [] { return QStringLiteral("postgresql://nobody:none@127.0.0.1:1/none"); };
    return DatabaseBackupManager(root, QStringLiteral("db"), QStringLiteral("velkordin_erp"),
        QStringLiteral("erp_user"), hooks);
}

class SettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override { erp::testing::ui_app(); }

    // The page after its first refresh has run.
    std::unique_ptr<SettingsPage> shown_page(
        DatabaseBackupManager manager = DatabaseBackupManager())
    {
        auto page = fake.page(std::move(manager));
        erp::testing::settle();
        return page;
    }

    FakeBackoffice fake;
    ScriptedDialogService dialogs;
};

} // namespace

TEST_F(SettingsPageTest, ShowsTheLayoutAsWrittenAndRefreshesOnceFromATimer)
{
    auto page = fake.page();
    EXPECT_EQ(fake.settings_reads, 0) << "the first refresh waits for the event loop";
    EXPECT_EQ(form_field<QLineEdit>(*page, "Belge Arşiv Yolu:")->text(),
        QStringLiteral("storage/documents"));
    erp::testing::settle();
    EXPECT_EQ(fake.settings_reads, 1);
    EXPECT_EQ(fake.role_reads, 1);
    EXPECT_EQ(fake.user_reads, 1);

    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("pageTitle"))->text(),
        QStringLiteral("Ayarlar ve Yönetim"));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("pageSubtitle"))->text(),
        QStringLiteral(
            "Firma bilgileri, görünüm, kullanıcılar, roller ve veritabanı yedeklerini yönetin."));
    QTabWidget* tabs = page->findChild<QTabWidget*>();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Firma ve Görünüm"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Kullanıcılar"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Yedekleme"));
    EXPECT_EQ(page->layout()->contentsMargins(), QMargins(12, 12, 12, 12));
    EXPECT_EQ(page->layout()->spacing(), 10);

    EXPECT_EQ(
        button(*page, QStringLiteral("Ayarları Kaydet"))->objectName(), QStringLiteral("primary"));
    EXPECT_EQ(
        button(*page, QStringLiteral("+ Yeni Kullanıcı"))->objectName(), QStringLiteral("primary"));
    EXPECT_EQ(
        button(*page, QStringLiteral("Aktif / Pasif"))->objectName(), QStringLiteral("secondary"));
    EXPECT_EQ(
        button(*page, QStringLiteral("Parola Sıfırla"))->objectName(), QStringLiteral("secondary"));
    EXPECT_EQ(button(*page, QStringLiteral("Veritabanı Yedeği Al"))->objectName(),
        QStringLiteral("primary"));
    EXPECT_EQ(button(*page, QStringLiteral("Yedekten Geri Yükle"))->objectName(),
        QStringLiteral("secondary"));
    EXPECT_NE(button(*page, QStringLiteral("Logo Seç")), nullptr);
    EXPECT_EQ(form_field<QLineEdit>(*page, "Firma Logosu:")->placeholderText(),
        QStringLiteral("PNG, JPG veya SVG logo dosyası"));
    EXPECT_EQ(form_field<QPlainTextEdit>(*page, "Adres:")->maximumHeight(), 90);

    QStringList currencies;
    for (int i = 0; i < form_field<QComboBox>(*page, "Varsayılan Para Birimi:")->count(); ++i) {
        currencies << form_field<QComboBox>(*page, "Varsayılan Para Birimi:")->itemText(i);
    }
    EXPECT_EQ(currencies, (QStringList { "TRY", "USD", "EUR", "GBP" }));
    QStringList themes;
    for (int i = 0; i < form_field<QComboBox>(*page, "Tema:")->count(); ++i) {
        themes << form_field<QComboBox>(*page, "Tema:")->itemText(i) + QLatin1Char('=')
                + form_field<QComboBox>(*page, "Tema:")->itemData(i).toString();
    }
    EXPECT_EQ(themes,
        (QStringList { "Kurumsal Açık=corporate", "Modern Koyu=modern", "Atölye Sıcak=fintech",
            "Kontrol Kontrast=minimal" }));

    const auto* note = page->findChild<QTabWidget*>()->widget(2)->findChild<QLabel*>();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->wordWrap());
    EXPECT_EQ(note->text(),
        QStringLiteral(
            "Veritabanı yedeği Docker içindeki PostgreSQL'den SQL biçiminde alınır. Geri "
            "yükleme mevcut verileri değiştirir; işlemden sonra programı yeniden başlatın."));
}

TEST_F(SettingsPageTest, FillsTheFormAndTheUserTable)
{
    const erp::testing::LocalZone istanbul("Europe/Istanbul"); // UTC+3 all year
    auto page = shown_page();
    EXPECT_EQ(form_field<QLineEdit>(*page, "Resmî Unvan:")->text(),
        QStringLiteral("Velkordin Medya A.Ş."));
    EXPECT_EQ(form_field<QLineEdit>(*page, "Ticari Unvan:")->text(), QStringLiteral("Velkordin"));
    EXPECT_EQ(form_field<QLineEdit>(*page, "Vergi Dairesi:")->text(), QString());
    EXPECT_EQ(form_field<QLineEdit>(*page, "Vergi No:")->text(), QStringLiteral("1234567890"));
    EXPECT_EQ(form_field<QPlainTextEdit>(*page, "Adres:")->toPlainText(),
        QStringLiteral("Levent Mah.\nİstanbul"));
    EXPECT_EQ(form_field<QComboBox>(*page, "Varsayılan Para Birimi:")->currentText(),
        QStringLiteral("EUR"));
    EXPECT_EQ(form_field<QComboBox>(*page, "Tema:")->currentText(), QStringLiteral("Atölye Sıcak"));
    EXPECT_EQ(form_field<QLineEdit>(*page, "Belge Arşiv Yolu:")->text(),
        QStringLiteral("arsiv/belgeler"));
    EXPECT_EQ(page->roles(), fake.roles);

    QTableView* table = page->findChild<QTableView*>(QStringLiteral("dataTable"));
    EXPECT_EQ(erp::testing::header_texts(*table),
        (QStringList { "Kullanıcı Adı", "Görünen Ad", "E-posta", "Roller", "Durum", "Son Giriş" }));
    ASSERT_EQ(erp::testing::row_count(*table), 2);
    // The UTC instant in the computer's zone.
    EXPECT_EQ(row_texts(*table, 0),
        (QStringList {
            "admin", "Yönetici", "", "ACCOUNTING, ADMIN", "Aktif", "15.03.2026 17:30" }));
    EXPECT_EQ(row_texts(*table, 1),
        (QStringList { "ayse", "Ayşe Kaya", "ayse@x.test", "SALES", "Pasif", "" }));
    erp::testing::select_row(*table, 1);
    EXPECT_EQ(erp::testing::selected_id(*table), kAyseId);
}

TEST_F(SettingsPageTest, ChoicesFollowTheStoredValues)
{
    struct Case {
        const char* theme;
        const char* currency;
        const char* shown_theme;
        const char* shown_currency;
    };
    auto page = shown_page();
    // An older theme shows the design it is drawn in, an unknown one the first; an unknown
    // currency leaves the choice as it was.
    for (const Case& c : { Case { "light", "USD", "Kurumsal Açık", "USD" },
             Case { "dark", "XAU", "Modern Koyu", "USD" },
             Case { "sand", "EUR", "Atölye Sıcak", "EUR" },
             Case { "slate", "TRY", "Kontrol Kontrast", "TRY" },
             Case { "pastel", "TRY", "Kurumsal Açık", "TRY" },
             Case { "minimal", "GBP", "Kontrol Kontrast", "GBP" },
             Case { "Corporate", "usd", "Kurumsal Açık", "GBP" } }) {
        fake.settings.theme = QString::fromUtf8(c.theme);
        fake.settings.default_currency = QString::fromUtf8(c.currency);
        page->refresh();
        EXPECT_EQ(
            form_field<QComboBox>(*page, "Tema:")->currentText(), QString::fromUtf8(c.shown_theme))
            << c.theme;
        EXPECT_EQ(form_field<QComboBox>(*page, "Varsayılan Para Birimi:")->currentText(),
            QString::fromUtf8(c.shown_currency))
            << c.currency;
    }
}

TEST_F(SettingsPageTest, SaveSendsTheFormAsTypedThenAppliesTheStoredTheme)
{
    fake.settings.theme = QStringLiteral("dark");
    auto page = shown_page();
    form_field<QLineEdit>(*page, "Ticari Unvan:")->clear();
    form_field<QLineEdit>(*page, "Resmî Unvan:")->setText(QStringLiteral("  Yeni Unvan  "));
    form_field<QLineEdit>(*page, "Belge Arşiv Yolu:")->clear();
    form_field<QPlainTextEdit>(*page, "Adres:")->setPlainText(QStringLiteral("Satır 1\nSatır 2"));
    form_field<QComboBox>(*page, "Varsayılan Para Birimi:")->setCurrentIndex(3);

    press(*page, QStringLiteral("Ayarları Kaydet"));

    ASSERT_TRUE(fake.updated);
    const CompanySettingsFormData& command = *fake.updated;
    EXPECT_EQ(command.legal_name, QStringLiteral("  Yeni Unvan  "));
    EXPECT_EQ(command.trade_name, QString());
    EXPECT_EQ(command.tax_office, QString());
    EXPECT_EQ(command.tax_number, QStringLiteral("1234567890"));
    EXPECT_EQ(command.address, QStringLiteral("Satır 1\nSatır 2"));
    EXPECT_EQ(command.default_currency, QStringLiteral("GBP"));
    // "dark" is drawn as the modern design, which an untouched choice saves.
    EXPECT_EQ(command.theme, QStringLiteral("modern"));
    EXPECT_EQ(command.document_storage_path, QString());
    EXPECT_EQ(fake.applied_themes, std::vector<QString> { QStringLiteral("modern") });
    ASSERT_EQ(dialogs.calls().size(), 1U);
    EXPECT_EQ(dialogs.calls()[0].kind, QStringLiteral("information"));
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Ayarlar"));
    EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Ayarlar kaydedildi."));
    // The form is not read again.
    EXPECT_EQ(fake.settings_reads, 1);
    EXPECT_EQ(form_field<QLineEdit>(*page, "Belge Arşiv Yolu:")->text(), QString());
}

TEST_F(SettingsPageTest, RefusalsAreShownUnderTheirAreaAndChangeNothing)
{
    struct Case {
        const char* button;
        std::function<void()> failure;
        const char* kind;
        const char* title;
        const char* text;
    };
    const std::vector<Case> cases {
        { "Ayarları Kaydet", [] { throw erp::core::ValidationError("Şirket unvanı zorunludur."); },
            "warning", "Ayarlar", "Şirket unvanı zorunludur." },
        { "Ayarları Kaydet",
            [] {
                throw erp::core::AuthorizationError(
                    "Bu kullanıcı yalnızca görüntüleme yetkisine sahiptir. Kayıt ekleme, "
                    "düzenleme ve silme işlemi yapılamaz.");
            },
            "warning", "Ayarlar",
            "Bu kullanıcı yalnızca görüntüleme yetkisine sahiptir. Kayıt ekleme, düzenleme ve "
            "silme işlemi yapılamaz." },
        { "Ayarları Kaydet", [] { throw std::runtime_error("bağlantı koptu"); }, "critical",
            "Ayarlar", "İşlem tamamlanamadı: bağlantı koptu" },
        { "Aktif / Pasif",
            [] { throw erp::core::BusinessRuleError("Aktif oturum kullanıcısı pasif yapılamaz."); },
            "warning", "Kullanıcı", "Aktif oturum kullanıcısı pasif yapılamaz." },
        { "Yenile", [] { throw erp::core::NotFoundError("Kullanıcı bulunamadı."); }, "warning",
            "Ayarlar", "Kullanıcı bulunamadı." },
    };
    for (const Case& c : cases) {
        FakeBackoffice local;
        local.settings.theme = QStringLiteral("modern");
        auto page = local.page();
        erp::testing::settle();
        erp::testing::select_row(*page->findChild<QTableView*>(QStringLiteral("dataTable")), 0);
        form_field<QLineEdit>(*page, "Resmî Unvan:")->setText(QStringLiteral("yazılan"));
        dialogs.clear();
        local.fail = c.failure;
        press(*page, QString::fromUtf8(c.button));

        ASSERT_EQ(dialogs.calls().size(), 1U) << c.text;
        EXPECT_EQ(dialogs.calls()[0].kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(dialogs.calls()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(dialogs.calls()[0].text, QString::fromUtf8(c.text));
        EXPECT_TRUE(local.applied_themes.empty()) << "a failed save leaves the theme";
        EXPECT_FALSE(local.updated);
        EXPECT_TRUE(local.activations.empty());
        // A failed refresh leaves what was filled so far; a failed save leaves the form as typed.
        const QString expected_name = QString::fromUtf8(c.button) == QStringLiteral("Yenile")
            ? stored_settings().legal_name
            : QStringLiteral("yazılan");
        EXPECT_EQ(form_field<QLineEdit>(*page, "Resmî Unvan:")->text(), expected_name) << c.text;
    }
}

TEST_F(SettingsPageTest, UserButtonsFollowTheCurrentRow)
{
    auto page = shown_page();
    EXPECT_FALSE(find_button(*page, "Aktif / Pasif")->isEnabled());
    EXPECT_FALSE(find_button(*page, "Parola Sıfırla")->isEnabled());
    erp::testing::select_row(*page->findChild<QTableView*>(QStringLiteral("dataTable")), 1);
    EXPECT_TRUE(find_button(*page, "Aktif / Pasif")->isEnabled());
    EXPECT_TRUE(find_button(*page, "Parola Sıfırla")->isEnabled());

    // A refill without the selected user leaves nothing current.
    fake.users.erase(fake.users.begin() + 1);
    page->refresh();
    EXPECT_EQ(erp::testing::row_count(*page->findChild<QTableView*>(QStringLiteral("dataTable"))), 1);
    EXPECT_FALSE(find_button(*page, "Aktif / Pasif")->isEnabled());
    EXPECT_FALSE(find_button(*page, "Parola Sıfırla")->isEnabled());
}

TEST_F(SettingsPageTest, ActivationSendsTheOppositeFlagAndRefills)
{
    auto page = shown_page();
    erp::testing::select_row(*page->findChild<QTableView*>(QStringLiteral("dataTable")), 1);
    press(*page, QStringLiteral("Aktif / Pasif"));
    ASSERT_EQ(fake.activations.size(), 1U);
    EXPECT_EQ(fake.activations[0], std::make_pair(kAyseId, true));
    EXPECT_EQ(fake.user_reads, 2);
    EXPECT_EQ(row_texts(*page->findChild<QTableView*>(QStringLiteral("dataTable")), 1)[4], QStringLiteral("Aktif"));
    EXPECT_TRUE(dialogs.calls().empty()) << "no message";
    // The same user stays current, so a second click turns the flag back.
    press(*page, QStringLiteral("Aktif / Pasif"));
    ASSERT_EQ(fake.activations.size(), 2U);
    EXPECT_EQ(fake.activations[1], std::make_pair(kAyseId, false));
}

TEST_F(SettingsPageTest, PasswordResetAsksHiddenAndSendsEvenAnEmptyText)
{
    auto page = shown_page();
    erp::testing::select_row(*page->findChild<QTableView*>(QStringLiteral("dataTable")), 0);

    dialogs.texts.push_back(std::nullopt);
    press(*page, QStringLiteral("Parola Sıfırla"));
    EXPECT_TRUE(fake.resets.empty()) << "cancelled";
    ASSERT_EQ(dialogs.calls_of(QStringLiteral("get_text")).size(), 1U);
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Parola Sıfırla"));
    EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Yeni geçici parola:"));

    dialogs.clear();
    dialogs.texts.push_back(QString());
    fake.fail = [] { throw erp::core::ValidationError("Parola en az 10 karakter olmalıdır."); };
    press(*page, QStringLiteral("Parola Sıfırla"));
    ASSERT_EQ(dialogs.calls_of(QStringLiteral("warning")).size(), 1U);
    EXPECT_EQ(dialogs.calls_of(QStringLiteral("warning"))[0].title, QStringLiteral("Kullanıcı"));
    EXPECT_EQ(dialogs.calls_of(QStringLiteral("warning"))[0].text,
        QStringLiteral("Parola en az 10 karakter olmalıdır."));

    dialogs.clear();
    dialogs.texts.push_back(QStringLiteral("Yeni-Parola1"));
    press(*page, QStringLiteral("Parola Sıfırla"));
    ASSERT_EQ(fake.resets.size(), 1U);
    EXPECT_EQ(fake.resets[0], std::make_pair(kAdminId, QStringLiteral("Yeni-Parola1")));
    ASSERT_EQ(dialogs.calls_of(QStringLiteral("information")).size(), 1U);
    EXPECT_EQ(dialogs.calls_of(QStringLiteral("information"))[0].text,
        QStringLiteral("Parola sıfırlandı."));
}

TEST_F(SettingsPageTest, NewUserGoesFromTheDialogToCreateThenTheTableIsRefilled)
{
    auto page = shown_page();
    DialogAnswers answers;
    QStringList offered;
    answers.answer_as<UserDialog>([&](UserDialog& dialog) {
        for (int i = 0; i < form_field<QComboBox>(dialog, "Rol:")->count(); ++i) {
            offered << form_field<QComboBox>(dialog, "Rol:")->itemText(i);
        }
        form_field<QLineEdit>(dialog, "Kullanıcı Adı:")->setText(QStringLiteral(" Mehmet "));
        form_field<QLineEdit>(dialog, "Görünen Ad:")->setText(QStringLiteral("Mehmet Öz"));
        form_field<QLineEdit>(dialog, "Geçici Parola:")->setText(QStringLiteral("Guclu-Parola1"));
        form_field<QComboBox>(dialog, "Rol:")->setCurrentIndex(1);
        dialog.submit();
    });
    press(*page, QStringLiteral("+ Yeni Kullanıcı"));
    EXPECT_EQ(answers.seen(), QStringList { QStringLiteral("Yeni Kullanıcı") });
    EXPECT_EQ(offered, (QStringList { "Rol seçilmedi", "SALES · Satış" })) << "the roles last read";
    ASSERT_EQ(fake.created.size(), 1U);
    EXPECT_EQ(fake.created[0].username, QStringLiteral(" Mehmet "));
    EXPECT_EQ(fake.created[0].email, QString());
    EXPECT_EQ(fake.created[0].role_id, kSalesRole);
    EXPECT_EQ(fake.user_reads, 2);
    EXPECT_EQ(erp::testing::row_count(*page->findChild<QTableView*>(QStringLiteral("dataTable"))), 3);
    ASSERT_EQ(dialogs.calls().size(), 1U);
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Kullanıcı"));
    EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Kullanıcı oluşturuldu."));

    // Cancelled: nothing is sent.
    dialogs.clear();
    answers.cancel();
    press(*page, QStringLiteral("+ Yeni Kullanıcı"));
    EXPECT_EQ(fake.created.size(), 1U);
    EXPECT_TRUE(dialogs.calls().empty());

    // Passed by the dialog, refused by the area: its text under "Kullanıcı", after the dialog.
    answers.answer_as<UserDialog>([](UserDialog& dialog) {
        form_field<QLineEdit>(dialog, "Kullanıcı Adı:")->setText(QStringLiteral("ali"));
        form_field<QLineEdit>(dialog, "Görünen Ad:")->setText(QStringLiteral("Ali"));
        form_field<QLineEdit>(dialog, "Geçici Parola:")->setText(QStringLiteral(" "));
        dialog.submit();
    });
    // The refused dialog comes back with what was typed; the user gives up.
    answers.answer_as<UserDialog>([](UserDialog& dialog) {
        EXPECT_EQ(form_field<QLineEdit>(dialog, "Kullanıcı Adı:")->text(), QStringLiteral("ali"));
        dialog.reject();
    });
    fake.fail = [] { throw erp::core::ValidationError("Parola en az 10 karakter olmalıdır."); };
    press(*page, QStringLiteral("+ Yeni Kullanıcı"));
    ASSERT_EQ(dialogs.calls().size(), 1U);
    EXPECT_EQ(dialogs.calls()[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Kullanıcı"));
    EXPECT_EQ(dialogs.calls()[0].text, QStringLiteral("Parola en az 10 karakter olmalıdır."));
    EXPECT_EQ(answers.pending(), 0U);

    // Created, but the list cannot be read again: the creation is told first, then the read's
    // own failure; the table keeps what it showed.
    dialogs.clear();
    answers.answer_as<UserDialog>([](UserDialog& dialog) {
        form_field<QLineEdit>(dialog, "Kullanıcı Adı:")->setText(QStringLiteral("veli"));
        form_field<QLineEdit>(dialog, "Görünen Ad:")->setText(QStringLiteral("Veli"));
        form_field<QLineEdit>(dialog, "Geçici Parola:")->setText(QStringLiteral("Guclu-Parola1"));
        dialog.submit();
    });
    fake.fail_user_read = [] { throw std::runtime_error("bağlantı koptu"); };
    press(*page, QStringLiteral("+ Yeni Kullanıcı"));
    EXPECT_EQ(fake.created.size(), 2U);
    EXPECT_EQ(dialogs.summaries(),
        (QStringList { "information|Kullanıcı|Kullanıcı oluşturuldu.",
            "critical|Kullanıcı|İşlem tamamlanamadı: bağlantı koptu" }));
    EXPECT_EQ(erp::testing::row_count(*page->findChild<QTableView*>(QStringLiteral("dataTable"))), 3);
}

TEST_F(SettingsPageTest, LogoChoiceReplacesTheFieldOnly)
{
    auto page = shown_page();
    dialogs.files.push_back(QStringLiteral("/tmp/logo.svg"));
    press(*page, QStringLiteral("Logo Seç"));
    ASSERT_EQ(dialogs.calls().size(), 1U);
    EXPECT_EQ(dialogs.calls()[0].kind, QStringLiteral("open_file"));
    EXPECT_EQ(dialogs.calls()[0].title, QStringLiteral("Firma Logosu Seç"));
    EXPECT_EQ(dialogs.calls()[0].detail, QDir::currentPath()) << "an empty field starts here";
    EXPECT_EQ(
        form_field<QLineEdit>(*page, "Firma Logosu:")->text(), QStringLiteral("/tmp/logo.svg"));
    EXPECT_FALSE(fake.updated);

    dialogs.clear();
    press(*page, QStringLiteral("Logo Seç")); // cancelled
    EXPECT_EQ(dialogs.calls()[0].detail, QStringLiteral("/tmp/logo.svg"));
    EXPECT_EQ(
        form_field<QLineEdit>(*page, "Firma Logosu:")->text(), QStringLiteral("/tmp/logo.svg"));
}

TEST_F(SettingsPageTest, AFailingDumpIsShownAsFailureAndLeavesNoFile)
{
    QTemporaryDir root;
    const FixedClock clock(QDateTime(QDate(2026, 3, 15), QTime(14, 30, 5)));
    auto page = shown_page(failing_manager(root.path()));
    const QString target = root.filePath(QStringLiteral("yedek.sql"));
    dialogs.files.push_back(target);
    press(*page, QStringLiteral("Veritabanı Yedeği Al"));

    const auto saves = dialogs.calls_of(QStringLiteral("save_file"));
    ASSERT_EQ(saves.size(), 1U);
    EXPECT_EQ(saves[0].title, QStringLiteral("Veritabanı Yedeği"));
    EXPECT_EQ(saves[0].detail,
        QDir::current().absoluteFilePath(
            QStringLiteral("backups/database/velkordin_erp_20260315_143005.sql")));
    EXPECT_TRUE(dialogs.calls_of(QStringLiteral("information")).empty()) << "never shown as done";
    const auto warnings = dialogs.calls_of(QStringLiteral("warning"));
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_EQ(warnings[0].title, QStringLiteral("Yedekleme"));
    EXPECT_FALSE(warnings[0].text.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));

    // No file chosen: nothing happens.
    dialogs.clear();
    press(*page, QStringLiteral("Veritabanı Yedeği Al"));
    EXPECT_EQ(dialogs.calls().size(), 1U);
}

TEST_F(SettingsPageTest, RestoreAsksFirstAndReportsItsFailure)
{
    QTemporaryDir root;
    auto page = shown_page(failing_manager(root.path()));

    // A missing file, confirmed: the manager's own refusal.
    dialogs.files.push_back(root.filePath(QStringLiteral("yok.sql")));
    dialogs.answers.push_back(true);
    press(*page, QStringLiteral("Yedekten Geri Yükle"));
    const auto opens = dialogs.calls_of(QStringLiteral("open_file"));
    ASSERT_EQ(opens.size(), 1U);
    EXPECT_EQ(opens[0].title, QStringLiteral("Veritabanı Yedeği Seç"));
    EXPECT_EQ(
        opens[0].detail, QDir::current().absoluteFilePath(QStringLiteral("backups/database")));
    const auto asks = dialogs.calls_of(QStringLiteral("confirm"));
    ASSERT_EQ(asks.size(), 1U);
    EXPECT_EQ(asks[0].title, QStringLiteral("Geri Yükleme"));
    EXPECT_EQ(asks[0].text,
        QStringLiteral("Mevcut veriler seçilen yedekle değiştirilecek. Devam edilsin mi?"));
    const auto warnings = dialogs.calls_of(QStringLiteral("warning"));
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_EQ(warnings[0].title, QStringLiteral("Geri Yükleme"));
    EXPECT_EQ(warnings[0].text, QStringLiteral("Yedek dosyası bulunamadı."));
    EXPECT_TRUE(dialogs.calls_of(QStringLiteral("information")).empty());

    // An existing file the tools cannot play: a failure, never "geri yüklendi".
    const QString dump = root.filePath(QStringLiteral("velkordin_erp_20260101_000000.sql"));
    QFile file(dump);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SELECT 1;\n");
    file.close();
    dialogs.clear();
    dialogs.files.push_back(dump);
    dialogs.answers.push_back(true);
    press(*page, QStringLiteral("Yedekten Geri Yükle"));
    ASSERT_EQ(dialogs.calls_of(QStringLiteral("warning")).size(), 1U);
    EXPECT_TRUE(dialogs.calls_of(QStringLiteral("information")).empty());

    // Answered No: nothing after the question.
    dialogs.clear();
    dialogs.files.push_back(dump);
    dialogs.answers.push_back(false);
    press(*page, QStringLiteral("Yedekten Geri Yükle"));
    EXPECT_EQ(dialogs.calls().size(), 2U);
    EXPECT_EQ(dialogs.calls().back().kind, QStringLiteral("confirm"));
}

TEST_F(SettingsPageTest, ReadOnlyModeLeavesOnlyTheRefreshUsable)
{
    auto page = shown_page();
    apply_read_only_mode(page.get());
    for (QPushButton* candidate : page->findChildren<QPushButton*>()) {
        const bool refresh = candidate->text() == QStringLiteral("Yenile");
        EXPECT_EQ(candidate->isEnabled(), refresh) << candidate->text().toStdString();
    }
    // A selection enables the user buttons; the lock disables them again at once.
    erp::testing::select_row(*page->findChild<QTableView*>(QStringLiteral("dataTable")), 0);
    erp::testing::settle();
    EXPECT_FALSE(find_button(*page, "Aktif / Pasif")->isEnabled());
    EXPECT_FALSE(find_button(*page, "Parola Sıfırla")->isEnabled());
}

TEST_F(SettingsPageTest, RenderedInTheCorporateDesign)
{
    ThemeManager themes(&erp::testing::ui_app(), QStringLiteral("corporate"));
    auto page = shown_page();
    page->resize(1440, 900); // the whole form in view
    page->show();
    erp::testing::settle();
    QPushButton* save = button(*page, QStringLiteral("Ayarları Kaydet"));
    ASSERT_NE(save, nullptr);
    // Inside the primary button, left of its text: the design's accent.
    const QPoint inside = save->mapTo(page.get(), QPoint(6, save->height() / 2));
    EXPECT_EQ(erp::testing::pixel_at(*page, inside), QColor(QStringLiteral("#175CD3")));
    // The page itself: the design's background.
    EXPECT_EQ(erp::testing::pixel_at(*page, QPoint(2, 2)), QColor(QStringLiteral("#F5F7FA")));
    erp::testing::save_screenshot(*page, QStringLiteral("settings-page-corporate"));
    erp::testing::ui_app().setStyleSheet(QString());
}
