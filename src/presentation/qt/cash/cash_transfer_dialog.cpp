/*
 * Collects a transfer out of a given source box into one of the targets the caller offers. The
 * constructor turns the targets into combo entries that carry their ids, and data() reads the
 * chosen id back from there. The source's id is not in the form, so the caller must supply it with
 * the result.
 */
#include "presentation/qt/cash/cash_transfer_dialog.h"

#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/money_text.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

namespace erp::presentation {

CashTransferDialog::CashTransferDialog(const application::cash::CashAccountSummary& source,
    const std::vector<application::cash::CashAccountSummary>& targets, QWidget* parent)
    : QDialog(parent)
{
    const QString title = QStringLiteral("Kasalar Arası Virman");
    // The multi-argument arg() fills all places in one pass, so a box name that contains "%3" is
    // not replaced in turn.
    const FormDialog frame = form_dialog(*this, title, title,
        QStringLiteral("Kaynak: %1 · %2 · Bakiye: %3")
            .arg(source.code, source.name,
                money_text(source.balance, source.currency, MoneyStyle::Plain)),
        QStringLiteral("Virmanı Kaydet"), 580);
    target_ = new QComboBox(this);
    for (const auto& target : targets) {
        // The id travels as the entry's data; the text is for display only, so two boxes with the
        // same name remain distinct.
        target_->addItem(
            QStringLiteral("%1 · %2 · %3")
                .arg(target.code, target.name,
                    money_text(target.balance, target.currency, MoneyStyle::Plain)),
            QVariant::fromValue(target.id));
    }
    date_ = now_date_time_edit(this);
    // Up to the source's balance: a source at 0.00 collapses the range to 0.00.
    const double top = std::max(0.0, source.balance.to_double());
    // The minimum gives way when the balance is below one cent, as it must not lie above the
    // maximum. A balance of 250.00 gives 0.01 to 250.00; one of -20.00 gives top 0.0 and so 0.00
    // to 0.00.
    amount_ = money_spin_box(std::min(0.01, top), top, 0.01, this);
    document_no_ = new QLineEdit(this);
    // A stored cash row holds 50 characters; longer cannot be typed.
    document_no_->setMaxLength(50);
    description_ = description_edit(100, this);

    frame.form->addRow(QStringLiteral("Hedef Kasa *"), target_);
    frame.form->addRow(QStringLiteral("Tarih / Saat *"), date_);
    frame.form->addRow(QStringLiteral("Tutar *"), amount_);
    frame.form->addRow(QStringLiteral("Belge No"), document_no_);
    frame.form->addRow(QStringLiteral("Açıklama"), description_);
}

CashTransferFormData CashTransferDialog::data() const
{
    // With no entry in the combo box, currentData() is invalid and the id comes out null, so
    // callers should open the dialog with at least one target.
    return { .target_cash_account_id = target_->currentData().toUuid(),
        .transaction_date = wall_clock_time(*date_),
        .amount = spin_decimal(*amount_),
        .document_no = optional_text(document_no_->text()),
        .description = optional_text(description_->toPlainText()) };
}

} // namespace erp::presentation
