#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace erp::presentation {

// Runs `release` (what lets go of a long list's old rows) on a worker, not on the window's
// thread: freeing some hundred thousand records takes the window tens of milliseconds.
void release_beside(std::function<void()> release);

// Hands `rows` to release_beside() when they are many, else lets them go here.
template <typename Rows> void release_rows(Rows rows)
{
    constexpr std::size_t kReleasedBeside = 10000;
    if (rows.size() < kReleasedBeside) {
        return;
    }
    release_beside([held = std::make_shared<Rows>(std::move(rows))]() mutable { held.reset(); });
}

// One column of a table of records, defined once: its header, its cell text, whether it is an
// amount (right-aligned, vertically centred, never narrowed), whether the search looks into
// it, for a sortable list the key its rows sort by when the text does not (amounts, dates),
// the text the search reads where it is not the cell's (a cell joining two fields with " · "),
// and for a column of row buttons which rows show the button (the cell then has no text; the
// view's ButtonColumn draws it; a row without the button shows the column's text, if any).
//
// The texts of the searched columns of a long list are made on several threads at once while
// the list fills (the window waits for them): a column's functions read their record and the
// page's settings and change nothing.
template <typename Record> struct Column {
    QString header;
    std::function<QString(const Record&)> text {};
    bool amount = false;
    bool searched = false;
    std::function<QVariant(const Record&)> sort_key {};
    std::function<QString(const Record&)> search_text {};
    std::function<bool(const Record&)> button {};
};

// The colours of every cell of a row, for a list whose rows are coloured by their record
// whatever the design (income green, expense red).
struct RowColours {
    QColor background;
    QColor text;
};

// The part of a record model that does not depend on the record type: the headers, the roles
// every table answers and one brush per colour.
//
// Roles: the display text and the alignment of every cell; the record's id under
// Qt::UserRole of column 0 (the shared row-id convention); the sort key under kSortRole;
// whether a cell shows its column's button under kButtonRole. Headers answer kFixedColumnRole:
// an amount or button column, which keeps its width when a table narrows its text columns.
class RecordModelBase : public QAbstractTableModel {
public:
    static constexpr int kSortRole = Qt::UserRole + 2;
    static constexpr int kButtonRole = Qt::UserRole + 20;
    static constexpr int kFixedColumnRole = Qt::UserRole + 30;

    struct ColumnInfo {
        QString header;
        bool amount = false;
        bool button = false;
    };

    RecordModelBase(std::vector<ColumnInfo> columns, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A header that follows a choice of the page (the stock list's quantity column).
    void set_header(int column, const QString& text);
    // Every cell of `column` is read again (its text follows a choice of the page).
    void column_changed(int column);

    // The record behind a row of this model, for the filter and the sort.
    virtual QString cell_text(std::size_t row, int column) const = 0;
    virtual QVariant cell_sort_key(std::size_t row, int column) const = 0;

protected:
    // Replaces every row: `replace` swaps the records in while the views wait; the rows are
    // then announced as one reset.
    void reset(std::size_t rows, const std::function<void()>& replace);

    virtual bool cell_button(std::size_t row, int column) const = 0;
    virtual std::optional<RowColours> row_colours(std::size_t row) const = 0;
    virtual QVariant row_id(std::size_t row) const = 0;

private:
    const QBrush& brush(const QColor& colour) const;

    std::vector<ColumnInfo> columns_;
    int rows_ = 0;
    mutable QHash<QRgb, QBrush> brushes_;
};

// A table model over the records a list keeps: each cell's text is made when a view asks for
// it, so a fill costs nothing per row but the records' move.
template <typename Record> class RecordModel : public RecordModelBase {
public:
    using Colours = std::function<std::optional<RowColours>(const Record&)>;

    RecordModel(std::vector<Column<Record>> columns, QObject* parent)
        : RecordModelBase(infos(columns), parent)
        , columns_(std::move(columns))
    {
    }
    ~RecordModel() override { release_rows(std::move(records_)); }
    RecordModel(const RecordModel&) = delete;
    RecordModel& operator=(const RecordModel&) = delete;

    const std::vector<Column<Record>>& columns() const { return columns_; }
    const std::vector<Record>& records() const { return records_; }
    const Record& record(std::size_t row) const { return records_[row]; }

    // `gathered` runs over the new records before the views hear of them (the search keys).
    void fill(std::vector<Record> records, const std::function<void()>& gathered = {})
    {
        const std::size_t rows = records.size();
        std::vector<Record> old;
        reset(rows, [&] {
            old = std::exchange(records_, std::move(records));
            if (gathered) {
                gathered();
            }
        });
        release_rows(std::move(old));
    }
    void set_row_colours(Colours colours) { colours_ = std::move(colours); }

    QString cell_text(std::size_t row, int column) const override
    {
        const Column<Record>& def = columns_[static_cast<std::size_t>(column)];
        return def.text && !(def.button && def.button(records_[row])) ? def.text(records_[row])
                                                                      : QString();
    }
    QVariant cell_sort_key(std::size_t row, int column) const override
    {
        const Column<Record>& def = columns_[static_cast<std::size_t>(column)];
        return def.sort_key ? def.sort_key(records_[row]) : QVariant();
    }

protected:
    bool cell_button(std::size_t row, int column) const override
    {
        const Column<Record>& def = columns_[static_cast<std::size_t>(column)];
        return def.button && def.button(records_[row]);
    }
    std::optional<RowColours> row_colours(std::size_t row) const override
    {
        return colours_ ? colours_(records_[row]) : std::nullopt;
    }
    QVariant row_id(std::size_t row) const override
    {
        if constexpr (requires(const Record& r) {
                          { r.id } -> std::convertible_to<QUuid>;
                      }) {
            return QVariant::fromValue(QUuid(records_[row].id));
        } else {
            return {};
        }
    }

private:
    static std::vector<ColumnInfo> infos(const std::vector<Column<Record>>& columns)
    {
        std::vector<ColumnInfo> list;
        list.reserve(columns.size());
        for (const Column<Record>& column : columns) {
            list.push_back({ column.header, column.amount, static_cast<bool>(column.button) });
        }
        return list;
    }

    std::vector<Column<Record>> columns_;
    std::vector<Record> records_;
    Colours colours_;
};

} // namespace erp::presentation
