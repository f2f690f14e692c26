#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

class QAbstractItemModel;

namespace erp::presentation {

class RecordModelBase;

// The table every list, statement and line table shows ("dataTable"): whole single rows
// selected, no editing, alternating rows, no row header, rows of one height, texts on one
// line; a text cut by its column shows whole as the cell's tool tip. Its columns fit their
// contents (fit_columns), the `stretch_columns` taking the spare width.
class RecordView : public QTableView {
public:
    explicit RecordView(QWidget* parent = nullptr);

    // The width the cell of `index` needs, for an index of the view's model or of the model
    // under its filter (a row the search hides is measured as well).
    int cell_width(const QModelIndex& index) const;

protected:
    bool viewportEvent(QEvent* event) override;
};

RecordView* record_view(QAbstractItemModel* model, std::vector<int> stretch_columns = {},
    QWidget* parent = nullptr);

// Between a record model and its view: the search (each row's folded search texts, gathered
// once per fill, holding the search key), the page's drop-down filters, and the sort by a
// column's sort key or else its text. A change of the search re-filters in one pass and
// announces the result as one layout change.
class RecordFilter : public QSortFilterProxyModel {
public:
    using Keeps = std::function<bool(std::size_t)>;

    RecordFilter(RecordModelBase* source, QObject* parent);

    // The search keys, one per model row (empty: the list has no search).
    void set_keys(std::vector<QString> keys);
    // The search key and drop-down choices the next filtering follows (a new fill's).
    void set_filter(const QString& key, Keeps keeps);
    // Filters again with this search key and these drop-down choices.
    void refilter(const QString& key, Keeps keeps);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void forget_sort_keys() const;

    RecordModelBase* source_;
    std::vector<QString> keys_;
    QString key_;
    Keeps keeps_;
    // Which rows the search key last matched, and what the filter may take from it: a key that
    // grew by a letter matches none of the rows the last one missed, a key that lost one every
    // row the last one matched.
    QString matched_key_;
    std::vector<bool> matched_;
    mutable std::vector<bool> matching_;
    enum class Since { Nothing, Narrowed, Widened } since_ = Since::Nothing;
    // The sort column's keys (or texts), made on the first comparison of a sort.
    mutable int sorted_column_ = -1;
    mutable std::vector<QVariant> sort_keys_;
    mutable std::vector<QString> sort_texts_;
};

} // namespace erp::presentation
