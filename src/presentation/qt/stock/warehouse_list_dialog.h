#pragma once

#include "presentation/qt/stock/stock_callables.h"

#include <QDialog>
#include <vector>

namespace erp::presentation {

template <typename Record> class RecordList;

// "Depolar": the warehouses of the page's last refresh with their states; a warehouse is
// closed with all its stock moved to another active one, activated again, or removed once it
// is closed and empty. The window closes after every action that went through (accepted), so
// the page reads everything again; a refusal leaves it open.
class WarehouseListDialog : public QDialog {
    Q_OBJECT

public:
    using WarehouseSummary = application::inventory::WarehouseSummary;

    WarehouseListDialog(std::vector<WarehouseSummary> warehouses, StockPageCallables callables,
        QWidget* parent = nullptr);

private:
    void close_warehouse();
    void activate_warehouse();
    void delete_warehouse();

    StockPageCallables callables_;
    RecordList<WarehouseSummary>* list_ = nullptr;
};

} // namespace erp::presentation
