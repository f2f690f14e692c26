/*
 * An editable table of lines whose cells are live widgets built from column descriptions. The
 * table is the only store: lines() reads the values back out of the widgets, and nothing is cached
 * beside it. An edit, an added row or a removal ends in recompute, which refreshes the computed
 * cells and the totals and then emits linesChanged. add_line decides which widget a column kind
 * gets and line_at relies on that choice, so a new kind has to be handled in both.
 */
#include "presentation/qt/widgets/line_editor.h"

#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace erp::presentation {

namespace {

double to_double(const core::Decimal& value)
{
    return value.to_double();
}

} // namespace

LineEditor::LineEditor(std::vector<Column> columns, int stretch_column, Totals totals,
    const QString& add_text, const QString& remove_text, QWidget* parent)
    : QWidget(parent)
    , columns_(std::move(columns))
    , totals_text_(std::move(totals))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(normal_button(
        add_text, [this] { add_line(); }, this));
    remove_ = normal_button(
        remove_text, [this] { remove_selected(); }, this);
    remove_->setEnabled(false);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    QStringList headers;
    for (const Column& column : columns_) {
        headers.append(column.header);
    }
    table_ = new QTableWidget(0, static_cast<int>(headers.size()), this);
    table_->setObjectName(QStringLiteral("dataTable"));
    table_->setHorizontalHeaderLabels(headers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Set after the general mode, which would otherwise overwrite it.
    table_->horizontalHeader()->setSectionResizeMode(stretch_column, QHeaderView::Stretch);
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { update_buttons(); });
    layout->addWidget(table_, 1);

    totals_ = new QLabel(this);
    totals_->setTextFormat(Qt::PlainText);
    totals_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals_->setStyleSheet(QStringLiteral("font-weight: 700;"));
    layout->addWidget(totals_);
    // Needs the table and the totals label, so it stands last; it sets the totals text for an
    // empty list.
    recompute();
}

int LineEditor::add_line()
{
    Line start;
    for (const Column& column : columns_) {
        start.push_back(column.start);
    }
    return add_line(start);
}

int LineEditor::add_line(const Line& values)
{
    const int row = table_->rowCount();
    table_->insertRow(row);
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
        const Column& column = columns_[static_cast<std::size_t>(c)];
        // A line shorter than the columns is filled up with their start values; surplus values are
        // ignored.
        const Value value = static_cast<std::size_t>(c) < values.size()
            ? values[static_cast<std::size_t>(c)]
            : column.start;
        switch (column.kind) {
        case Kind::Text: {
            auto* edit = new QLineEdit(value.text);
            if (column.max_length > 0) {
                edit->setMaxLength(column.max_length);
            }
            // As in the other cases, the signal is connected after the value is set: a recompute
            // while the row is half built would make line_at read cells that do not exist yet.
            connect(edit, &QLineEdit::textChanged, this, [this] { recompute(); });
            table_->setCellWidget(row, c, edit);
            break;
        }
        case Kind::Choice: {
            auto* combo = new QComboBox;
            for (const auto& [label, data] : column.choices) {
                combo->addItem(label, data);
            }
            // findData gives -1 for an unknown value, which falls back to the first choice.
            combo->setCurrentIndex(std::max(0, combo->findData(value.text)));
            connect(combo, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
            table_->setCellWidget(row, c, combo);
            break;
        }
        case Kind::Number: {
            auto* box = new QDoubleSpinBox;
            // Decimals and range come before the value, because the box rounds and clamps what it
            // is given: under its default maximum of 99.99, a value of 250 would become 99.99.
            box->setDecimals(column.decimals);
            box->setRange(column.minimum, column.maximum);
            box->setGroupSeparatorShown(true);
            box->setValue(to_double(value.number));
            connect(box, &QDoubleSpinBox::valueChanged, this, [this] { recompute(); });
            table_->setCellWidget(row, c, box);
            break;
        }
        case Kind::Computed:
            // The item must exist, as recompute writes into it without a check.
            table_->setItem(row, c, amount_item(QString()));
            break;
        }
    }
    table_->selectRow(row);
    recompute();
    return row;
}

void LineEditor::remove_selected()
{
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (ranges.isEmpty()) {
        return;
    }
    // With single row selection, the first range is the selected row.
    table_->removeRow(ranges.first().topRow());
    recompute();
    update_buttons();
}

void LineEditor::set_lines(const std::vector<Line>& lines)
{
    {
        // Holds back this editor's linesChanged while add_line recomputes for each line. The inner
        // scope ends before the final recompute, so listeners hear once, with the full list: three
        // lines mean three silent recomputes and one that is heard.
        const QSignalBlocker quiet(this);
        table_->setRowCount(0);
        for (const Line& line : lines) {
            add_line(line);
        }
        // add_line leaves its row selected; a freshly loaded list starts with no selection.
        table_->clearSelection();
    }
    recompute();
    update_buttons();
}

LineEditor::Line LineEditor::line_at(int row) const
{
    Line line;
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
        const Column& column = columns_[static_cast<std::size_t>(c)];
        Value value;
        // The row must exist: for any other this is null, and the casts below use it unchecked.
        QWidget* cell = table_->cellWidget(row, c);
        switch (column.kind) {
        case Kind::Text:
            value.text = static_cast<QLineEdit*>(cell)->text();
            break;
        case Kind::Choice:
            value.text = static_cast<QComboBox*>(cell)->currentData().toString();
            break;
        case Kind::Number:
            value.number = spin_decimal(*static_cast<QDoubleSpinBox*>(cell));
            break;
        case Kind::Computed:
            // Left empty but still pushed, so that a value's index is its column's index.
            break;
        }
        line.push_back(value);
    }
    return line;
}

std::vector<LineEditor::Line> LineEditor::lines() const
{
    std::vector<Line> all;
    all.reserve(static_cast<std::size_t>(table_->rowCount()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        all.push_back(line_at(row));
    }
    return all;
}

int LineEditor::line_count() const
{
    return table_->rowCount();
}

void LineEditor::recompute()
{
    // Read once before anything is written: a computed column sees the typed values, and the other
    // computed columns as empty.
    const std::vector<Line> all = lines();
    for (int row = 0; row < static_cast<int>(all.size()); ++row) {
        for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
            const Column& column = columns_[static_cast<std::size_t>(c)];
            if (column.kind == Kind::Computed && column.computed) {
                table_->item(row, c)->setText(column.computed(all[static_cast<std::size_t>(row)]));
            }
        }
    }
    totals_->setText(totals_text_ ? totals_text_(all) : QString());
    Q_EMIT linesChanged();
}

void LineEditor::update_buttons()
{
    remove_->setEnabled(!table_->selectedRanges().isEmpty());
}

} // namespace erp::presentation
