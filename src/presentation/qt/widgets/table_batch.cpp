/*
 * Keeps a table cheap to fill for the length of a scope: the constructor saves the table's
 * settings before changing them, and the destructor puts them back.
 */
#include "presentation/qt/widgets/table_batch.h"

#include <QTableWidget>
#include <algorithm>

namespace erp::presentation {

TableBatch::TableBatch(QTableWidget* table)
    : table_(table)
    , updates_(table->updatesEnabled())
    , sorting_(table->isSortingEnabled())
{
    table_->setUpdatesEnabled(false);
    // With sorting on, setting an item in the sorted column can move its row, and the cells
    // written next would land in another one.
    table_->setSortingEnabled(false);
    QHeaderView* header = table_->horizontalHeader();
    modes_.reserve(static_cast<std::size_t>(header->count()));
    for (int column = 0; column < header->count(); ++column) {
        modes_.push_back(header->sectionResizeMode(column));
        if (modes_.back() == QHeaderView::ResizeToContents) {
            header->setSectionResizeMode(column, QHeaderView::Interactive);
        }
    }
}

TableBatch::~TableBatch()
{
    QHeaderView* header = table_->horizontalHeader();
    // The column count may change during the fill: with 5 modes saved and 3 columns left, only 3
    // are visited.
    const int columns = std::min(header->count(), static_cast<int>(modes_.size()));
    for (int column = 0; column < columns; ++column) {
        if (modes_[static_cast<std::size_t>(column)] == QHeaderView::ResizeToContents) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
    table_->setSortingEnabled(sorting_);
    table_->setUpdatesEnabled(updates_);
}

} // namespace erp::presentation
