/*
 * Asks for one contact person in a small form and hands the entry back as a value, without saving
 * it. The constructor builds the fields and passes check() to the form's frame; data() reads the
 * same widgets when the caller wants the result.
 */
#include "presentation/qt/parties/party_contact_dialog.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace erp::presentation {

namespace {

// No limit of its own: nothing typed is cut; the party area refuses what is too long, with
// its message, and the dialog comes back as typed.
QLineEdit* line_field(const QString& placeholder)
{
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(placeholder);
    return edit;
}

} // namespace

PartyContactDialog::PartyContactDialog(QWidget* parent)
    : QDialog(parent)
{
    const FormDialog frame = form_dialog(*this, QStringLiteral("İlgili Kişi Ekle"), QString(),
        QString(), QStringLiteral("Kaydet"), 430, [this] { return check(); });
    name_ = line_field(QStringLiteral("Ad soyad"));
    title_ = line_field(QStringLiteral("Görevi / unvanı"));
    phone_ = line_field(QStringLiteral("Telefon"));
    email_ = line_field(QStringLiteral("E-posta"));
    primary_ = new QCheckBox(QStringLiteral("Birincil ilgili kişi"));
    frame.form->addRow(QStringLiteral("Ad Soyad:"), name_);
    frame.form->addRow(QStringLiteral("Görevi:"), title_);
    frame.form->addRow(QStringLiteral("Telefon:"), phone_);
    frame.form->addRow(QStringLiteral("E-posta:"), email_);
    frame.form->addRow(primary_);
    name_->setFocus();
}

// Stops at the first rule that fails, shows its warning and puts the focus on a field where the
// user can mend it; false refuses the entry.
bool PartyContactDialog::check()
{
    const std::optional<QString> name = optional_text(name_->text());
    const std::optional<QString> phone = optional_text(phone_->text());
    const std::optional<QString> email = optional_text(email_->text());
    const QString title = QStringLiteral("İlgili Kişi");
    if (!name) {
        dialogs().warning(this, title, QStringLiteral("Ad soyad zorunludur."));
        name_->setFocus();
        return false;
    }
    // One of the two is enough: a phone without an e-mail passes, and so does the reverse. The
    // focus goes to the phone, the first of the pair.
    if (!phone && !email) {
        dialogs().warning(
            this, title, QStringLiteral("Telefon veya e-posta bilgilerinden en az birini girin."));
        phone_->setFocus();
        return false;
    }
    return true;
}

// Reads the widgets afresh and repeats no check, so the name can be empty unless check() has
// passed.
PartyContactFormData PartyContactDialog::data() const
{
    return { .name = name_->text().trimmed(),
        .title = optional_text(title_->text()),
        .phone = optional_text(phone_->text()),
        .email = optional_text(email_->text()),
        .is_primary = primary_->isChecked() };
}

} // namespace erp::presentation
