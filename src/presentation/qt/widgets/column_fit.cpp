#include "presentation/qt/widgets/column_fit.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace erp::presentation {

namespace {

// The cells measured in a column besides its header: the first rows (what is seen first) and
// the rows with the longest texts (what is widest, as far as a text's length tells).
constexpr int kFirstRows = 40;
constexpr int kLongestRows = 32;

class ColumnFit : public QObject {
public:
    ColumnFit(QTableWidget* table, std::vector<int> stretch)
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
        connect(model, &QAbstractItemModel::layoutChanged, this, measure);
        schedule(true);
    }

    void set_stretch(std::vector<int> stretch)
    {
        std::erase_if(
            stretch, [this](int column) { return column < 0 || column >= table_->columnCount(); });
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
        if (measure_ || widths_.size() != static_cast<std::size_t>(table_->columnCount())) {
            measure_ = false;
            measure();
        }
        lay_out();
    }

    void measure()
    {
        const int columns = table_->columnCount();
        widths_.assign(static_cast<std::size_t>(columns), 0);
        for (int column = 0; column < columns; ++column) {
            if (!table_->isColumnHidden(column) && fitted(column)) {
                widths_[static_cast<std::size_t>(column)] = content_width(column);
            }
        }
    }

    int content_width(int column) const
    {
        const int rows = table_->rowCount();
        std::vector<std::pair<qsizetype, int>> lengths; // (text length, row)
        lengths.reserve(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            if (const QTableWidgetItem* item = table_->item(row, column)) {
                lengths.emplace_back(item->text().size(), row);
            }
        }
        const auto longest = std::min(lengths.size(), static_cast<std::size_t>(kLongestRows));
        std::partial_sort(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(longest),
            lengths.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

        int width = table_->horizontalHeader()->sectionSizeHint(column);
        const auto take = [&](int row) {
            if (const QTableWidgetItem* item = table_->item(row, column)) {
                width = std::max(
                    width, table_->sizeHintForIndex(table_->indexFromItem(item)).width());
            }
            if (const QWidget* widget = table_->cellWidget(row, column)) {
                width = std::max(width, widget->sizeHint().width());
            }
        };
        for (int row = 0; row < std::min(rows, kFirstRows); ++row) {
            take(row);
        }
        for (std::size_t index = 0; index < longest; ++index) {
            if (lengths[index].second >= kFirstRows) {
                take(lengths[index].second);
            }
        }
        return width + (table_->showGrid() ? 1 : 0);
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
        const int share
            = stretch.empty() || spare <= 0 ? 0 : spare / static_cast<int>(stretch.size());
        const int rest
            = stretch.empty() || spare <= 0 ? 0 : spare % static_cast<int>(stretch.size());
        for (int column = 0; column < columns; ++column) {
            if (!fitted(column) || table_->isColumnHidden(column)) {
                continue;
            }
            int width = widths_[static_cast<std::size_t>(column)];
            if (std::find(stretch.begin(), stretch.end(), column) != stretch.end()) {
                width += share + (column == stretch.back() ? rest : 0);
            }
            if (header->sectionSize(column) != width) {
                const QScopedValueRollback laying_out(laying_out_, true);
                header->resizeSection(column, width);
            }
        }
    }

    QTableWidget* table_;
    std::vector<int> stretch_;
    std::vector<int> widths_;
    bool pending_ = false;
    bool measure_ = false;
    bool laying_out_ = false;
};

} // namespace

void fit_columns(QTableWidget* table, std::vector<int> stretch_columns)
{
    if (QObject* fit
        = table->findChild<QObject*>(QStringLiteral("columnFit"), Qt::FindDirectChildrenOnly)) {
        static_cast<ColumnFit*>(fit)->set_stretch(std::move(stretch_columns));
        return;
    }
    new ColumnFit(table, std::move(stretch_columns));
}

} // namespace erp::presentation
