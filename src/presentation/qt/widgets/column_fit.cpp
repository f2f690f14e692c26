#include "presentation/qt/widgets/column_fit.h"

#include "presentation/qt/widgets/record_model.h"
#include "presentation/qt/widgets/record_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace erp::presentation {

namespace {

// The cells measured in a column besides its header: the first rows (what is seen first) and
// the rows with the longest texts (what is widest, as far as a text's length tells).
constexpr int kFirstRows = 40;
constexpr int kLongestRows = 32;
constexpr int kScannedRows = 5000;
// The narrowest a long text column becomes when the table is too narrow for every column.
constexpr int kNarrowest = 90;

class ColumnFit : public QObject {
public:
    ColumnFit(QTableView* table, std::vector<int> stretch)
        : QObject(table)
        , table_(table)
    {
        setObjectName(QStringLiteral("columnFit"));
        set_stretch(std::move(stretch));
        QHeaderView* header = table->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
        }
        table->viewport()->installEventFilter(this);
        // A column hidden or shown again is measured again (a hidden one was not measured).
        connect(header, &QHeaderView::sectionResized, this, [this](int, int before, int after) {
            if (!laying_out_ && (before == 0 || after == 0)) {
                schedule(true);
            }
        });
        const QAbstractItemModel* model = table->model();
        const auto measure = [this] { schedule(true); };
        connect(model, &QAbstractItemModel::rowsInserted, this, measure);
        connect(model, &QAbstractItemModel::rowsRemoved, this, measure);
        connect(model, &QAbstractItemModel::columnsInserted, this, measure);
        connect(model, &QAbstractItemModel::dataChanged, this, measure);
        connect(model, &QAbstractItemModel::headerDataChanged, this, measure);
        connect(model, &QAbstractItemModel::modelReset, this, measure);
        // A filter or a sort changes the rows' order, not their texts: the widths stay.
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { schedule(false); });
        schedule(true);
    }

    void set_stretch(std::vector<int> stretch)
    {
        std::erase_if(
            stretch, [this](int column) { return column < 0 || column >= column_count(); });
        stretch_ = std::move(stretch);
        schedule(false);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            schedule(false);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool fitted(int column) const
    {
        return table_->horizontalHeader()->sectionResizeMode(column) == QHeaderView::Fixed;
    }

    void schedule(bool measure)
    {
        measure_ = measure_ || measure;
        if (!pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] { update(); });
        }
    }

    void update()
    {
        pending_ = false;
        if (measure_ || widths_.size() != static_cast<std::size_t>(column_count())) {
            measure_ = false;
            measure();
        }
        lay_out();
    }

    void measure()
    {
        const int columns = column_count();
        widths_.assign(static_cast<std::size_t>(columns), 0);
        for (int column = 0; column < columns; ++column) {
            if (!table_->isColumnHidden(column) && fitted(column)) {
                widths_[static_cast<std::size_t>(column)] = content_width(column);
            }
        }
    }

    int column_count() const { return table_->model() ? table_->model()->columnCount() : 0; }

    // The rows measured: those of the model under the view's filter when there is one, so that
    // a search or a sort changes no width.
    const QAbstractItemModel* measured_model() const
    {
        if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(table_->model());
            proxy && proxy->sourceModel() && dynamic_cast<const RecordView*>(table_)) {
            return proxy->sourceModel();
        }
        return table_->model();
    }

    int cell_width(const QModelIndex& index) const
    {
        int width = 0;
        if (const auto* view = dynamic_cast<const RecordView*>(table_)) {
            width = view->cell_width(index);
        } else {
            width = table_->sizeHintForIndex(index).width();
        }
        if (index.model() == table_->model()) {
            if (const QWidget* widget = table_->indexWidget(index)) {
                width = std::max(width, widget->sizeHint().width());
            }
        }
        return width;
    }

    int content_width(int column) const
    {
        const QAbstractItemModel* model = measured_model();
        const int rows = model->rowCount();
        // Up to kScannedRows rows are read for their texts' lengths, spread over the whole
        // list beyond that: the width does not wait for every text of a long list.
        const int step = std::max(1, rows / kScannedRows);
        std::vector<std::pair<qsizetype, int>> lengths; // (text length, row)
        lengths.reserve(static_cast<std::size_t>(std::min(rows, kScannedRows + 1)));
        for (int row = kFirstRows; row < rows; row += step) {
            lengths.emplace_back(model->index(row, column).data().toString().size(), row);
        }
        const auto longest = std::min(lengths.size(), static_cast<std::size_t>(kLongestRows));
        std::partial_sort(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(longest),
            lengths.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

        int width = table_->horizontalHeader()->sectionSizeHint(column);
        for (int row = 0; row < std::min(rows, kFirstRows); ++row) {
            width = std::max(width, cell_width(model->index(row, column)));
        }
        for (std::size_t index = 0; index < longest; ++index) {
            width = std::max(width, cell_width(model->index(lengths[index].second, column)));
        }
        return width + (table_->showGrid() ? 1 : 0);
    }

    // A column that keeps its width when the table is too narrow: an amount or a button
    // column, or a text short enough to read at a glance (a status, a date, a code).
    bool keeps_width(int column) const
    {
        const QAbstractItemModel* model = table_->model();
        return model->headerData(column, Qt::Horizontal, RecordModelBase::kFixedColumnRole).toBool()
            || widths_[static_cast<std::size_t>(column)] <= floor_width(column);
    }

    // How narrow a long text column may become: its header and kNarrowest pixels.
    int floor_width(int column) const
    {
        return std::max(table_->horizontalHeader()->sectionSizeHint(column), kNarrowest);
    }

    void lay_out()
    {
        QHeaderView* header = table_->horizontalHeader();
        const int columns = std::min(header->count(), static_cast<int>(widths_.size()));
        int needed = 0;
        bool header_stretches = false;
        for (int column = 0; column < columns; ++column) {
            if (table_->isColumnHidden(column)) {
                continue;
            }
            if (fitted(column)) {
                needed += widths_[static_cast<std::size_t>(column)];
            } else if (header->sectionResizeMode(column) == QHeaderView::Stretch) {
                header_stretches = true;
            } else {
                needed += header->sectionSize(column);
            }
        }
        std::vector<int> stretch;
        for (const int column : stretch_) {
            if (column < columns && !table_->isColumnHidden(column) && fitted(column)) {
                stretch.push_back(column);
            }
        }
        // A hidden table has no width to judge by: it is laid out again when it is shown.
        const int spare
            = table_->isVisible() && !header_stretches ? table_->viewport()->width() - needed : 0;
        std::vector<int> widths = widths_;
        if (spare > 0 && !stretch.empty()) {
            const int share = spare / static_cast<int>(stretch.size());
            for (const int column : stretch) {
                widths[static_cast<std::size_t>(column)] += share;
            }
            widths[static_cast<std::size_t>(stretch.back())]
                += spare % static_cast<int>(stretch.size());
        } else if (spare < 0) {
            narrow(widths, -spare, stretch);
        }
        for (int column = 0; column < columns; ++column) {
            if (!fitted(column) || table_->isColumnHidden(column)) {
                continue;
            }
            const int width = widths[static_cast<std::size_t>(column)];
            if (header->sectionSize(column) != width) {
                const QScopedValueRollback laying_out(laying_out_, true);
                header->resizeSection(column, width);
            }
        }
    }

    // Takes `excess` pixels from the long text columns, so that the amounts, statuses and
    // buttons stay in sight: from the stretch columns first, then from the other texts, each
    // time the widest lowered to one cap, none below its floor; their texts elide. What is
    // left over scrolls.
    void narrow(std::vector<int>& widths, int excess, const std::vector<int>& stretch) const
    {
        const int columns = static_cast<int>(widths.size());
        for (const bool stretching : { true, false }) {
            std::vector<int> giving;
            for (int column = 0; column < columns; ++column) {
                const bool stretches
                    = std::find(stretch.begin(), stretch.end(), column) != stretch.end();
                // The first column names the row (a number, a code, a date): only a stretch
                // column gives way there.
                if (stretches == stretching && !table_->isColumnHidden(column) && fitted(column)
                    && !keeps_width(column) && (stretches || column != 0)) {
                    giving.push_back(column);
                }
            }
            excess -= lower_to_cap(widths, giving, excess);
            if (excess <= 0) {
                return;
            }
        }
    }

    // Lowers the widest of `giving` to the highest cap that frees `excess` pixels (or to
    // their floors); returns the pixels freed.
    int lower_to_cap(std::vector<int>& widths, const std::vector<int>& giving, int excess) const
    {
        const auto width_at = [&](int column, int cap) {
            return std::min(widths[static_cast<std::size_t>(column)],
                std::max(cap, floor_width(column)));
        };
        const auto freed = [&](int cap) {
            int sum = 0;
            for (const int column : giving) {
                sum += widths[static_cast<std::size_t>(column)] - width_at(column, cap);
            }
            return sum;
        };
        int low = 0; // frees at least `excess`, unless nothing does
        int high = 0; // frees less
        for (const int column : giving) {
            high = std::max(high, widths[static_cast<std::size_t>(column)]);
        }
        if (freed(low) > excess) {
            while (high - low > 1) {
                const int middle = low + (high - low) / 2;
                (freed(middle) >= excess ? low : high) = middle;
            }
        }
        const int taken = freed(low);
        for (const int column : giving) {
            widths[static_cast<std::size_t>(column)] = width_at(column, low);
        }
        return taken;
    }

    QTableView* table_;
    std::vector<int> stretch_;
    std::vector<int> widths_;
    bool pending_ = false;
    bool measure_ = false;
    bool laying_out_ = false;
};

} // namespace

void fit_columns(QTableView* table, std::vector<int> stretch_columns)
{
    if (QObject* fit
        = table->findChild<QObject*>(QStringLiteral("columnFit"), Qt::FindDirectChildrenOnly)) {
        static_cast<ColumnFit*>(fit)->set_stretch(std::move(stretch_columns));
        return;
    }
    new ColumnFit(table, std::move(stretch_columns));
}

} // namespace erp::presentation
