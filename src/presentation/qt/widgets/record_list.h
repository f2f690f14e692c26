#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace erp::presentation {

// One column of a record list, defined once: its header, its cell text, whether it is an
// amount (right-aligned, vertically centred), whether the search looks into it, for a
// sortable list the key its rows sort by when the text does not (amounts, dates), and the
// text the search reads where it is not the cell's (a cell joining two fields with " · ").
template <typename Record> struct Column {
    QString header;
    std::function<QString(const Record&)> text;
    bool amount = false;
    bool searched = false;
    std::function<QVariant(const Record&)> sort_key {};
    std::function<QString(const Record&)> search_text {};
};

// The colours of every cell of a row, for a list whose rows are coloured by their record
// whatever the design (income green, expense red).
struct RowColours {
    QColor background;
    QColor text;
};

// The part of a record list that does not depend on the record type.
class RecordTable : public QObject {
public:
    // Row data of column 0: the record id (the shared row-id convention) and the record's
    // position in the list last filled, which stays right when the rows are sorted.
    static constexpr int kIndexRole = Qt::UserRole + 1;
    static constexpr int kSortRole = Qt::UserRole + 2;

    // The table of the list (see table_widget), parented to `parent`; this object lives
    // as long as the table.
    RecordTable(const QStringList& headers, std::optional<int> stretch_column, QWidget* parent);

    QTableWidget* table() const { return table_; }
    // The search box and the drop-down filters the list follows; each change re-applies them.
    void set_search(QLineEdit* search);
    // Sorting by a click on a header, for lists whose page offers it.
    void set_sortable(bool sortable);

    // The id of the record shown in `row`, nothing for an empty row.
    std::optional<QUuid> row_id(int row) const;
    // The position of the selected row's record, nothing without a selection.
    std::optional<std::size_t> selected_index() const;
    // Makes the row of `id` the current, selected one; false when no shown row has it.
    bool select(const QUuid& id);

protected:
    struct Cell {
        QString text;
        bool amount = false;
        QVariant sort_key;
        const RowColours* colours = nullptr;
    };
    // Replaces every row in one pass, updates and sorting off while it fills; `cells(row,
    // column)` gives each cell. The selection is cleared.
    void fill_rows(std::size_t rows, int columns,
        const std::function<Cell(std::size_t, int)>& cells,
        const std::function<QUuid(std::size_t)>& ids);
    // Hides the rows whose record `shown(index)` refuses.
    void show_rows(const std::function<bool(std::size_t)>& shown);
    // Writes `text(index)` into the cells of `column`, every row, updates off.
    void write_column(int column, const std::function<QString(std::size_t)>& text);
    QString search_text() const;
    void watch(QComboBox* filter);

    virtual void apply() = 0;
    virtual void selection_changed() = 0;
    virtual void opened() = 0;

private:
    QTableWidget* table_ = nullptr;
    QLineEdit* search_ = nullptr;
};

// A list of records in a table: each column defined once, search, drop-down filters, a
// footer, sorting where asked. The page fills it with what its callable read and asks it
// for the selected record; it keeps the records it was last filled with.
//
//   auto* list = new RecordList<CashAccountSummary>({
//       { "Kod", [](const auto& a) { return a.code; }, false, true }, ... }, 1, this);
//   list->set_search(search);
//   list->set_footer(footer, [](const auto& shown, std::size_t) { ... });
//   list->fill(callables_.list_accounts());
template <typename Record> class RecordList : public RecordTable {
public:
    using Filter = std::function<bool(const Record&, const QVariant& choice)>;
    using Footer = std::function<QString(const std::vector<const Record*>& shown, std::size_t all)>;

    RecordList(
        std::vector<Column<Record>> columns, std::optional<int> stretch_column, QWidget* parent)
        : RecordTable(headers(columns), stretch_column, parent)
        , columns_(std::move(columns))
    {
    }

    // What the search looks into besides the searched columns: fields that no column shows as
    // they are (with no searched column, the search looks into these alone).
    void set_search_fields(std::function<QStringList(const Record&)> fields)
    {
        search_fields_ = std::move(fields);
    }
    // A drop-down that limits the rows: `keeps(record, current item's data)`.
    void add_filter(QComboBox* combo, Filter keeps)
    {
        filters_.emplace_back(combo, std::move(keeps));
        watch(combo);
    }
    // The label under the list and its text for the rows shown (and the number of all rows).
    void set_footer(QLabel* label, Footer text);
    // Called with the selected record (nullptr for none) whenever the selection changes, and
    // after every fill and filter change.
    void on_selection(std::function<void(const Record*)> changed) { changed_ = std::move(changed); }
    // Called with the record of a double-clicked row.
    void on_open(std::function<void(const Record&)> open) { open_ = std::move(open); }
    // Writes the cells of one column again from the records, for a column whose text follows
    // a choice of the page (its filters are applied after).
    void rewrite_column(int column)
    {
        const Column<Record>& def = columns_[static_cast<std::size_t>(column)];
        write_column(column, [&](std::size_t index) { return def.text(records_[index]); });
    }
    // Colours each row by its record as it is filled; no value leaves the design's colours.
    void set_row_colours(std::function<std::optional<RowColours>(const Record&)> colours)
    {
        colours_ = std::move(colours);
    }

    void fill(std::vector<Record> records)
    {
        records_ = std::move(records);
        keys_.assign(records_.size(), {});
        row_colours_.clear();
        if (colours_) {
            row_colours_.reserve(records_.size());
            for (const Record& record : records_) {
                row_colours_.push_back(colours_(record));
            }
        }
        // The search texts of a row are gathered as its cells are made (row by row, in column
        // order) after the row's own search fields, so no cell text is made twice.
        fill_rows(
            records_.size(), static_cast<int>(columns_.size()),
            [this](std::size_t index, int column) {
                const Column<Record>& def = columns_[static_cast<std::size_t>(column)];
                const Record& record = records_[index];
                QStringList& texts = keys_[index];
                if (column == 0 && search_fields_) {
                    texts = search_fields_(record);
                }
                const RowColours* colours = index < row_colours_.size() && row_colours_[index]
                    ? &*row_colours_[index]
                    : nullptr;
                Cell cell { def.text(record), def.amount,
                    def.sort_key ? def.sort_key(record) : QVariant(), colours };
                if (def.searched) {
                    texts.append(def.search_text ? def.search_text(record) : cell.text);
                }
                return cell;
            },
            [this](std::size_t index) { return records_[index].id; });
        apply();
    }

    const std::vector<Record>& records() const { return records_; }
    // The selected record, nullptr without a selection.
    const Record* selected() const
    {
        const std::optional<std::size_t> index = selected_index();
        return index && *index < records_.size() ? &records_[*index] : nullptr;
    }
    // The records of the rows shown, in list order.
    std::vector<const Record*> shown() const { return shown_; }

protected:
    void apply() override;
    void selection_changed() override
    {
        if (changed_) {
            changed_(selected());
        }
    }
    void opened() override
    {
        if (const Record* record = selected(); record && open_) {
            open_(*record);
        }
    }

private:
    static QStringList headers(const std::vector<Column<Record>>& columns)
    {
        QStringList list;
        for (const Column<Record>& column : columns) {
            list.append(column.header);
        }
        return list;
    }

    std::vector<Column<Record>> columns_;
    std::function<QStringList(const Record&)> search_fields_;
    std::vector<Record> records_;
    std::vector<QStringList> keys_;
    std::vector<const Record*> shown_;
    std::vector<std::pair<QComboBox*, Filter>> filters_;
    QLabel* footer_ = nullptr;
    Footer footer_text_;
    std::function<void(const Record*)> changed_;
    std::function<void(const Record&)> open_;
    std::function<std::optional<RowColours>(const Record&)> colours_;
    std::vector<std::optional<RowColours>> row_colours_;
};

// Shared by every RecordList: whether the search key matches, the combo's choice, the footer.
bool search_matches(const QString& key, const QStringList& texts);
QVariant filter_choice(const QComboBox* combo);
void set_footer_text(QLabel* label, const QString& text);

template <typename Record> void RecordList<Record>::set_footer(QLabel* label, Footer text)
{
    footer_ = label;
    footer_text_ = std::move(text);
}

template <typename Record> void RecordList<Record>::apply()
{
    const QString key = search_text();
    std::vector<QVariant> choices;
    for (const auto& [combo, keeps] : filters_) {
        choices.push_back(filter_choice(combo));
    }
    std::vector<bool> keep(records_.size());
    for (std::size_t index = 0; index < records_.size(); ++index) {
        bool shown = search_matches(key, keys_[index]);
        for (std::size_t f = 0; shown && f < filters_.size(); ++f) {
            shown = filters_[f].second(records_[index], choices[f]);
        }
        keep[index] = shown;
    }
    show_rows([&](std::size_t index) { return keep[index]; });
    shown_.clear();
    for (std::size_t index = 0; index < records_.size(); ++index) {
        if (keep[index]) {
            shown_.push_back(&records_[index]);
        }
    }
    if (footer_ && footer_text_) {
        set_footer_text(footer_, footer_text_(shown_, records_.size()));
    }
    selection_changed();
}

// The search card (the search box with `placeholder`, the page's drop-down filters, "Yenile"),
// the card holding the table, and the footer label under it, added to `layout` in that order.
struct ListFrame {
    QLineEdit* search = nullptr;
    QLabel* footer = nullptr;
};
ListFrame add_list_frame(QWidget* page, QVBoxLayout* layout, const QString& placeholder,
    QTableWidget* table, std::function<void()> refresh, const QString& empty_footer,
    std::initializer_list<QWidget*> filters = {});

} // namespace erp::presentation
