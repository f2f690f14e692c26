// The central settings page over fake callables: what it sends (the logo and the storage path
// as last read), what the write flag guards, and what the user actions call and refresh.
#include "core/exceptions.h"
#include "presentation/qt/settings/central_settings_page.h"
#include "presentation/qt/settings/user_dialog.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/form_field.h"
#include "support/local_zone.h"
#include "support/page_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using namespace erp::presentation;
using erp::application::backoffice::CompanySettings;
using erp::application::backoffice::RoleSummary;
using erp::application::backoffice::UpdateCompanySettingsCommand;
using erp::application::backoffice::UserSummary;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::visible_rows;

// Fixed ids let the tests check which user a call was made for.
const QUuid kAdminId = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000001}"));
const QUuid kAyseId = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000002}"));
// Both thrown by the fake and expected in the message box, so the page must show it word for word.
const QString kReadOnly = QStringLiteral("Bu kullanıcı yalnızca görüntüleme yetkisine sahiptir. "
                                         "Kayıt ekleme, düzenleme ve silme işlemi yapılamaz.");

// A server held in memory: it hands out the data below, counts the reads and records the writes.
// Tests change its fields between steps to play a change on the server. The callables keep a
// pointer to it, so it has to outlive any page built over them.
struct FakeCentralSettings {
    // Some fields are left without a value to show how the form treats them. The logo and storage
    // paths have values although the form does not show them, so a save that dropped them would be
    // noticed.
    CompanySettings settings { .legal_name = QStringLiteral("Velkordin Medya A.Ş."),
        .trade_name = QStringLiteral("Velkordin"),
        .tax_office = std::nullopt,
        .tax_number = QStringLiteral("1234567890"),
        .mersis_number = std::nullopt,
        .phone = QStringLiteral("0212 555 00 00"),
        .email = std::nullopt,
        .address = QStringLiteral("Levent Mah.\nİstanbul"),
        .logo_path = QStringLiteral("/srv/logo/velkordin.svg"),
        .default_currency = QStringLiteral("EUR"),
        .theme = QStringLiteral("fintech"),
        .document_storage_path = QStringLiteral("/srv/arsiv") };
    // The id differs on each run; tests compare against roles[0].id instead of a constant.
    std::vector<RoleSummary> roles { { QUuid::createUuid(), QStringLiteral("SALES"),
        QStringLiteral("Satış") } };
    // The two users differ in each column: one active with a last login given at +03:00 and no
    // e-mail, the other passive with an e-mail, two roles and no login yet.
    std::vector<UserSummary> users {
        { kAdminId, QStringLiteral("admin"), QStringLiteral("Yönetici"), std::nullopt, true,
            { QStringLiteral("ADMIN") },
            QDateTime(QDate(2026, 3, 15), QTime(14, 30), Qt::OffsetFromUTC, 3 * 3600) },
        { kAyseId, QStringLiteral("ayse"), QStringLiteral("Ayşe Kaya"),
            QStringLiteral("ayse@x.test"), false, { QStringLiteral("SALES"), QStringLiteral("HR") },
            std::nullopt },
    };
    // Only writes that got through are recorded, because write() runs before each push.
    std::vector<UpdateCompanySettingsCommand> updated;
    std::vector<QString> applied;
    std::vector<UserFormData> created;
    std::vector<std::pair<QUuid, bool>> activations;
    std::vector<std::pair<QUuid, QString>> resets;
    // Opening a page reads once, so 1 means no refresh followed and 2 means that one did.
    int settings_reads = 0;
    int user_reads = 0;
    std::function<void()> refuse; // thrown by every write when set

    // Each write callable calls this first. When refuse is set it throws, and the call leaves no
    // record; an empty function is skipped, since calling one would throw std::bad_function_call.
    void write() const
    {
        if (refuse) {
            refuse();
        }
    }

    CentralSettingsPage::Callables callables()
    {
        return {
            .get_settings =
                [this] {
                    // Handed out as a copy, so a later change to the fake reaches the page only
                    // when it reads again.
                    ++settings_reads;
                    return settings;
                },
            .update_settings =
                [this](const UpdateCompanySettingsCommand& command) {
                    write();
                    updated.push_back(command);
                    // Only the answer carries the new theme; the fake's own settings stay as they
                    // were. A refresh after a save therefore brings the original values back into
                    // the form.
                    CompanySettings stored = settings;
                    stored.theme = command.theme;
                    return stored;
                },
            .apply_theme = [this](const QString& theme) { applied.push_back(theme); },
            .list_roles = [this] { return roles; },
            .list_users =
                [this] {
                    ++user_reads;
                    return users;
                },
            .create_user =
                [this](const UserFormData& form) {
                    write();
                    created.push_back(form);
                    // The answer is the first user whatever was sent, and the list does not grow.
                    // The tests look at the recorded call and the reads, not at a new row.
                    return users.front();
                },
            .set_user_active =
                [this](const QUuid& id, bool active) {
                    write();
                    // Records the wanted state along with the id, so a test can tell switching on
                    // from switching off.
                    activations.emplace_back(id, active);
                    return users.front();
                },
            .reset_password =
                [this](const QUuid& id, const QString& password) {
                    write();
                    resets.emplace_back(id, password);
                    return users.front();
                },
        };
    }
};

// The base brings the fake, the page built over it and the recorded message boxes; this class adds
// the dialog answers and a short form of the boxes.
class CentralSettingsPageTest
    : public erp::testing::PageTest<CentralSettingsPage, FakeCentralSettings> {
protected:
    CentralSettingsPageTest()
        : PageTest({ 1200, 1000 })
    {
    }

    // Opening includes the first refresh, so the form and the table are filled when this returns.
    std::unique_ptr<CentralSettingsPage> open(bool can_write = true)
    {
        return PageTest::open(can_write);
    }

    // One line per box in the form kind|title|text; an empty string means that no box was shown.
    QString shown() const { return boxes.summaries().join(QLatin1Char('\n')); }

    // Holds what the next dialogs are to do, used up in order, so an answer must be queued before
    // the button that opens its dialog is pressed.
    DialogAnswers answers;
};

TEST_F(CentralSettingsPageTest, TheFormAndTheUsersShowWhatTheServerHolds)
{
    // The server's +03:00 instant on a computer that keeps UTC: its own wall clock.
    const erp::testing::LocalZone utc("UTC");
    // Opened after the zone is set, since the times are turned into local text while the table is
    // filled: 14:30 at +03:00 becomes 11:30.
    auto page = open();
    EXPECT_EQ(form_field<QLineEdit>(*page, "Resmî Unvan:")->text(), "Velkordin Medya A.Ş.");
    // A missing value appears as an empty field.
    EXPECT_EQ(form_field<QLineEdit>(*page, "Vergi Dairesi:")->text(), "");
    EXPECT_EQ(form_field<QPlainTextEdit>(*page, "Adres:")->toPlainText(), "Levent Mah.\nİstanbul");
    EXPECT_EQ(form_field<QComboBox>(*page, "Varsayılan Para Birimi:")->currentText(), "EUR");
    // The box shows the name of the design, while the settings hold its code "fintech".
    EXPECT_EQ(form_field<QComboBox>(*page, "Program Teması:")->currentText(), "Atölye Sıcak");
    auto& users = *page->findChild<QTableView*>(QStringLiteral("dataTable"));
    EXPECT_EQ(erp::testing::header_texts(users),
        (QStringList { "Kullanıcı Adı", "Görünen Ad", "E-posta", "Roller", "Durum", "Son Giriş" }));
    const auto rows = visible_rows(users);
    // Fatal, because the rows are indexed right after it.
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(
        rows[0], (QStringList { "admin", "Yönetici", "", "ADMIN", "Aktif", "15.03.2026 11:30" }));
    EXPECT_EQ(
        rows[1], (QStringList { "ayse", "Ayşe Kaya", "ayse@x.test", "SALES, HR", "Pasif", "" }));
    // The ids must follow the rows, as the user actions find their user through the selected one.
    EXPECT_EQ(erp::testing::visible_ids(users)[1], kAyseId);
    // The note under the form says where users and documents are managed: here and "Belgeler".
    QStringList notes;
    // Several labels may bear this object name, so all their texts are collected and searched.
    for (const QLabel* label : page->findChildren<QLabel*>(QStringLiteral("pageSubtitle"))) {
        notes.append(label->text());
    }
    EXPECT_TRUE(notes.contains("Sunucu yedekleri otomatik alınmaktadır. Kullanıcılar aşağıda, "
                               "belgeler Belgeler modülünde yönetilir."));
}

TEST_F(CentralSettingsPageTest, AnOlderThemeShowsItsDesignAndAnUnknownOneTheFirst)
{
    // The stored code, the design shown for it, and the code that a plain save sends back.
    struct Case {
        const char* stored;
        const char* shown;
        const char* saved;
    };
    for (const Case& c :
        { Case { "dark", "Modern Koyu", "modern" }, Case { "arctic", "Kurumsal Açık", "corporate" },
            Case { "rose", "Atölye Sıcak", "fintech" },
            Case { "slate", "Kontrol Kontrast", "minimal" },
            Case { "pastel", "Kurumsal Açık", "corporate" } }) {
        // Set before the page opens, since the page takes the theme from its first read.
        fake.settings.theme = QString::fromUtf8(c.stored);
        // The fake lives through the whole loop; without this the second pass would find two
        // commands.
        fake.updated.clear();
        auto page = open();
        EXPECT_EQ(form_field<QComboBox>(*page, "Program Teması:")->currentText(),
            QString::fromUtf8(c.shown))
            << c.stored;
        // Nothing is changed in the form: saving alone replaces an older code, such as "dark" by
        // "modern".
        press(*page, QStringLiteral("Ayarları Kaydet"));
        ASSERT_EQ(fake.updated.size(), 1U);
        EXPECT_EQ(fake.updated[0].theme, QString::fromUtf8(c.saved)) << c.stored;
    }
}

TEST_F(CentralSettingsPageTest, SaveSendsTheFormAsTypedWithTheLogoAndStoragePathLastRead)
{
    auto page = open();
    // The blanks must arrive untouched: the page sends what was typed and leaves trimming to the
    // receiver.
    form_field<QLineEdit>(*page, "Resmî Unvan:")->setText(QStringLiteral("  Yeni Unvan "));
    form_field<QLineEdit>(*page, "Ticari Unvan:")->clear();
    // Index 1 is USD in the currency box and "modern" in the theme box, both different from what
    // was stored.
    form_field<QComboBox>(*page, "Varsayılan Para Birimi:")->setCurrentIndex(1);
    form_field<QComboBox>(*page, "Program Teması:")->setCurrentIndex(1);
    press(*page, QStringLiteral("Ayarları Kaydet"));

    ASSERT_EQ(fake.updated.size(), 1U);
    const UpdateCompanySettingsCommand& sent = fake.updated[0];
    EXPECT_EQ(sent.legal_name, "  Yeni Unvan ");
    EXPECT_EQ(sent.trade_name, QString()) << "an empty field as empty text";
    // This field had no value when read and was not touched, yet it too goes out as empty text.
    EXPECT_EQ(sent.tax_office, QString());
    EXPECT_EQ(sent.address, "Levent Mah.\nİstanbul");
    EXPECT_EQ(sent.default_currency, "USD");
    EXPECT_EQ(sent.theme, "modern");
    // Not shown on this page: kept as the server held them, never emptied.
    EXPECT_EQ(sent.logo_path, "/srv/logo/velkordin.svg");
    EXPECT_EQ(sent.document_storage_path, "/srv/arsiv");
    // The theme is applied once, after the save.
    EXPECT_EQ(fake.applied, std::vector<QString> { "modern" });
    EXPECT_EQ(shown(), "information|Ayarlar|Ayarlar sunucuya kaydedildi.");
    EXPECT_EQ(fake.settings_reads, 1) << "the form is not read again";

    // A server without a logo gets none back, whatever the page read before.
    fake.settings.logo_path = std::nullopt;
    // The refresh replaces the remembered logo path along with the form, so the next save carries
    // no value instead of the old path.
    press(*page, QStringLiteral("Yenile"));
    press(*page, QStringLiteral("Ayarları Kaydet"));
    ASSERT_EQ(fake.updated.size(), 2U);
    EXPECT_EQ(fake.updated[1].logo_path, std::nullopt);
}

TEST_F(CentralSettingsPageTest, AFailedSaveLeavesTheFormAndTheTheme)
{
    auto page = open();
    form_field<QLineEdit>(*page, "Telefon:")->setText(QStringLiteral("0216 000 00 00"));
    // Set after the page is open; only writes are refused, so the form was filled normally.
    fake.refuse = [] { throw erp::core::ValidationError("Resmî unvan zorunludur."); };
    press(*page, QStringLiteral("Ayarları Kaydet"));
    EXPECT_EQ(shown(), "warning|Ayarlar|Resmî unvan zorunludur.");
    // The theme is applied only after a successful save, so a refusal cannot leave the program in
    // a design that was not stored.
    EXPECT_TRUE(fake.applied.empty());
    EXPECT_EQ(form_field<QLineEdit>(*page, "Telefon:")->text(), "0216 000 00 00");
}

TEST_F(CentralSettingsPageTest, WithoutWriteAccessOnlyTheSaveIsDisabledAndUsersAreRefused)
{
    // The fake refuses as a server would, because the page's own flag does no more than disable
    // the save button.
    fake.refuse = [] { throw erp::core::AuthorizationError(kReadOnly); };
    auto page = open(false);
    EXPECT_FALSE(erp::testing::find_button(*page, QStringLiteral("Ayarları Kaydet"))->isEnabled());
    // These stay enabled for a reader: the refresh changes nothing, and the user actions answer
    // with the refusal.
    for (const char* text : { "Aktif / Pasif", "Parola Sıfırla", "+ Yeni Kullanıcı", "Yenile" }) {
        EXPECT_TRUE(erp::testing::find_button(*page, QString::fromUtf8(text))->isEnabled()) << text;
    }
    // A row has to be selected, as without one the button does nothing and no refusal would
    // appear.
    select_row(*page->findChild<QTableView*>(QStringLiteral("dataTable")), 1);
    press(*page, QStringLiteral("Aktif / Pasif"));
    EXPECT_EQ(shown(), "warning|Kullanıcı|" + kReadOnly);
    EXPECT_TRUE(fake.activations.empty());
}

TEST_F(CentralSettingsPageTest, SwitchingAUserReReadsTheWholePage)
{
    auto page = open();
    press(*page, QStringLiteral("Aktif / Pasif")); // nothing selected: nothing happens
    EXPECT_TRUE(fake.activations.empty());
    select_row(*page->findChild<QTableView*>(QStringLiteral("dataTable")), 1);
    press(*page, QStringLiteral("Aktif / Pasif"));
    ASSERT_EQ(fake.activations.size(), 1U);
    // The second user is passive, so the button asks for the opposite state, true.
    EXPECT_EQ(fake.activations[0], std::pair(kAyseId, true));
    // One read from opening and one after the switch, for the settings as well as for the users.
    EXPECT_EQ(fake.settings_reads, 2);
    EXPECT_EQ(fake.user_reads, 2);
    EXPECT_EQ(shown(), "") << "no message follows";
}

TEST_F(CentralSettingsPageTest, CreatingAUserRefreshesTheFormSoAnUnsavedChangeIsLost)
{
    auto page = open();
    // Typed but not saved: the refresh after creating the user must overwrite it with "Velkordin".
    form_field<QLineEdit>(*page, "Ticari Unvan:")->setText(QStringLiteral("Kaydedilmedi"));
    answers.answer_as<UserDialog>([](UserDialog& dialog) {
        form_field<QLineEdit>(dialog, "Kullanıcı Adı:")->setText(QStringLiteral("mehmet"));
        form_field<QLineEdit>(dialog, "Görünen Ad:")->setText(QStringLiteral("Mehmet Öz"));
        form_field<QLineEdit>(dialog, "Geçici Parola:")->setText(QStringLiteral("Guclu-Parola1"));
        // The first entry is not one of the roles, so index 1 stands for roles[0].
        form_field<QComboBox>(dialog, "Rol:")->setCurrentIndex(1);
        dialog.submit();
    });
    press(*page, QStringLiteral("+ Yeni Kullanıcı"));
    ASSERT_EQ(fake.created.size(), 1U);
    EXPECT_EQ(fake.created[0].username, "mehmet");
    EXPECT_EQ(fake.created[0].role_id, fake.roles[0].id) << "the roles last read";
    EXPECT_EQ(form_field<QLineEdit>(*page, "Ticari Unvan:")->text(), "Velkordin");
    EXPECT_EQ(shown(), "");

    // A refusal shows under "Kullanıcı" and the dialog comes back with what was typed.
    fake.refuse = [] { throw erp::core::BusinessRuleError("Bu kullanıcı adı kullanılıyor."); };
    // Two answers for one press: the first submits and is refused, the second meets the dialog
    // when it comes back. Rejecting it ends the round; another submit would be refused again.
    answers.answer_as<UserDialog>([](UserDialog& dialog) {
        form_field<QLineEdit>(dialog, "Kullanıcı Adı:")->setText(QStringLiteral("admin"));
        form_field<QLineEdit>(dialog, "Görünen Ad:")->setText(QStringLiteral("İkinci"));
        form_field<QLineEdit>(dialog, "Geçici Parola:")->setText(QStringLiteral("Guclu-Parola1"));
        dialog.submit();
    });
    answers.answer_as<UserDialog>([](UserDialog& dialog) {
        EXPECT_EQ(form_field<QLineEdit>(dialog, "Kullanıcı Adı:")->text(), "admin");
        dialog.reject();
    });
    press(*page, QStringLiteral("+ Yeni Kullanıcı"));
    // The only box of the whole test, since the successful creation before it showed none.
    EXPECT_EQ(shown(), "warning|Kullanıcı|Bu kullanıcı adı kullanılıyor.");
}

TEST_F(CentralSettingsPageTest, APasswordResetSendsOnlyATypedPassword)
{
    auto page = open();
    select_row(*page->findChild<QTableView*>(QStringLiteral("dataTable")), 0);
    // One answer for each of the three presses: cancelled, confirmed empty, and a real password.
    boxes.texts = { std::nullopt, QString(), QStringLiteral("Yeni-Parola-2026") };
    press(*page, QStringLiteral("Parola Sıfırla")); // cancelled
    press(*page, QStringLiteral("Parola Sıfırla")); // empty
    EXPECT_TRUE(fake.resets.empty());
    press(*page, QStringLiteral("Parola Sıfırla"));
    ASSERT_EQ(fake.resets.size(), 1U);
    EXPECT_EQ(fake.resets[0], std::pair(kAdminId, QStringLiteral("Yeni-Parola-2026")));
    const auto asked = boxes.calls_of("get_text");
    // The question is asked each time, even though only the last answer leads to a reset.
    ASSERT_EQ(asked.size(), 3U);
    EXPECT_EQ(asked[0].title, "Parola Sıfırla");
    EXPECT_EQ(asked[0].text, "Yeni parola:");
    // The questions are recorded among the calls as well, so only the last one is compared.
    EXPECT_EQ(boxes.calls().back().kind + "|" + boxes.calls().back().title + "|"
            + boxes.calls().back().text,
        "information|Kullanıcı|Parola güncellendi.");
    EXPECT_EQ(fake.user_reads, 1) << "the page is not refreshed";
}

TEST_F(CentralSettingsPageTest, AFailedRefreshIsShownUnderAyarlar)
{
    auto page = open();
    // Changed after the first page has read, so only a page that reads from now on can show it.
    fake.settings.legal_name = QStringLiteral("Sonra");
    // A copy with one callable replaced: the settings are still read, then the user list fails.
    auto callables = fake.callables();
    callables.list_users
        = []() -> std::vector<UserSummary> { throw std::runtime_error("zaman aşımı"); };
    CentralSettingsPage failing(callables, true);
    // The refresh runs once the event loop turns, so its message and the form are there only after
    // this.
    erp::testing::settle();
    // An exception outside the program's own kinds gives a critical box with a general lead-in,
    // where a ValidationError gives a warning with its bare text.
    EXPECT_EQ(shown(), "critical|Ayarlar|İşlem tamamlanamadı: zaman aşımı");
    EXPECT_EQ(form_field<QLineEdit>(failing, "Resmî Unvan:")->text(), "Sonra")
        << "what was read before the failure stays";
}

// One rendered check: the save button in the design's accent.
TEST_F(CentralSettingsPageTest, TheSaveButtonIsDrawnInTheAccent)
{
    // Decides the design drawn here. The "fintech" in the fake's settings has no effect, as its
    // apply_theme only records the code.
    ThemeManager themes(nullptr, QStringLiteral("corporate"));
    auto page = open();
    page->show();
    erp::testing::settle();
    QPushButton* save = erp::testing::find_button(*page, QStringLiteral("Ayarları Kaydet"));
    // Four pixels in from the left edge at half height, away from the centred text. The point is
    // mapped to the page because the pixel is read from a picture of the page.
    const QPoint inside = save->mapTo(page.get(), QPoint(4, save->height() / 2));
    EXPECT_EQ(erp::testing::pixel_at(*page, inside), QColor(THEMES.at("corporate").accent));
    erp::testing::save_screenshot(*page, QStringLiteral("central-settings-page-corporate"));
}

} // namespace
