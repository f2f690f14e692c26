#include "presentation/qt/widgets/line_table.h"

#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/table_batch.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

namespace erp::presentation {

LineTableFrame::LineTableFrame(const QStringList& headers, const std::vector<int>& stretch_columns,
    QStringList row_buttons, QWidget* parent)
    : QObject(nullptr)
    , row_buttons_(std::move(row_buttons))
{
    QStringList all = headers;
    all.append(QString());
    table_ = new QTableWidget(0, static_cast<int>(all.size()), parent);
    setParent(table_);
    table_->setObjectName(QStringLiteral("dataTable"));
    table_->setHorizontalHeaderLabels(all);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->setVisible(false);
    // The stretch columns keep the spare width and a long name wraps onto a second line, so
    // the row buttons stay in sight without scrolling and no text is cut.
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int column : stretch_columns) {
        header->setSectionResizeMode(column, QHeaderView::Stretch);
    }
    table_->setWordWrap(true);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void LineTableFrame::fill_rows(
    std::size_t rows, int columns, const std::function<Cell(std::size_t, int)>& cells)
{
    const TableBatch batch(table_);
    table_->clearContents();
    table_->setRowCount(static_cast<int>(rows));
    for (std::size_t line = 0; line < rows; ++line) {
        const int row = static_cast<int>(line);
        for (int column = 0; column < columns; ++column) {
            const Cell cell = cells(line, column);
            table_->setItem(
                row, column, cell.amount ? amount_item(cell.text) : text_item(cell.text));
        }
        auto* holder = new QWidget;
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->setSpacing(4);
        for (int index = 0; index < row_buttons_.size(); ++index) {
            auto* button = new QPushButton(row_buttons_[index], holder);
            button->setObjectName(QStringLiteral("secondary"));
            // Enter in the dialog never presses a row's button (they remove or change a line).
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, index, line] {
                if (clicked_) {
                    clicked_(index, line);
                }
            });
            layout->addWidget(button);
        }
        table_->setCellWidget(row, columns, holder);
    }
}

} // namespace erp::presentation
