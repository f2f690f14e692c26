#pragma once

#include "application/inventory/inventory_records.h"
#include "presentation/qt/stock/stock_forms.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace erp::presentation {

// "Yeni Stok Kartı": a new stock card with its code, name, barcode, category, unit, prices, VAT
// rate, minimum and state. It checks nothing: every rule is the stock area's.
class ProductDialog : public QDialog {
    Q_OBJECT

public:
    ProductDialog(const std::vector<application::inventory::ProductCategorySummary>& categories,
        const std::vector<application::inventory::UnitSummary>& units, QWidget* parent = nullptr);

    ProductFormData data() const;

private:
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* barcode_ = nullptr;
    QComboBox* category_ = nullptr;
    QComboBox* unit_ = nullptr;
    QDoubleSpinBox* purchase_price_ = nullptr;
    QDoubleSpinBox* sales_price_ = nullptr;
    QDoubleSpinBox* vat_rate_ = nullptr;
    QDoubleSpinBox* minimum_stock_ = nullptr;
    QCheckBox* active_ = nullptr;
};

} // namespace erp::presentation
