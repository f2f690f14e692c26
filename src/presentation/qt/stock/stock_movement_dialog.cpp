/*
 * Builds the entry form for one stock movement and turns its widgets back into plain form data.
 * The constructor lays out date and warehouse first, then lets add_entry_fields append the
 * quantity, cost, document and description rows. data() reads the widgets afresh on each call, so
 * it reflects what they hold at that moment. The helpers are free functions that keep no state, so
 * another entry dialog can reuse them with its own layout.
 */
#include "presentation/qt/stock/stock_movement_dialog.h"

#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/quantity_text.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace erp::presentation {

using application::inventory::ProductSummary;
using application::inventory::WarehouseSummary;

namespace {

constexpr double kMaxPrice = 999'999'999'999.99;
constexpr double kMaxQuantity = 999'999'999'999.9999;
constexpr int kDocumentLimit = 80; // stock_movements.document_no

} // namespace

StockEntryFields add_entry_fields(const ProductSummary& product,
    const QString& document_placeholder, QFormLayout* form, QWidget* parent)
{
    StockEntryFields fields;
    // The names bind by position to the members of StockEntryFields, not by name. Quantity and
    // unit_cost have the same type, so swapping them in the struct would still compile and
    // exchange the two boxes.
    auto& [quantity, unit_cost, document_no, description] = fields;
    // The lower bound equals the smallest step of four decimals, so a zero quantity cannot be
    // entered.
    quantity = quantity_spin_box(0.0001, kMaxQuantity, 0.0001, parent);
    unit_cost = money_spin_box(0, kMaxPrice, product.purchase_price.to_double(), parent);
    document_no = new QLineEdit(parent);
    document_no->setMaxLength(kDocumentLimit);
    document_no->setPlaceholderText(document_placeholder);
    description = description_edit(100, parent);
    // Without this, Tab would insert a tab character into the description instead of moving on.
    description->setTabChangesFocus(true);
    form->addRow(QStringLiteral("Miktar (%1) *").arg(product.unit_code), quantity);
    form->addRow(QStringLiteral("Birim Maliyet"), unit_cost);
    form->addRow(QStringLiteral("Belge No"), document_no);
    form->addRow(QStringLiteral("Açıklama"), description);
    return fields;
}

StockEntryValues entry_values(const StockEntryFields& fields)
{
    return { .quantity = spin_decimal(*fields.quantity),
        .unit_cost = spin_decimal(*fields.unit_cost),
        .document_no = optional_text(fields.document_no->text()),
        .description = optional_text(fields.description->toPlainText()) };
}

QComboBox* warehouse_choice(const std::vector<WarehouseSummary>& warehouses, QWidget* parent)
{
    auto* choice = new QComboBox(parent);
    for (const WarehouseSummary& warehouse : warehouses) {
        // The id travels as item data, which data() reads back; an empty choice would yield a null
        // id.
        choice->addItem(warehouse.code + QStringLiteral(" · ") + warehouse.name, warehouse.id);
    }
    return choice;
}

StockMovementDialog::StockMovementDialog(const QString& movement_type,
    const ProductSummary& product, const std::vector<WarehouseSummary>& warehouses,
    QWidget* parent)
    : QDialog(parent)
    , movement_type_(movement_type)
{
    // Whatever is not kInflow gets the outflow title, while data() hands back the type unchanged.
    const QString title = movement_type == QLatin1String(application::inventory::kInflow)
        ? QStringLiteral("Stok Girişi")
        : QStringLiteral("Stok Çıkışı");
    const FormDialog frame = form_dialog(*this, title, title,
        product.code + QStringLiteral(" · ") + product.name, QStringLiteral("Kaydet"), 580);
    date_ = now_date_time_edit(this);
    warehouse_ = warehouse_choice(warehouses, this);
    frame.form->addRow(QStringLiteral("Tarih / Saat *"), date_);
    frame.form->addRow(QStringLiteral("Depo *"), warehouse_);
    fields_ = add_entry_fields(
        product, QStringLiteral("İrsaliye / fiş / belge numarası"), frame.form, this);
    date_->setFocus();
}

StockMovementFormData StockMovementDialog::data() const
{
    StockEntryValues values = entry_values(fields_);
    return { .movement_type = movement_type_,
        .warehouse_id = warehouse_->currentData().toUuid(),
        .movement_date = wall_clock_time(*date_),
        .quantity = values.quantity,
        .unit_cost = values.unit_cost,
        .document_no = std::move(values.document_no),
        .description = std::move(values.description) };
}

} // namespace erp::presentation
