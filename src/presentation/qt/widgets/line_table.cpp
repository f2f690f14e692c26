#include "presentation/qt/widgets/line_table.h"

#include "presentation/qt/widgets/button_column.h"
#include "presentation/qt/widgets/record_view.h"

#include <QTableView>

namespace erp::presentation {

LineTableFrame::LineTableFrame(RecordModelBase* model, const std::vector<int>& stretch_columns,
    const QStringList& row_buttons, QWidget* parent)
    : QObject(nullptr)
    , table_(record_view(model, stretch_columns, parent))
{
    setParent(table_);
    const int first = model->columnCount() - static_cast<int>(row_buttons.size());
    for (int index = 0; index < row_buttons.size(); ++index) {
        // A line's buttons remove or change it: never the dialog's default, never pressed by
        // Enter in one of the dialog's fields.
        new ButtonColumn(table_, first + index, row_buttons[index], false, [this, index](int row) {
            if (clicked_) {
                clicked_(index, static_cast<std::size_t>(row));
            }
        });
    }
}

} // namespace erp::presentation
