/*
 * Builds the three-tab settings page and links its buttons to the callables it was given. Opening
 * the page or pressing "Yenile" reads through the background reader, and the answer fills the
 * company form, the role list and the user table. Saving goes the other way: the form's texts are
 * gathered into one struct and handed to the callable. User and backup actions call their
 * callables directly, inside a guard that carries the action's title. The roles last read are kept
 * without a widget of their own, because the new-user dialog needs them.
 */
#include "presentation/qt/settings/settings_page.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/settings/user_columns.h"
#include "presentation/qt/settings/user_dialog.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <optional>
#include <utility>

namespace erp::presentation {

using application::backoffice::CompanySettings;
using application::backoffice::RoleSummary;
using application::backoffice::UserSummary;

namespace {

// Each title heads both the success message and the failure report of its action, so the two read
// as one subject.
const QString kSettingsTitle = QStringLiteral("Ayarlar");
const QString kUserTitle = QStringLiteral("Kullanıcı");
const QString kBackupTitle = QStringLiteral("Yedekleme");
const QString kRestoreTitle = QStringLiteral("Geri Yükleme");
// Shared by the save and the open dialog, so a backup written here is also listed when choosing
// one to restore.
const QString kDumpFilter = QStringLiteral("SQL Yedek (*.sql)");
// Stands in the field until fill_settings puts the stored path over it.
const QString kDefaultStoragePath = QStringLiteral("storage/documents");
constexpr int kFormMaxWidth = 900;

// The object name makes the field findable among the page's children; it must be plain Latin-1
// text.
QLineEdit* line_edit(QWidget* parent, const char* object_name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(object_name));
    return edit;
}

} // namespace

// The tabs are built before the first refresh because its answer writes straight into their
// widgets.
SettingsPage::SettingsPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = page_layout(this);

    const PageHeader header = page_header(QStringLiteral("Ayarlar ve Yönetim"),
        QStringLiteral(
            "Firma bilgileri, görünüm, kullanıcılar, roller ve veritabanı yedeklerini yönetin."));
    header.actions->addWidget(normal_button(
        QStringLiteral("Yenile"), [this] { refresh(); }, this));
    layout->addLayout(header.header);

    auto* tabs = new QTabWidget(this);
    tabs->addTab(build_company_tab(), QStringLiteral("Firma ve Görünüm"));
    tabs->addTab(build_users_tab(), QStringLiteral("Kullanıcılar"));
    tabs->addTab(build_backup_tab(), QStringLiteral("Yedekleme"));
    layout->addWidget(tabs, 1);

    // The reader carries the page title for failures of its own, the same title refresh gives to
    // report_failure.
    reader_ = new BackgroundRead(this, Failure::operation(kSettingsTitle));
    // A zero timer runs the first read only once control is back in the event loop, so
    // construction never waits for it. With the page as context object, the call is dropped if the
    // page is destroyed first.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

// Rows appear in the order they are added. The logo row belongs between the profile rows and the
// choice rows, which is why company_ adds its rows in two separate calls.
QWidget* SettingsPage::build_company_tab()
{
    // The form scrolls inside its tab on low windows, so the header, the tabs and the other
    // tabs keep their place.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("settingsCompanyScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the scroll area; without it the form would stay at its
    // own preferred size.
    scroll->setWidgetResizable(true);
    auto* tab = new QWidget(scroll);
    auto* layout = new QVBoxLayout(tab);
    // On wide windows the fields keep a readable length instead of spanning the screen.
    auto* fields = new QWidget(tab);
    fields->setMaximumWidth(kFormMaxWidth);
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    company_.add_profile_rows(form, tab, 90);
    logo_path_ = line_edit(tab, "logoPath");
    logo_path_->setPlaceholderText(QStringLiteral("PNG, JPG veya SVG logo dosyası"));
    auto* logo_row = new QHBoxLayout;
    logo_row->addWidget(logo_path_, 1);
    logo_row->addWidget(normal_button(
        QStringLiteral("Logo Seç"), [this] { choose_logo(); }, tab));
    form->addRow(QStringLiteral("Firma Logosu:"), logo_row);
    company_.add_choice_rows(form, tab, QStringLiteral("Tema:"));
    storage_path_ = line_edit(tab, "documentStoragePath");
    storage_path_->setText(kDefaultStoragePath);
    form->addRow(QStringLiteral("Belge Arşiv Yolu:"), storage_path_);
    layout->addWidget(fields);

    auto* save_row = new QHBoxLayout;
    save_row->addWidget(primary_button(
        QStringLiteral("Ayarları Kaydet"), [this] { save_settings(); }, tab));
    save_row->addStretch();
    layout->addLayout(save_row);
    // Takes up the spare height, so the fields and the save button stay together at the top.
    layout->addStretch();
    // The layout must be in place before the widget is handed over, or Qt would not show it. The
    // scroll area owns the tab from here on, and the tab widget takes the scroll area in addTab.
    scroll->setWidget(tab);
    return scroll;
}

// The actions are created before the table, because the table's selection callback uses
// user_actions_.
QWidget* SettingsPage::build_users_tab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);

    auto* actions = new QHBoxLayout;
    user_actions_ = new PageActions<UserSummary>(tab);
    // This action and the password reset work on the selected user, so both are tied to a
    // selection. Their handlers still test for null, as they are public and can be called without
    // the button.
    user_actions_->add(actions,
        { .text = QStringLiteral("Aktif / Pasif"),
            .run = [this] { toggle_user_active(); },
            .enabled = any_selected<UserSummary> });
    user_actions_->add(actions,
        { .text = QStringLiteral("Parola Sıfırla"),
            .run = [this] { reset_user_password(); },
            .enabled = any_selected<UserSummary> });
    actions->addStretch();
    // Has no enabled rule, since creating a user needs no selection. The stretch before it pushes
    // it to the right edge.
    user_actions_->add(actions,
        { .text = QStringLiteral("+ Yeni Kullanıcı"),
            .run = [this] { new_user(); },
            .primary = true });
    layout->addLayout(actions);

    users_ = new RecordList<UserSummary>(user_columns(), 1, tab);
    // Every change of selection passes through here, so the buttons follow the user now selected.
    users_->on_selection([this](const UserSummary* user) { user_actions_->update(user); });
    layout->addWidget(users_->table(), 1);
    return tab;
}

// Holds no state and is not touched by refresh: both buttons go directly to their handlers.
QWidget* SettingsPage::build_backup_tab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* note = new QLabel(QStringLiteral("Veritabanı yedeği Docker içindeki PostgreSQL'den SQL "
                                           "biçiminde alınır. Geri yükleme mevcut verileri "
                                           "değiştirir; işlemden sonra programı yeniden başlatın."),
        tab);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    layout->addWidget(note);
    // The buttons keep their own width at the left, as the other tabs' buttons do.
    layout->addWidget(primary_button(
                          QStringLiteral("Veritabanı Yedeği Al"), [this] { create_backup(); }, tab),
        0, Qt::AlignLeft);
    layout->addWidget(normal_button(
                          QStringLiteral("Yedekten Geri Yükle"), [this] { restore_backup(); }, tab),
        0, Qt::AlignLeft);
    layout->addStretch();
    return tab;
}

// The read's answer has separate optional parts. If settings and roles arrive but users do not,
// the first two are taken over, the user table keeps its old rows, and the failure is reported
// last.
void SettingsPage::refresh()
{
    // What was read before a failure is shown, then the failure.
    reader_->run(settings_read(callables_), [this](auto read) {
        if (read.settings) {
            fill_settings(*read.settings);
        }
        if (read.roles) {
            // Kept for the next new_user call; a dialog that is already open has its own copy.
            roles_ = std::move(*read.roles);
        }
        if (read.users) {
            // Goes through fill_users rather than straight to the table, so that "Yenile" does not
            // lose the selection.
            fill_users(std::move(*read.users));
        }
        report_failure(this, Failure::operation(kSettingsTitle), read.failed);
    });
}

// Overwrites whatever is in the fields, including edits that were typed but not saved. A missing
// logo path becomes empty text.
void SettingsPage::fill_settings(const CompanySettings& settings)
{
    company_.fill(settings);
    logo_path_->setText(settings.logo_path.value_or(QString()));
    storage_path_->setText(settings.document_storage_path);
}

// The counterpart of fill_settings: a field added to one must be added to the other, or it would
// be shown without being saved, or saved without being shown. Texts are passed on untrimmed.
CompanySettingsFormData SettingsPage::form_data() const
{
    return CompanySettingsFormData { .legal_name = company_.legal_name->text(),
        .trade_name = company_.trade_name->text(),
        .tax_office = company_.tax_office->text(),
        .tax_number = company_.tax_number->text(),
        .mersis_number = company_.mersis_number->text(),
        .phone = company_.phone->text(),
        .email = company_.email->text(),
        .address = company_.address->toPlainText(),
        .logo_path = logo_path_->text(),
        .default_currency = company_.currency_code(),
        .theme = company_.theme_code(),
        .document_storage_path = storage_path_->text() };
}

void SettingsPage::save_settings()
{
    guarded(this, Failure::operation(kSettingsTitle), [&] {
        // An exception here skips the two lines below, so neither the theme nor the success
        // message appears for settings that were not stored.
        const CompanySettings stored = callables_.update_settings(form_data());
        // Uses the theme from the callable's answer rather than the form's, so the screen shows
        // what was actually stored.
        callables_.apply_theme(stored.theme);
        dialogs().information(this, kSettingsTitle, QStringLiteral("Ayarlar kaydedildi."));
    });
}

// Only fills in the field; the path is stored when save_settings runs. Cancelling gives an empty
// text and leaves the old path in place.
void SettingsPage::choose_logo()
{
    const QString current = logo_path_->text();
    const QString chosen = dialogs().open_file(this, QStringLiteral("Firma Logosu Seç"),
        current.isEmpty() ? QDir::currentPath() : current,
        QStringLiteral("Logo Dosyaları (*.png *.jpg *.jpeg *.svg)"));
    if (!chosen.isEmpty()) {
        logo_path_->setText(chosen);
    }
}

// The user acted on stays selected after a refill.
void SettingsPage::fill_users(std::vector<UserSummary> users)
{
    // The id is copied out before the refill, because fill replaces the records and the pointer
    // must not be used after that.
    const UserSummary* current = users_->selected();
    const std::optional<QUuid> previous = current ? std::optional(current->id) : std::nullopt;
    users_->fill(std::move(users));
    if (previous) {
        users_->select(*previous);
    }
}

// Uses the roles of the last successful read; before one has arrived the dialog offers only "Rol
// seçilmedi".
void SettingsPage::new_user()
{
    UserDialog dialog(roles_, this);
    if (submit_form(dialog, this, Failure::operation(kUserTitle),
            [&](const UserFormData& form) { callables_.create_user(form); })) {
        // The user exists whatever the list read again says: that is told first, then a
        // failed read's own message.
        std::exception_ptr reread;
        // The list is read in its own try block so that a failure here is held back and not taken
        // for a failed creation.
        try {
            fill_users(callables_.list_users());
        } catch (...) {
            reread = std::current_exception();
        }
        dialogs().information(this, kUserTitle, QStringLiteral("Kullanıcı oluşturuldu."));
        // Called in either case; reread stays null when the list was read.
        report_failure(this, Failure::operation(kUserTitle), reread);
    }
}

// Flips the state the table shows: for a user listed as active the callable gets false, for a
// passive one true. The list is then read again, so the row shows the stored state.
void SettingsPage::toggle_user_active()
{
    const UserSummary* user = users_->selected();
    if (user == nullptr) {
        return;
    }
    // Id and state are copied because fill_users below replaces the records behind the pointer.
    const QUuid id = user->id;
    const bool active = user->is_active;
    guarded(this, Failure::operation(kUserTitle), [&] {
        callables_.set_user_active(id, !active);
        fill_users(callables_.list_users());
    });
}

void SettingsPage::reset_user_password()
{
    const UserSummary* user = users_->selected();
    if (user == nullptr) {
        return;
    }
    // Copied before the prompt opens, as the table may be refilled while the prompt waits for an
    // answer.
    const QUuid id = user->id;
    guarded(this, Failure::operation(kUserTitle), [&] {
        const std::optional<QString> password = dialogs().get_hidden_text(
            this, QStringLiteral("Parola Sıfırla"), QStringLiteral("Yeni geçici parola:"));
        // No value means the prompt was cancelled. An empty text is still a value and goes on to
        // the callable.
        if (!password) {
            return;
        }
        callables_.reset_password(id, *password);
        dialogs().information(this, kUserTitle, QStringLiteral("Parola sıfırlandı."));
    });
}

void SettingsPage::create_backup()
{
    // The guard also covers the proposed file name, so a failure there is reported like one of the
    // backup itself.
    guarded(this, Failure::operation(kBackupTitle), [&] {
        const QString target = dialogs().save_file(this, QStringLiteral("Veritabanı Yedeği"),
            callables_.propose_backup(screen_now()), kDumpFilter);
        if (target.isEmpty()) {
            return;
        }
        // The message names the path the callable returns, not the one picked in the dialog.
        const QString written = callables_.create_backup(target);
        dialogs().information(this, kBackupTitle, QStringLiteral("Yedek oluşturuldu:\n") + written);
    });
}

// Asks twice before anything changes: first for the file, then for consent. Leaving either one
// ends the action without a message.
void SettingsPage::restore_backup()
{
    guarded(this, Failure::operation(kRestoreTitle), [&] {
        const QString source = dialogs().open_file(
            this, QStringLiteral("Veritabanı Yedeği Seç"), callables_.backup_folder(), kDumpFilter);
        if (source.isEmpty()) {
            return;
        }
        const bool confirmed = dialogs().confirm(this,
            Confirmation { .icon = MessageIcon::Warning,
                .title = kRestoreTitle,
                .text = QStringLiteral(
                    "Mevcut veriler seçilen yedekle değiştirilecek. Devam edilsin mi?"),
                .informative_text = {},
                .accept_text = QStringLiteral("Evet"),
                .reject_text = QStringLiteral("Hayır") });
        if (!confirmed) {
            return;
        }
        callables_.restore_backup(source);
        // The page does not read anything again here; the message asks for a restart instead.
        dialogs().information(this, kRestoreTitle,
            QStringLiteral("Yedek geri yüklendi. Programı kapatıp yeniden açın."));
    });
}

} // namespace erp::presentation
