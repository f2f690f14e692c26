/*
 * Collects a single inflow or outflow for a cash box that the caller has already chosen. The type
 * passed to the constructor sets the title and comes back unchanged from data(), which reads the
 * widgets at the moment it is called. The box's id is not part of the form; the caller adds it.
 */
#include "presentation/qt/cash/cash_transaction_dialog.h"

#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace erp::presentation {

const CodeLabels CashTransactionDialog::LABELS {
    { QStringLiteral("inflow"), QStringLiteral("Kasa Girişi") },
    { QStringLiteral("outflow"), QStringLiteral("Kasa Çıkışı") },
};

CashTransactionDialog::CashTransactionDialog(const QString& transaction_type,
    const QString& account_name, const QString& currency, QWidget* parent)
    : QDialog(parent)
    , transaction_type_(transaction_type)
{
    // The same label serves as window title and heading.
    const QString title = LABELS.label_of(transaction_type);
    const FormDialog frame = form_dialog(*this, title, title,
        QStringLiteral("Kasa: %1 · %2").arg(account_name, currency), QStringLiteral("Kaydet"), 560);
    date_ = now_date_time_edit(this);
    // The lowest amount is 0.01, so zero or a negative sum cannot be entered; the direction comes
    // from the type, not from a sign.
    amount_ = money_spin_box(0.01, 999999999999.99, 0.01, this);
    document_no_ = new QLineEdit(this);
    document_no_->setPlaceholderText(QStringLiteral("Fiş / belge numarası"));
    description_ = description_edit(100, this);

    frame.form->addRow(QStringLiteral("Tarih / Saat *"), date_);
    frame.form->addRow(QStringLiteral("Tutar *"), amount_);
    frame.form->addRow(QStringLiteral("Belge No"), document_no_);
    frame.form->addRow(QStringLiteral("Açıklama"), description_);
}

CashTransactionFormData CashTransactionDialog::data() const
{
    // The type comes from the stored member because no widget holds it. Blank document numbers and
    // descriptions become no value rather than empty strings.
    return { .transaction_type = transaction_type_,
        .transaction_date = wall_clock_time(*date_),
        .amount = spin_decimal(*amount_),
        .document_no = optional_text(document_no_->text()),
        .description = optional_text(description_->toPlainText()) };
}

} // namespace erp::presentation
