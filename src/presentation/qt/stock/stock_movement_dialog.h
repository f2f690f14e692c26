#pragma once

#include "application/inventory/inventory_records.h"
#include "presentation/qt/stock/stock_forms.h"

#include "core/decimal.h"

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// The fields both stock entry dialogs share after their warehouse choices: quantity in the
// card's unit, unit cost (starting at the purchase price), document number and description.
struct StockEntryFields {
    QDoubleSpinBox* quantity = nullptr;
    QDoubleSpinBox* unit_cost = nullptr;
    QLineEdit* document_no = nullptr;
    QPlainTextEdit* description = nullptr;
};
// Adds the four rows to `form`.
StockEntryFields add_entry_fields(const application::inventory::ProductSummary& product,
    const QString& document_placeholder, QFormLayout* form, QWidget* parent);
// The three texts and numbers of the fields as the form records carry them.
struct StockEntryValues {
    core::Decimal quantity;
    core::Decimal unit_cost;
    std::optional<QString> document_no;
    std::optional<QString> description;
};
StockEntryValues entry_values(const StockEntryFields& fields);

// A choice of warehouses, labelled "{code} · {name}", keeping their ids, in the order given.
QComboBox* warehouse_choice(
    const std::vector<application::inventory::WarehouseSummary>& warehouses, QWidget* parent);

// "Stok Girişi" or "Stok Çıkışı" of one card in one active warehouse. It checks nothing
// beyond its fields' ranges: the balance, the states and the document's length are the stock
// area's.
class StockMovementDialog : public QDialog {
    Q_OBJECT

public:
    StockMovementDialog(const QString& movement_type,
        const application::inventory::ProductSummary& product,
        const std::vector<application::inventory::WarehouseSummary>& warehouses,
        QWidget* parent = nullptr);

    StockMovementFormData data() const;

private:
    QString movement_type_;
    QDateTimeEdit* date_ = nullptr;
    QComboBox* warehouse_ = nullptr;
    StockEntryFields fields_;
};

} // namespace erp::presentation
