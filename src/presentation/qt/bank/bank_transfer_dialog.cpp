/*
 * Builds the form for a transfer out of one given account and turns its fields into a
 * BankTransferFormData. The source is used only for the heading and the limits and is not part of
 * the result, so the caller has to remember which account it opened the dialog for. The targets
 * are offered exactly as passed in, in their order, so choosing the accounts that qualify is the
 * caller's part too.
 */
#include "presentation/qt/bank/bank_transfer_dialog.h"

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

BankTransferDialog::BankTransferDialog(const application::bank::BankAccountSummary& source,
    const std::vector<application::bank::BankAccountSummary>& targets, QWidget* parent)
    : QDialog(parent)
{
    const QString title = QStringLiteral("Banka Hesapları Arası Transfer");
    const FormDialog frame = form_dialog(*this, title, title,
        QStringLiteral("Kaynak: %1 · Bakiye: %2")
            .arg(source.display_name(),
                money_text(source.balance, source.currency, MoneyStyle::Plain)),
        QStringLiteral("Transferi Kaydet"), 650);
    target_ = new QComboBox(this);
    // The text is for the user; the id stored with each item is what data() hands out.
    for (const auto& target : targets) {
        target_->addItem(
            QStringLiteral("%1 · %2")
                .arg(target.display_name(),
                    money_text(target.balance, target.currency, MoneyStyle::Plain)),
            QVariant::fromValue(target.id));
    }
    date_ = now_date_time_edit(this);
    // Up to the source's balance: a source at 0.00 collapses the amount to 0.00.
    const double top = std::max(0.0, source.balance.to_double());
    // The low end may not lie above the high end, hence the min(). A balance of 250.00 gives the
    // range 0.01 to 250.00, while 0.00 or -50.00 gives 0.00 to 0.00.
    amount_ = money_spin_box(std::min(0.01, top), top, 0.01, this);
    // The limit applies to the fee alone: with a balance of 100.00 the form accepts an amount of
    // 100.00 together with a fee of 5.00.
    fee_ = money_spin_box(0, top, 0, this);
    reference_no_ = new QLineEdit(this);
    reference_no_->setPlaceholderText(QStringLiteral("Dekont / EFT / havale referans numarası"));
    // A stored bank row holds 80 characters; longer cannot be typed.
    reference_no_->setMaxLength(80);
    description_ = description_edit(110, this);

    frame.form->addRow(QStringLiteral("Hedef Hesap *"), target_);
    frame.form->addRow(QStringLiteral("Tarih / Saat *"), date_);
    frame.form->addRow(QStringLiteral("Tutar *"), amount_);
    frame.form->addRow(QStringLiteral("Banka Masrafı"), fee_);
    frame.form->addRow(QStringLiteral("Referans No"), reference_no_);
    frame.form->addRow(QStringLiteral("Açıklama"), description_);
}

BankTransferFormData BankTransferDialog::data() const
{
    // With no targets the combo box has no current item, and the target id is then a null QUuid.
    return { .target_bank_account_id = target_->currentData().toUuid(),
        .transaction_date = wall_clock_time(*date_),
        .amount = spin_decimal(*amount_),
        .fee_amount = spin_decimal(*fee_),
        .reference_no = optional_text(reference_no_->text()),
        .description = optional_text(description_->toPlainText()) };
}

} // namespace erp::presentation
