/*
 * Builds the form for a new user and hands its content back as plain data. Saving passes through
 * check, which warns and keeps the dialog open while a required field is empty. The caller reads
 * data once the dialog is accepted.
 */
#include "presentation/qt/settings/user_dialog.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/form_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace erp::presentation {

using application::backoffice::RoleSummary;

UserDialog::UserDialog(std::vector<RoleSummary> roles, QWidget* parent)
    : QDialog(parent)
    , roles_(std::move(roles))
{
    // check runs only when the user saves, so the fields it reads may be created after this call.
    const FormDialog frame = form_dialog(*this, QStringLiteral("Yeni Kullanıcı"), QString(),
        QString(), QStringLiteral("Kaydet"), 0, [this] { return check(); });
    resize(520, 380);

    username_ = new QLineEdit(this);
    display_name_ = new QLineEdit(this);
    email_ = new QLineEdit(this);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    role_ = new QComboBox(this);
    role_->addItem(QStringLiteral("Rol seçilmedi"));
    // Loops over the member, since the parameter was already moved from.
    for (const RoleSummary& role : roles_) {
        // The id travels as item data; the "Rol seçilmedi" entry above has none, and data tells
        // them apart by that.
        role_->addItem(role.code + QStringLiteral(" · ") + role.name, QVariant::fromValue(role.id));
    }
    frame.form->addRow(QStringLiteral("Kullanıcı Adı:"), username_);
    frame.form->addRow(QStringLiteral("Görünen Ad:"), display_name_);
    frame.form->addRow(QStringLiteral("E-posta:"), email_);
    frame.form->addRow(QStringLiteral("Geçici Parola:"), password_);
    frame.form->addRow(QStringLiteral("Rol:"), role_);
    // The buttons stay at the bottom of a taller window.
    frame.layout->insertStretch(frame.layout->count() - 1, 1);
}

void UserDialog::submit()
{
    if (check()) {
        accept();
    }
}

// Names are trimmed only for this test; data still returns them as typed.
bool UserDialog::check()
{
    // A password of blanks counts as filled: the password rules judge it.
    if (username_->text().trimmed().isEmpty() || display_name_->text().trimmed().isEmpty()
        || password_->text().isEmpty()) {
        dialogs().warning(this, QStringLiteral("Kullanıcı"),
            QStringLiteral("Kullanıcı adı, görünen ad ve parola zorunludur."));
        return false;
    }
    return true;
}

UserFormData UserDialog::data() const
{
    std::optional<QUuid> role_id;
    // Invalid for the first entry, so role_id then stays without a value.
    const QVariant data = role_->currentData();
    if (data.isValid()) {
        role_id = data.toUuid();
    }
    return UserFormData { .username = username_->text(),
        .display_name = display_name_->text(),
        .email = email_->text(),
        .password = password_->text(),
        .role_id = role_id };
}

} // namespace erp::presentation
