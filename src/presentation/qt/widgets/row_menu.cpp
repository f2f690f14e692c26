/*
 * Turns a right click on a table into a menu built afresh for the clicked row and run until it
 * closes.
 */
#include "presentation/qt/widgets/row_menu.h"

#include <QMenu>
#include <QTableView>

namespace erp::presentation {

void attach_row_menu(QTableView* table, std::function<void(QMenu&)> build)
{
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, table,
        [table, build = std::move(build)](const QPoint& at) {
            const int row = table->rowAt(at.y());
            if (row < 0) {
                return;
            }
            // Selected before build runs, so a build that reads the table's selection finds the
            // clicked row.
            table->selectRow(row);
            QMenu menu(table);
            build(menu);
            if (!menu.isEmpty()) {
                menu.exec(table->viewport()->mapToGlobal(at));
            }
        });
}

} // namespace erp::presentation
