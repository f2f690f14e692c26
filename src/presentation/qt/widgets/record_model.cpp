/*
 * Answers a table view's questions about a list of records without knowing the record type. Item
 * roles, headers and row counts are handled here, while texts, sort keys, buttons, colours and ids
 * come from virtual hooks that the derived model computes from its records. The base keeps its own
 * row count, so the records and that count must change together, which is what reset() is for.
 */
#include "presentation/qt/widgets/record_model.h"

#include <QThreadPool>

namespace erp::presentation {

void release_beside(std::function<void()> release)
{
    // The call returns at once and the closure runs on a pool thread, so the destructors of what
    // it holds must not touch widgets.
    QThreadPool::globalInstance()->start(std::move(release));
}

RecordModelBase::RecordModelBase(std::vector<ColumnInfo> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns))
{
}

int RecordModelBase::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : rows_;
}

int RecordModelBase::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RecordModelBase::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return cell_text(row, column);
    case Qt::TextAlignmentRole:
        return columns_[static_cast<std::size_t>(column)].amount
            ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
            : QVariant();
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        const std::optional<RowColours> colours = row_colours(row);
        if (!colours) {
            return {};
        }
        return QVariant::fromValue(
            brush(role == Qt::BackgroundRole ? colours->background : colours->text));
    }
    case Qt::UserRole:
        // Other columns answer nothing, so a row's id has to be asked of its first column.
        return column == 0 ? row_id(row) : QVariant();
    case kSortRole:
        return cell_sort_key(row, column);
    case kButtonRole:
        return columns_[static_cast<std::size_t>(column)].button ? cell_button(row, column)
                                                                 : QVariant();
    default:
        return {};
    }
}

QVariant RecordModelBase::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0
        || section >= static_cast<int>(columns_.size())) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const ColumnInfo& column = columns_[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        return column.header;
    case kFixedColumnRole:
        return column.amount || column.button;
    default:
        return {};
    }
}

void RecordModelBase::set_header(int column, const QString& text)
{
    if (column < 0 || column >= static_cast<int>(columns_.size())
        || columns_[static_cast<std::size_t>(column)].header == text) {
        // An unchanged text sends no signal, which spares the view a needless header update.
        return;
    }
    columns_[static_cast<std::size_t>(column)].header = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void RecordModelBase::column_changed(int column)
{
    // With no rows the last index would be row -1, which is invalid.
    if (rows_ > 0) {
        Q_EMIT dataChanged(index(0, column), index(rows_ - 1, column), { Qt::DisplayRole });
    }
}

void RecordModelBase::reset(std::size_t rows, const std::function<void()>& replace)
{
    beginResetModel();
    // The new count first: the search keys `replace` gathers are one per new row.
    rows_ = static_cast<int>(rows);
    // Runs between the begin and end signals, so attached views and proxies drop their old rows
    // first and read the new ones only once the records are in place.
    replace();
    endResetModel();
}

const QBrush& RecordModelBase::brush(const QColor& colour) const
{
    // Colours equal in their 8-bit RGBA value share one brush. The returned reference points into
    // the hash and may not outlive the next insertion; data() copies it into a QVariant straight
    // away.
    auto found = brushes_.find(colour.rgba());
    if (found == brushes_.end()) {
        found = brushes_.insert(colour.rgba(), QBrush(colour));
    }
    return *found;
}

} // namespace erp::presentation
