/*
 * Sets up the table view and the proxy that filters and sorts the records behind it. The proxy
 * matches a search key against one prepared key per source row, then asks the page's own
 * condition. refilter() remembers which rows matched, so that a longer or shorter key can reuse
 * the last result. Sort keys are gathered at the first comparison of a column and dropped when the
 * source resets or its data changes.
 */
#include "presentation/qt/widgets/record_view.h"

#include "presentation/qt/widgets/column_fit.h"
#include "presentation/qt/widgets/record_model.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>

namespace erp::presentation {

RecordView::RecordView(QWidget* parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("dataTable"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    // Long texts stay on one line and end in an ellipsis; viewportEvent() offers the full text as
    // a tooltip.
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->setVisible(false);
    // One height for every row: nothing is measured per row, whatever the list's length.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
}

int RecordView::cell_width(const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QAbstractItemDelegate* delegate = itemDelegateForColumn(index.column());
    // A column without its own delegate is measured by the view's general one.
    return (delegate ? delegate : itemDelegate())->sizeHint(option, index).width();
}

bool RecordView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) {
        return QTableView::viewportEvent(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid() ? index.data().toString() : QString();
    if (!text.isEmpty()) {
        const QRect cell = visualRect(index);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = cell;
        // Only a cut-off text gets a tooltip: a cell that wants 180 pixels in a column of 120
        // shows it, one that wants 90 does not.
        if (itemDelegateForIndex(index)->sizeHint(option, index).width() > cell.width()) {
            QToolTip::showText(help->globalPos(), text, viewport(), cell);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

RecordView* record_view(
    QAbstractItemModel* model, std::vector<int> stretch_columns, QWidget* parent)
{
    auto* view = new RecordView(parent);
    view->setModel(model);
    // A model without a parent is adopted and dies with the view; one that has a parent stays with
    // its owner.
    if (model && !model->parent()) {
        model->setParent(view);
    }
    fit_columns(view, std::move(stretch_columns));
    return view;
}

RecordFilter::RecordFilter(RecordModelBase* source, QObject* parent)
    : QSortFilterProxyModel(parent)
    , source_(source)
{
    // Connected before the proxy's own handlers, so the sort keys are gone before it sorts
    // the new rows.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { forget_sort_keys(); });
    connect(source, &QAbstractItemModel::dataChanged, this, [this] { forget_sort_keys(); });
    setSourceModel(source);
    setDynamicSortFilter(true);
}

void RecordFilter::set_keys(std::vector<QString> keys)
{
    release_rows(std::exchange(keys_, std::move(keys)));
    // What the last key matched was of the old rows: the new ones are searched afresh.
    matched_.clear();
    matched_key_.clear();
    matching_.clear();
    since_ = Since::Nothing;
}

void RecordFilter::set_filter(const QString& key, Keeps keeps)
{
    key_ = key;
    keeps_ = std::move(keeps);
    since_ = Since::Nothing;
    // An empty last key is no basis for reuse: a pass without a search records no hits, yet every
    // key contains the empty string, so the next search would count as narrowed and hide all rows.
    if (matched_.size() == keys_.size() && !matched_key_.isEmpty()) {
        if (key_.contains(matched_key_)) {
            // From "ab" to "abc", a row that missed "ab" cannot contain "abc", so only the earlier
            // hits are searched. The same key again, as after a drop-down change, also lands here.
            since_ = Since::Narrowed;
        } else if (!key_.isEmpty() && matched_key_.contains(key_)) {
            // From "abc" to "bc", a row that had "abc" surely has "bc", so only the earlier misses
            // are searched.
            since_ = Since::Widened;
        }
    }
    matching_.assign(keys_.size(), false);
}

void RecordFilter::refilter(const QString& key, Keeps keeps)
{
    set_filter(key, std::move(keeps));
    // One layout change for the whole result: an incremental filter would announce every
    // run of hidden rows on its own, and a view follows each of them.
    invalidate();
    rowCount(); // the rows are filtered now, not at the next paint
    // Taken over only after the pass above, which still reads the previous hits while it records
    // the new ones. The hits and their key must change together.
    matched_ = std::move(matching_);
    matched_key_ = key_;
    matching_.clear();
}

bool RecordFilter::filterAcceptsRow(int source_row, const QModelIndex&) const
{
    const auto row = static_cast<std::size_t>(source_row);
    if (!key_.isEmpty()) {
        bool hit = false;
        // A row that has no search key yet stays hidden while a search is active.
        if (row >= keys_.size()) {
            hit = false;
        } else if (since_ == Since::Narrowed && !matched_[row]) {
            hit = false;
        } else if (since_ == Since::Widened && matched_[row]) {
            hit = true;
        } else {
            hit = keys_[row].contains(key_);
        }
        // The hit is recorded before the drop-down condition is asked, so the remembered result
        // describes the search alone and stays usable when only a drop-down changes.
        if (row < matching_.size()) {
            matching_[row] = hit;
        }
        if (!hit) {
            return false;
        }
    }
    return !keeps_ || keeps_(row);
}

void RecordFilter::forget_sort_keys() const
{
    // No real column is -1, so the next comparison gathers the keys again.
    sorted_column_ = -1;
    sort_keys_.clear();
    sort_texts_.clear();
}

// Makes the keys of all source rows once per sorted column, since a sort compares each row many
// times and building a key or text per comparison would be slow.
bool RecordFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int column = left.column();
    if (sorted_column_ != column) {
        forget_sort_keys();
        const auto rows = static_cast<std::size_t>(source_->rowCount());
        sort_keys_.reserve(rows);
        bool any = false;
        bool all = true;
        for (std::size_t row = 0; row < rows; ++row) {
            sort_keys_.push_back(source_->cell_sort_key(row, column));
            any = any || sort_keys_.back().isValid();
            all = all && sort_keys_.back().isValid();
        }
        // With keys 5, none and 7, the first and third rows compare by key and the second compares
        // with either by text. With no key at all the list is emptied and texts decide alone; with
        // a full set no texts are made.
        if (!any) {
            sort_keys_.clear();
        }
        // Two rows of which one has no key compare by their texts.
        if (!all) {
            sort_texts_.reserve(rows);
            for (std::size_t row = 0; row < rows; ++row) {
                sort_texts_.push_back(source_->cell_text(row, column));
            }
        }
        sorted_column_ = column;
    }
    const auto a = static_cast<std::size_t>(left.row());
    const auto b = static_cast<std::size_t>(right.row());
    if (!sort_keys_.empty() && sort_keys_[a].isValid() && sort_keys_[b].isValid()) {
        // Values that cannot be ordered against each other count as not less, either way round.
        return QVariant::compare(sort_keys_[a], sort_keys_[b]) == QPartialOrdering::Less;
    }
    // Compares by character code, so "10" comes before "9"; numeric columns need a sort key for
    // their natural order.
    return sort_texts_[a].compare(sort_texts_[b]) < 0;
}

} // namespace erp::presentation
