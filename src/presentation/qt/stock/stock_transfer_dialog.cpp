/*
 * Builds the form for moving one card's stock between warehouses and hands the entries back as one
 * record. The constructor lays out the rows and keeps pointers to the inputs; data() reads them at
 * the moment it is called, so it must run while the dialog still exists.
 */
#include "presentation/qt/stock/stock_transfer_dialog.h"

#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>

namespace erp::presentation {

StockTransferDialog::StockTransferDialog(const application::inventory::ProductSummary& product,
    const std::vector<application::inventory::WarehouseSummary>& warehouses, QWidget* parent)
    : QDialog(parent)
{
    const QString title = QStringLiteral("Depolar Arası Transfer");
    const FormDialog frame = form_dialog(*this, title, title,
        product.code + QStringLiteral(" · ") + product.name, QStringLiteral("Kaydet"), 600);
    date_ = now_date_time_edit(this);
    source_ = warehouse_choice(warehouses, this);
    target_ = warehouse_choice(warehouses, this);
    // Both lists open on their first entry, so the target moves to the second and the form starts
    // with two different warehouses. With a single warehouse both stay on it.
    if (target_->count() >= 2) {
        target_->setCurrentIndex(1);
    }
    frame.form->addRow(QStringLiteral("Tarih / Saat *"), date_);
    frame.form->addRow(QStringLiteral("Kaynak Depo *"), source_);
    frame.form->addRow(QStringLiteral("Hedef Depo *"), target_);
    fields_ = add_entry_fields(product, QStringLiteral("Transfer belge numarası"), frame.form, this);
    date_->setFocus();
}

StockTransferFormData StockTransferDialog::data() const
{
    // Not const, so that the two texts below can be moved out of it.
    StockEntryValues values = entry_values(fields_);
    return { .source_warehouse_id = source_->currentData().toUuid(),
        .target_warehouse_id = target_->currentData().toUuid(),
        .movement_date = wall_clock_time(*date_),
        .quantity = values.quantity,
        .unit_cost = values.unit_cost,
        .document_no = std::move(values.document_no),
        .description = std::move(values.description) };
}

} // namespace erp::presentation
