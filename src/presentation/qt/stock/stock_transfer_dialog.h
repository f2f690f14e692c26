#pragma once

#include "application/inventory/inventory_records.h"
#include "presentation/qt/stock/stock_forms.h"
#include "presentation/qt/stock/stock_movement_dialog.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QDateTimeEdit;

namespace erp::presentation {

// "Depolar Arası Transfer" of one card between two active warehouses. Both lists offer every
// warehouse given; the stock area refuses the same one twice and a quantity above the source's
// balance.
class StockTransferDialog : public QDialog {
    Q_OBJECT

public:
    StockTransferDialog(const application::inventory::ProductSummary& product,
        const std::vector<application::inventory::WarehouseSummary>& warehouses,
        QWidget* parent = nullptr);

    StockTransferFormData data() const;

private:
    QDateTimeEdit* date_ = nullptr;
    QComboBox* source_ = nullptr;
    QComboBox* target_ = nullptr;
    StockEntryFields fields_;
};

} // namespace erp::presentation
