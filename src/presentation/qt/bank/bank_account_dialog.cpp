/*
 * Builds the form for a new bank account and turns its widgets into a BankAccountFormData. The
 * constructor creates the fields, sets their starting values and places them in rows; data() reads
 * their current content and changes nothing. Saving is left to the caller, which passes the form
 * on.
 */
#include "presentation/qt/bank/bank_account_dialog.h"

#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>

namespace erp::presentation {

const CodeLabels BankAccountDialog::CURRENCIES = currency_labels({ "TRY", "USD", "EUR", "GBP" });

BankAccountDialog::BankAccountDialog(QWidget* parent)
    : QDialog(parent)
{
    const QString title = QStringLiteral("Yeni Banka Hesabı");
    const FormDialog frame
        = form_dialog(*this, title, title, QString(), QStringLiteral("Kaydet"), 600);
    // The fields are created in the order of their rows, because Qt's default Tab order follows
    // creation.
    bank_name_ = new QLineEdit(this);
    bank_name_->setPlaceholderText(QStringLiteral("Örn. Türkiye İş Bankası"));
    branch_ = new QLineEdit(this);
    branch_->setPlaceholderText(QStringLiteral("Örn. Merkez Şube"));
    account_number_ = new QLineEdit(this);
    account_number_->setPlaceholderText(QStringLiteral("Banka hesap numarası"));
    iban_ = new QLineEdit(this);
    iban_->setPlaceholderText(QStringLiteral("TR00 0000 0000 0000 0000 0000 00"));
    // Leaves room for blanks between groups: 34 characters in groups of four need 8 blanks, 42 in
    // all.
    iban_->setMaxLength(42);
    currency_ = new QComboBox(this);
    CURRENCIES.fill_combo(currency_);
    opening_balance_ = money_spin_box(0, 999999999999.99, 0, this);
    active_ = new QCheckBox(QStringLiteral("Banka hesabı aktif"), this);
    active_->setChecked(true);

    frame.form->addRow(QStringLiteral("Banka Adı *"), bank_name_);
    frame.form->addRow(QStringLiteral("Şube"), branch_);
    frame.form->addRow(QStringLiteral("Hesap No"), account_number_);
    frame.form->addRow(QStringLiteral("IBAN *"), iban_);
    frame.form->addRow(QStringLiteral("Para Birimi *"), currency_);
    frame.form->addRow(QStringLiteral("Devir Bakiyesi"), opening_balance_);
    frame.form->addRow(QStringLiteral("Durum"), active_);
}

BankAccountFormData BankAccountDialog::data() const
{
    // Required texts go out as typed, while the optional ones pass through optional_text(). The
    // currency comes from the item's data, not from the label on screen. The initializers must
    // keep the order of the struct's members, or this does not compile.
    return { .bank_name = bank_name_->text(),
        .bank_branch = optional_text(branch_->text()),
        .account_number = optional_text(account_number_->text()),
        .iban = iban_->text(),
        .currency = currency_->currentData().toString(),
        .opening_balance = spin_decimal(*opening_balance_),
        .is_active = active_->isChecked() };
}

} // namespace erp::presentation
