#pragma once

#include <QHeaderView>
#include <vector>

class QTableWidget;

namespace erp::presentation {

// Many cells written into a table at once. While it lives the table neither repaints nor
// sorts, and no column is sized to its contents: such a column measures its rows again after
// every cell written, which made a fill grow with the square of its rows. At its end the
// columns take their modes back (measured once, on the next layout) and the table repaints.
//
//   {
//       const TableBatch batch(table);
//       table->setRowCount(rows);
//       ... setItem ...
//   }
class TableBatch {
public:
    explicit TableBatch(QTableWidget* table);
    ~TableBatch();
    TableBatch(const TableBatch&) = delete;
    TableBatch& operator=(const TableBatch&) = delete;

private:
    QTableWidget* table_;
    bool updates_;
    bool sorting_;
    std::vector<QHeaderView::ResizeMode> modes_;
};

} // namespace erp::presentation
