#include "presentation/qt/widgets/record_list.h"

#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/table_batch.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace erp::presentation {

namespace {

// A cell that sorts by its sort key when it has one, by its text otherwise.
class SortedItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;

    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant mine = data(RecordTable::kSortRole);
        const QVariant theirs = other.data(RecordTable::kSortRole);
        if (mine.isValid() && theirs.isValid()) {
            return QVariant::compare(mine, theirs) == QPartialOrdering::Less;
        }
        return QTableWidgetItem::operator<(other);
    }
};

} // namespace

RecordTable::RecordTable(
    const QStringList& headers, std::optional<int> stretch_column, QWidget* parent)
    : QObject(nullptr)
    , table_(table_widget(headers, stretch_column, parent))
{
    setParent(table_);
    table_->setSortingEnabled(false);
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { selection_changed(); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { opened(); });
}

void RecordTable::set_search(QLineEdit* search)
{
    search_ = search;
    connect(search_, &QLineEdit::textChanged, this, [this] { apply(); });
}

void RecordTable::watch(QComboBox* filter)
{
    connect(filter, &QComboBox::currentIndexChanged, this, [this] { apply(); });
}

void RecordTable::set_sortable(bool sortable)
{
    table_->setSortingEnabled(sortable);
}

QString RecordTable::search_text() const
{
    return search_ ? search_key(search_->text()) : QString();
}

std::optional<QUuid> RecordTable::row_id(int row) const
{
    const QTableWidgetItem* item = table_->item(row, 0);
    if (!item) {
        return std::nullopt;
    }
    const QVariant id = item->data(Qt::UserRole);
    return id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt;
}

std::optional<std::size_t> RecordTable::selected_index() const
{
    if (table_->selectedItems().isEmpty()) {
        return std::nullopt;
    }
    const int row = table_->currentRow();
    const QTableWidgetItem* item = row >= 0 ? table_->item(row, 0) : nullptr;
    if (!item || !item->data(kIndexRole).isValid()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(item->data(kIndexRole).toLongLong());
}

bool RecordTable::select(const QUuid& id)
{
    for (int row = 0; row < table_->rowCount(); ++row) {
        if (!table_->isRowHidden(row) && row_id(row) == id) {
            table_->selectRow(row);
            return true;
        }
    }
    return false;
}

void RecordTable::fill_rows(std::size_t rows, int columns,
    const std::function<Cell(std::size_t, int)>& cells,
    const std::function<QUuid(std::size_t)>& ids)
{
    // One brush per colour for the whole fill: a brush made from a colour allocates, and a
    // coloured list would make two for every cell.
    QHash<QRgb, QBrush> brushes;
    const auto brush = [&brushes](const QColor& colour) -> const QBrush& {
        auto found = brushes.find(colour.rgba());
        if (found == brushes.end()) {
            found = brushes.insert(colour.rgba(), QBrush(colour));
        }
        return *found;
    };
    {
        const TableBatch batch(table_);
        const QSignalBlocker quiet(table_);
        table_->clearContents();
        table_->setRowCount(static_cast<int>(rows));
        // The cells are announced as one change of the whole table once they are all in, not
        // one by one as each is set.
        QAbstractItemModel* model = table_->model();
        {
            const QSignalBlocker cells_quiet(model);
            for (std::size_t index = 0; index < rows; ++index) {
                const int row = static_cast<int>(index);
                for (int column = 0; column < columns; ++column) {
                    Cell cell = cells(index, column);
                    auto* item = new SortedItem(cell.text);
                    if (cell.amount) {
                        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    }
                    if (cell.sort_key.isValid()) {
                        item->setData(kSortRole, cell.sort_key);
                    }
                    if (cell.colours) {
                        item->setBackground(brush(cell.colours->background));
                        item->setForeground(brush(cell.colours->text));
                    }
                    if (column == 0) {
                        item->setData(Qt::UserRole, ids(index));
                        item->setData(kIndexRole, static_cast<qlonglong>(index));
                    }
                    table_->setItem(row, column, item);
                }
            }
        }
        if (rows > 0 && columns > 0) {
            Q_EMIT model->dataChanged(
                model->index(0, 0), model->index(static_cast<int>(rows) - 1, columns - 1));
        }
        table_->clearSelection();
        table_->setCurrentCell(-1, -1);
    }
}

void RecordTable::show_rows(const std::function<bool(std::size_t)>& shown)
{
    for (int row = 0; row < table_->rowCount(); ++row) {
        const QTableWidgetItem* item = table_->item(row, 0);
        const bool keep
            = item && shown(static_cast<std::size_t>(item->data(kIndexRole).toLongLong()));
        table_->setRowHidden(row, !keep);
    }
}

void RecordTable::write_column(int column, const std::function<QString(std::size_t)>& text)
{
    const TableBatch batch(table_);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const QTableWidgetItem* first = table_->item(row, 0);
        QTableWidgetItem* cell = table_->item(row, column);
        if (first && cell) {
            cell->setText(text(static_cast<std::size_t>(first->data(kIndexRole).toLongLong())));
        }
    }
}

bool search_matches(const QString& key, const QStringList& texts)
{
    return matches_search(key, texts);
}

QVariant filter_choice(const QComboBox* combo)
{
    return combo->currentData();
}

void set_footer_text(QLabel* label, const QString& text)
{
    label->setText(text);
}

ListFrame add_list_frame(QWidget* page, QVBoxLayout* layout, const QString& placeholder,
    QTableWidget* table, std::function<void()> refresh, const QString& empty_footer,
    std::initializer_list<QWidget*> filters)
{
    ListFrame frame;
    const Card search_card = card_widget(page);
    auto* search_row = new QHBoxLayout;
    frame.search = new QLineEdit(search_card.frame);
    frame.search->setPlaceholderText(placeholder);
    frame.search->setClearButtonEnabled(true);
    search_row->addWidget(frame.search, 1);
    for (QWidget* filter : filters) {
        search_row->addWidget(filter);
    }
    search_row->addWidget(normal_button(QStringLiteral("Yenile"), std::move(refresh)));
    search_card.layout->addLayout(search_row);
    layout->addWidget(search_card.frame);

    const Card table_card = card_widget(page);
    table_card.layout->setContentsMargins(0, 0, 0, 0);
    table->setParent(table_card.frame);
    table_card.layout->addWidget(table);
    layout->addWidget(table_card.frame, 1);

    frame.footer = new QLabel(empty_footer, page);
    frame.footer->setTextFormat(Qt::PlainText);
    layout->addWidget(frame.footer);
    return frame;
}

} // namespace erp::presentation
