/*
 * Builds the entry form for one inflow or outflow of a bank account and turns its fields into a
 * BankTransactionFormData. The constructor keeps the transaction type, because both the fee field
 * and data() depend on it through is_outflow. data() reads the widgets at the moment of the call
 * and saves nothing.
 */
#include "presentation/qt/bank/bank_transaction_dialog.h"

#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace erp::presentation {

namespace {

// A code other than "outflow" is treated like an inflow and so carries no fee.
bool is_outflow(const QString& type)
{
    return type == QLatin1String("outflow");
}

} // namespace

const CodeLabels BankTransactionDialog::LABELS {
    { QStringLiteral("inflow"), QStringLiteral("Banka Para Girişi") },
    { QStringLiteral("outflow"), QStringLiteral("Banka Para Çıkışı") },
};

BankTransactionDialog::BankTransactionDialog(const QString& transaction_type,
    const QString& account_name, const QString& currency, const core::Decimal& balance,
    QWidget* parent)
    : QDialog(parent)
    , transaction_type_(transaction_type)
{
    const QString title = LABELS.label_of(transaction_type);
    // Both values go into one arg() call, so a "%2" inside an account name stays as it is and is
    // not replaced by the balance.
    const FormDialog frame = form_dialog(*this, title, title,
        QStringLiteral("Hesap: %1 · Kullanılabilir bakiye: %2")
            .arg(account_name, money_text(balance, currency, MoneyStyle::Plain)),
        QStringLiteral("Kaydet"), 600);
    date_ = now_date_time_edit(this);
    // The low end of 0.01 keeps a zero amount out. The upper end is a fixed limit and does not
    // follow the balance shown above.
    amount_ = money_spin_box(0.01, 999999999999.99, 0.01, this);
    fee_ = money_spin_box(0, 999999999999.99, 0, this);
    // An inflow still shows the fee row, but locked, so the form looks the same for both types.
    fee_->setEnabled(is_outflow(transaction_type));
    reference_no_ = new QLineEdit(this);
    reference_no_->setPlaceholderText(QStringLiteral("Dekont / işlem / referans numarası"));
    description_ = description_edit(110, this);

    frame.form->addRow(QStringLiteral("Tarih / Saat *"), date_);
    frame.form->addRow(QStringLiteral("Tutar *"), amount_);
    frame.form->addRow(QStringLiteral("Banka Masrafı"), fee_);
    frame.form->addRow(QStringLiteral("Referans No"), reference_no_);
    frame.form->addRow(QStringLiteral("Açıklama"), description_);
}

BankTransactionFormData BankTransactionDialog::data() const
{
    // The fee box is read for an outflow only; an inflow always yields 0.00, whatever the box
    // holds. The members must keep the order of the struct's declaration, as C++ demands of
    // designated initializers.
    return { .transaction_type = transaction_type_,
        .transaction_date = wall_clock_time(*date_),
        .amount = spin_decimal(*amount_),
        .fee_amount
        = is_outflow(transaction_type_) ? spin_decimal(*fee_) : core::Decimal::parse("0.00"),
        .reference_no = optional_text(reference_no_->text()),
        .description = optional_text(description_->toPlainText()) };
}

} // namespace erp::presentation
