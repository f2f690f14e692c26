/*
 * Builds the form for a new cash account and turns its fields into a CashAccountFormData. It gives
 * form_dialog no check of its own, and data() returns the code and the name as typed, possibly
 * empty, so judging them is left to the caller.
 */
#include "presentation/qt/cash/cash_account_dialog.h"

#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>

namespace erp::presentation {

const CodeLabels CashAccountDialog::CURRENCIES = currency_labels({ "TRY", "USD", "EUR", "XAU" });

CashAccountDialog::CashAccountDialog(QWidget* parent)
    : QDialog(parent)
{
    const FormDialog frame = form_dialog(*this, QStringLiteral("Yeni Kasa"),
        QStringLiteral("Yeni Kasa Kartı"), QString(), QStringLiteral("Kaydet"), 520);
    code_ = new QLineEdit(this);
    code_->setPlaceholderText(QStringLiteral("Örn. KASA-TL-01"));
    name_ = new QLineEdit(this);
    name_->setPlaceholderText(QStringLiteral("Örn. Merkez TL Kasası"));
    currency_ = new QComboBox(this);
    // data() takes the currency from the item data and not from the visible text, so fill_combo
    // has to store the code there.
    CURRENCIES.fill_combo(currency_);
    // The range starts at 0, so a negative opening balance cannot be entered.
    opening_balance_ = money_spin_box(0, 999999999999.99, 0, this);
    active_ = new QCheckBox(QStringLiteral("Kasa aktif"), this);
    // A new account is active unless the user clears the box.
    active_->setChecked(true);

    frame.form->addRow(QStringLiteral("Kasa Kodu *"), code_);
    frame.form->addRow(QStringLiteral("Kasa Adı *"), name_);
    frame.form->addRow(QStringLiteral("Para Birimi *"), currency_);
    frame.form->addRow(QStringLiteral("Devir Bakiyesi"), opening_balance_);
    frame.form->addRow(QStringLiteral("Durum"), active_);
}

CashAccountFormData CashAccountDialog::data() const
{
    return { .code = code_->text(),
        .name = name_->text(),
        .currency = currency_->currentData().toString(),
        .opening_balance = spin_decimal(*opening_balance_),
        .is_active = active_->isChecked() };
}

} // namespace erp::presentation
