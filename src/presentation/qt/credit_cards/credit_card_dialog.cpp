/*
 * Builds the form for a new credit card and turns its widgets into a CreditCardFormData. The
 * constructor creates the fields with their starting values and ranges, and data() reads them at
 * the moment it is called, so the caller has to ask while the dialog object still exists.
 */
#include "presentation/qt/credit_cards/credit_card_dialog.h"

#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>

namespace erp::presentation {

const QStringList CreditCardDialog::CURRENCIES { QStringLiteral("TRY"), QStringLiteral("USD"),
    QStringLiteral("EUR"), QStringLiteral("GBP") };

CreditCardDialog::CreditCardDialog(QWidget* parent)
    : QDialog(parent)
{
    const QString title = QStringLiteral("Yeni Kredi Kartı");
    const FormDialog frame = form_dialog(*this, title, title,
        QStringLiteral(
            "Karttan yapılan giderler kart borcuna eklenir; banka hesabı bakiyesi değişmez."),
        QStringLiteral("Kartı Ekle"), 560);
    bank_name_ = new QLineEdit(this);
    bank_name_->setPlaceholderText(QStringLiteral("Örn. İş Bankası"));
    card_name_ = new QLineEdit(this);
    card_name_->setPlaceholderText(QStringLiteral("Örn. Maximum Ticari"));
    last_four_ = new QLineEdit(this);
    last_four_->setPlaceholderText(QStringLiteral("Kartın son 4 hanesi"));
    // Sets an upper bound only: fewer characters, or letters, also reach data() as typed.
    last_four_->setMaxLength(4);
    card_holder_ = new QLineEdit(this);
    card_holder_->setPlaceholderText(QStringLiteral("Kart sahibinin adı"));
    currency_ = new QComboBox(this);
    currency_->addItems(CURRENCIES);
    // The smallest limit is 0.01, so a card without a limit cannot be entered, whereas the opening
    // debt below may be zero.
    credit_limit_ = money_spin_box(0.01, 999999999999.99, 0.01, this);
    opening_debt_ = money_spin_box(0, 999999999999.99, 0, this);
    active_ = new QCheckBox(QStringLiteral("Kredi kartı aktif"), this);
    active_->setChecked(true);

    frame.form->addRow(QStringLiteral("Banka Adı *"), bank_name_);
    frame.form->addRow(QStringLiteral("Kart Adı *"), card_name_);
    frame.form->addRow(QStringLiteral("Kart Son 4 Hanesi *"), last_four_);
    frame.form->addRow(QStringLiteral("Kart Sahibi"), card_holder_);
    frame.form->addRow(QStringLiteral("Para Birimi *"), currency_);
    frame.form->addRow(QStringLiteral("Kart Limiti *"), credit_limit_);
    frame.form->addRow(QStringLiteral("Devir Kart Borcu"), opening_debt_);
    frame.form->addRow(QStringLiteral("Durum"), active_);
}

CreditCardFormData CreditCardDialog::data() const
{
    // The initializers must keep the order in which CreditCardFormData declares its fields, as C++
    // requires. The holder is the one text passed through optional_text(), so a blank holder
    // becomes no value, while blank bank and card names stay empty strings.
    return { .bank_name = bank_name_->text(),
        .card_name = card_name_->text(),
        .last_four = last_four_->text(),
        .card_holder = optional_text(card_holder_->text()),
        .currency = currency_->currentText(),
        .credit_limit = spin_decimal(*credit_limit_),
        .opening_debt = spin_decimal(*opening_debt_),
        .is_active = active_->isChecked() };
}

} // namespace erp::presentation
