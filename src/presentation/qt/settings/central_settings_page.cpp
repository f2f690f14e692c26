/*
 * Builds the settings page of central mode and carries its edits to the callables. refresh reads
 * settings, roles and users in one background run: the settings go into the form and stored_, the
 * roles into roles_ for the new-user dialog, the users into the list. Saving goes the other way:
 * command() joins the form with stored_, and the settings that come back replace stored_. The user
 * actions run their callables with failures reported under the user title; creating a user or
 * switching one on or off ends in a refresh, a password reset does not.
 */
#include "presentation/qt/settings/central_settings_page.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/settings/user_columns.h"
#include "presentation/qt/settings/user_dialog.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <optional>
#include <utility>

namespace erp::presentation {

using application::backoffice::CompanySettings;
using application::backoffice::UpdateCompanySettingsCommand;
using application::backoffice::UserSummary;

namespace {

const QString kSettingsTitle = QStringLiteral("Ayarlar");
const QString kUserTitle = QStringLiteral("Kullanıcı");
constexpr int kFormMaxWidth = 900;

} // namespace

CentralSettingsPage::CentralSettingsPage(Callables callables, bool can_write, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);

    const PageHeader header = page_header(kSettingsTitle,
        QStringLiteral("Firma bilgileri ve program görünümünü merkezi olarak yönetin."));
    header.actions->addWidget(normal_button(
        QStringLiteral("Yenile"), [this] { refresh(); }, this));
    layout->addLayout(header.header);

    // On wide windows the fields keep a readable length instead of spanning the screen.
    auto* fields = new QWidget(this);
    fields->setMaximumWidth(kFormMaxWidth);
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(20);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // These two calls create the widgets that company_ points to. fill and command() dereference
    // them, so both must run before the first refresh or save.
    company_.add_profile_rows(form, fields, 100);
    company_.add_choice_rows(form, fields, QStringLiteral("Program Teması:"));
    layout->addWidget(fields);

    auto* note = new QLabel(QStringLiteral("Sunucu yedekleri otomatik alınmaktadır. Kullanıcılar "
                                           "aşağıda, belgeler Belgeler modülünde yönetilir."),
        this);
    note->setObjectName(QStringLiteral("pageSubtitle"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    layout->addWidget(note);

    QPushButton* save = primary_button(
        QStringLiteral("Ayarları Kaydet"), [this] { save_settings(); }, this);
    save->setEnabled(can_write);
    layout->addWidget(save, 0, Qt::AlignLeft);

    auto* heading = new QLabel(QStringLiteral("Kullanıcı Yönetimi"), this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);

    // Always enabled: the callables' write check refuses a user without write access.
    auto* actions = new QHBoxLayout;
    actions->addWidget(normal_button(
        QStringLiteral("Aktif / Pasif"), [this] { toggle_user_active(); }, this));
    actions->addWidget(normal_button(
        QStringLiteral("Parola Sıfırla"), [this] { reset_user_password(); }, this));
    actions->addStretch();
    actions->addWidget(primary_button(
        QStringLiteral("+ Yeni Kullanıcı"), [this] { new_user(); }, this));
    layout->addLayout(actions);

    users_ = new RecordList<UserSummary>(user_columns(), 1, this);
    users_->table()->setMaximumHeight(240);
    layout->addWidget(users_->table());
    // The user table is capped at 240 pixels, so this stretch takes the height left over and keeps
    // the content at the top.
    layout->addStretch();

    reader_ = new BackgroundRead(this, Failure::operation(kSettingsTitle));
    // Runs once control returns to the event loop, so the constructor does not wait for the
    // server. If the page is destroyed before that, the call is dropped.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void CentralSettingsPage::refresh()
{
    // What was read before a failure is shown, then the failure.
    reader_->run(settings_read(callables_), [this](auto read) {
        // settings_read stops at its first failure. If list_roles throws, settings is set while
        // roles and users are empty, and the page keeps its earlier roles and user list.
        if (read.settings) {
            // The form is filled before the move below, which leaves read.settings with a
            // moved-from value.
            company_.fill(*read.settings);
            stored_ = std::move(*read.settings);
        }
        if (read.roles) {
            roles_ = std::move(*read.roles);
        }
        if (read.users) {
            users_->fill(std::move(*read.users));
        }
        // Also reached when everything was read; failed is then a null exception_ptr.
        report_failure(this, Failure::operation(kSettingsTitle), read.failed);
    });
}

// The form as typed; the logo and the storage path, which this page does not show, as the
// server held them at the last read, so that a save keeps them.
UpdateCompanySettingsCommand CentralSettingsPage::command() const
{
    // Before the first successful read there is nothing to carry over: the command then has no
    // logo path and "storage/documents" as the storage path.
    return { .legal_name = company_.legal_name->text(),
        .trade_name = company_.trade_name->text(),
        .tax_office = company_.tax_office->text(),
        .tax_number = company_.tax_number->text(),
        .mersis_number = company_.mersis_number->text(),
        .phone = company_.phone->text(),
        .email = company_.email->text(),
        .address = company_.address->toPlainText(),
        .logo_path = stored_ ? stored_->logo_path : std::nullopt,
        .default_currency = company_.currency_code(),
        .theme = company_.theme_code(),
        .document_storage_path
        = stored_ ? stored_->document_storage_path : QStringLiteral("storage/documents") };
}

void CentralSettingsPage::save_settings()
{
    guarded(this, Failure::operation(kSettingsTitle), [this] {
        // The update comes first, so if it throws, the theme and stored_ stay as they were. The
        // theme applied is the one in the returned settings, not the form's, and it is read before
        // saved is moved away.
        CompanySettings saved = callables_.update_settings(command());
        callables_.apply_theme(saved.theme);
        stored_ = std::move(saved);
        dialogs().information(this, kSettingsTitle, QStringLiteral("Ayarlar sunucuya kaydedildi."));
    });
}

void CentralSettingsPage::new_user()
{
    // Offers the roles of the last successful read; before one, the list is empty.
    UserDialog dialog(roles_, this);
    // The create call is handed over as the form's submit step, and the list is read again only
    // when submit_form reports success.
    if (submit_form(dialog, this, Failure::operation(kUserTitle),
            [this](const UserFormData& form) { callables_.create_user(form); })) {
        refresh();
    }
}

void CentralSettingsPage::toggle_user_active()
{
    const UserSummary* user = users_->selected();
    if (user == nullptr) {
        return;
    }
    // Both values are copied out, so nothing below depends on the pointer from selected() while
    // the list may be refilled.
    const QUuid id = user->id;
    const bool active = user->is_active;
    // Sends the opposite of the flag last read: an active user, true, is sent as false. The listed
    // record is not edited here; the refresh brings the new state.
    if (guarded(this, Failure::operation(kUserTitle),
            [&] { callables_.set_user_active(id, !active); })) {
        refresh();
    }
}

void CentralSettingsPage::reset_user_password()
{
    const UserSummary* user = users_->selected();
    if (user == nullptr) {
        return;
    }
    // Taken before the prompt opens, so the reset applies to the user selected when the button was
    // pressed, even if the selection or list changes meanwhile.
    const QUuid id = user->id;
    const std::optional<QString> password = dialogs().get_hidden_text(
        this, QStringLiteral("Parola Sıfırla"), QStringLiteral("Yeni parola:"));
    // A missing value and an empty text both end here without a message, so reset_password is not
    // called with an empty password.
    if (!password || password->isEmpty()) {
        return;
    }
    // The confirmation sits inside the guard after the call, so it appears only when the reset did
    // not throw.
    guarded(this, Failure::operation(kUserTitle), [&] {
        callables_.reset_password(id, *password);
        dialogs().information(this, kUserTitle, QStringLiteral("Parola güncellendi."));
    });
}

} // namespace erp::presentation
