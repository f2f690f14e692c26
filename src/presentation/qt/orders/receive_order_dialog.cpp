/*
 * Asks where, when and under which document number the goods of an order move, and gives the
 * answers out as a command. The caller's title is the only thing that differs between uses.
 * complete() is given to the form frame as its check, and data() reads the fields. The dialog does
 * not know which order it is for, so the caller has to add the id.
 */
#include "presentation/qt/orders/receive_order_dialog.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/date_fields.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace erp::presentation {

using application::backoffice::ReceiveOrderCommand;
using application::common::LookupOption;

namespace {

constexpr int kDocumentNoLimit = 80; // the stock movement's column

} // namespace

// The first warehouse is preselected. With an empty list nothing can be selected, and complete()
// then refuses every attempt.
ReceiveOrderDialog::ReceiveOrderDialog(
    const std::vector<LookupOption>& warehouses, const QString& title, QWidget* parent)
    : QDialog(parent)
{
    const FormDialog frame = form_dialog(
        *this, title, {}, {}, QStringLiteral("Kaydet"), 420, [this] { return complete(); });
    resize(520, 300);

    warehouse_ = new QComboBox(this);
    for (const LookupOption& warehouse : warehouses) {
        warehouse_->addItem(warehouse.display_name(), warehouse.id);
    }
    document_no_ = new QLineEdit(this);
    document_no_->setPlaceholderText(QStringLiteral("İrsaliye / işlem numarası"));
    document_no_->setMaxLength(kDocumentNoLimit);
    date_ = calendar_date_edit(screen_now().date(), this);
    notes_ = description_edit(80, this);

    frame.form->addRow(QStringLiteral("Depo:"), warehouse_);
    frame.form->addRow(QStringLiteral("Belge No:"), document_no_);
    frame.form->addRow(QStringLiteral("Tarih:"), date_);
    frame.form->addRow(QStringLiteral("Açıklama:"), notes_);
    warehouse_->setFocus();
}

// One message covers both fields. If both are missing, the focus goes to the warehouse. The cast
// there gives the two branches a common pointer type.
bool ReceiveOrderDialog::complete()
{
    if (warehouse_->currentIndex() < 0 || document_no_->text().trimmed().isEmpty()) {
        dialogs().warning(
            this, QStringLiteral("Sipariş"), QStringLiteral("Depo ve belge numarası zorunludur."));
        (warehouse_->currentIndex() < 0 ? static_cast<QWidget*>(warehouse_) : document_no_)
            ->setFocus();
        return false;
    }
    return true;
}

ReceiveOrderCommand ReceiveOrderDialog::data() const
{
    // The field holds only a day, so a time is supplied: 5 March becomes 5 March 12:00 local time.
    // At UTC+3 that is 09:00 UTC on the same day, while midnight would fall on 4 March.
    return ReceiveOrderCommand {
        .order_id = {},
        .warehouse_id = warehouse_->currentData().toUuid(),
        .document_no = document_no_->text(),
        .operation_date = QDateTime(date_->date(), QTime(12, 0), Qt::LocalTime),
        .notes = notes_->toPlainText(),
    };
}

} // namespace erp::presentation
