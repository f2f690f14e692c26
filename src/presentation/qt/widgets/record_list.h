#pragma once

#include "presentation/qt/widgets/record_model.h"
#include "presentation/qt/widgets/screen_kit.h"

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
class QTableView;
class QVBoxLayout;
class QWidget;

namespace erp::presentation {

class RecordFilter;

// Records with their search keys made beside them, where they were read (RecordList::keyer).
template <typename Record> struct KeyedRecords {
    std::vector<Record> records;
    std::vector<QString> keys;
};

// The search keys of `rows` rows, `key(row)` each; a long list's on several threads at once,
// each over its own run of rows (`key` reads only what does not change meanwhile).
std::vector<QString> make_search_keys(
    std::size_t rows, const std::function<QString(std::size_t)>& key);

// Shared by every RecordList: the current item's data of a drop-down, the footer.
QVariant combo_choice(const QComboBox* combo);
void show_footer_text(QLabel* label, const QString& text);
// The object name of a list's footer label ("listFooter"), given by `set_footer` and
// `add_list_frame`.
void name_footer(QLabel* label);

// The part of a record list that does not depend on the record type: the view, the filter
// between it and the model, the search box and drop-down filters it follows, the selection.
class RecordTable : public QObject {
public:
    // The view of the list (see record_view), parented to `parent`, over `model`; this
    // object lives as long as the view.
    RecordTable(RecordModelBase* model, std::optional<int> stretch_column, QWidget* parent);

    QTableView* table() const { return view_; }
    RecordModelBase* model() const { return model_; }
    // The search box and the drop-down filters the list follows; each change re-applies them.
    void set_search(QLineEdit* search);
    // Sorting by a click on a header, for lists whose page offers it.
    void set_sortable(bool sortable);

    // Makes the row of `id` the current, selected one; false when no shown row has it.
    bool select(const QUuid& id);
    // The id of the selected row's record, nothing without a selection.
    std::optional<QUuid> selected_id() const;

protected:
    // The model row of the selected record, nothing without a selection.
    std::optional<std::size_t> selected_row() const;
    // The model rows shown, in view order.
    std::vector<std::size_t> shown_rows() const;
    // Replaces the rows: `fill` swaps the records into the model. The search keys of the new
    // rows come from `keys()` (none when the list has no search); the selected record stays
    // selected when it is still shown.
    void refill(const std::function<void(const std::function<void()>&)>& fill, bool searched,
        const std::function<std::vector<QString>()>& keys);
    // The drop-down filters: `keeps()` gives, for the choices made now, whether a model row
    // stays; checked after the search. No function when the list has no drop-down.
    using Keeps = std::function<bool(std::size_t)>;
    void set_keeps(std::function<Keeps()> keeps);
    void watch(QComboBox* filter);
    // The search keys of every row made again (a searched column's text changed).
    void gather_keys(std::vector<QString> keys);
    // Filters the rows again after a change of the search or a drop-down.
    void apply();

    virtual void applied() = 0;
    virtual void selection_changed() = 0;
    virtual void opened() = 0;

private:
    RecordModelBase* model_;
    RecordFilter* filter_;
    QTableView* view_;
    QLineEdit* search_ = nullptr;
    std::function<Keeps()> keeps_;
    bool refilling_ = false;
};

// A list of records in a table: each column defined once, search, drop-down filters, a
// footer, sorting where asked. The page fills it with what its callable read and asks it
// for the selected record; it keeps the records it was last filled with. The table is a
// view over a model of those records: a cell's text is made when it is painted, the search
// texts of a row once per fill, and a search keystroke only filters.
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
        : RecordList(new RecordModel<Record>(std::move(columns), nullptr), stretch_column, parent)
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
    void set_footer(QLabel* label, Footer text)
    {
        name_footer(label);
        footer_ = label;
        footer_text_ = std::move(text);
    }
    // Called with the selected record (nullptr for none) whenever the selection changes, and
    // after every fill and filter change.
    void on_selection(std::function<void(const Record*)> changed) { changed_ = std::move(changed); }
    // Called with the record of a double-clicked row.
    void on_open(std::function<void(const Record&)> open) { open_ = std::move(open); }
    // Shows the cells of one column again, for a column whose text follows a choice of the
    // page (its filters are applied after).
    void rewrite_column(int column)
    {
        model_->column_changed(column);
        if (columns()[static_cast<std::size_t>(column)].searched) {
            gather_keys(make_search_keys(
                records().size(), [this](std::size_t row) { return key(row); }));
            apply();
        }
    }
    // Colours each row by its record; no value leaves the design's colours.
    void set_row_colours(std::function<std::optional<RowColours>(const Record&)> colours)
    {
        model_->set_row_colours(std::move(colours));
    }

    void fill(std::vector<Record> records)
    {
        refill([&](const std::function<void()>& gathered) {
            model_->fill(std::move(records), gathered);
        }, searched(), [this] {
            return make_search_keys(
                model_->records().size(), [this](std::size_t row) { return key(row); });
        });
    }

    using Keyed = KeyedRecords<Record>;
    // Makes a Keyed list on any thread (a page's read, off the window's thread), with the
    // list's columns as they are now: fill_keyed() then only swaps the records and keys in. For
    // lists whose searched texts depend on their record alone.
    std::function<Keyed(std::vector<Record>)> keyer() const
    {
        return [columns = columns(), fields = search_fields_, searched = searched()](
                   std::vector<Record> records) {
            Keyed keyed { std::move(records), {} };
            if (searched) {
                keyed.keys = make_search_keys(keyed.records.size(), [&](std::size_t row) {
                    return record_key(keyed.records[row], fields, columns);
                });
            }
            return keyed;
        };
    }
    void fill_keyed(Keyed keyed)
    {
        refill([&](const std::function<void()>& gathered) {
            model_->fill(std::move(keyed.records), gathered);
        }, searched(), [&] {
            return keyed.keys.size() == records().size()
                ? std::move(keyed.keys)
                : make_search_keys(
                      records().size(), [this](std::size_t row) { return key(row); });
        });
    }

    const std::vector<Record>& records() const { return model_->records(); }
    // The selected record, nullptr without a selection.
    const Record* selected() const
    {
        const std::optional<std::size_t> row = selected_row();
        return row ? &model_->record(*row) : nullptr;
    }
    // The records of the rows shown, in list order.
    std::vector<const Record*> shown() const
    {
        std::vector<const Record*> list;
        const std::vector<std::size_t> rows = shown_rows();
        list.reserve(rows.size());
        for (const std::size_t row : rows) {
            list.push_back(&model_->record(row));
        }
        return list;
    }

protected:
    void applied() override
    {
        if (footer_ && footer_text_) {
            show_footer_text(footer_, footer_text_(shown(), records().size()));
        }
        selection_changed();
    }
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
    RecordList(RecordModel<Record>* model, std::optional<int> stretch_column, QWidget* parent)
        : RecordTable(model, stretch_column, parent)
        , model_(model)
    {
        set_keeps([this]() -> Keeps {
            if (filters_.empty()) {
                return {};
            }
            std::vector<QVariant> choices;
            for (const auto& filter : filters_) {
                choices.push_back(combo_choice(filter.first));
            }
            return [this, choices = std::move(choices)](std::size_t row) {
                const Record& record = model_->record(row);
                for (std::size_t f = 0; f < filters_.size(); ++f) {
                    if (!filters_[f].second(record, choices[f])) {
                        return false;
                    }
                }
                return true;
            };
        });
    }

    const std::vector<Column<Record>>& columns() const { return model_->columns(); }

    bool searched() const
    {
        if (search_fields_) {
            return true;
        }
        for (const Column<Record>& column : columns()) {
            if (column.searched) {
                return true;
            }
        }
        return false;
    }

    // The row's search texts: its own search fields, then every searched column's text.
    QString key(std::size_t row) const
    {
        return record_key(model_->record(row), search_fields_, columns());
    }
    static QString record_key(const Record& record,
        const std::function<QStringList(const Record&)>& fields,
        const std::vector<Column<Record>>& columns)
    {
        QStringList texts = fields ? fields(record) : QStringList();
        for (const Column<Record>& column : columns) {
            if (column.searched) {
                texts.append(column.search_text ? column.search_text(record) : column.text(record));
            }
        }
        return search_texts_key(texts);
    }

    RecordModel<Record>* model_;
    std::function<QStringList(const Record&)> search_fields_;
    std::vector<std::pair<QComboBox*, Filter>> filters_;
    QLabel* footer_ = nullptr;
    Footer footer_text_;
    std::function<void(const Record*)> changed_;
    std::function<void(const Record&)> open_;
};

// The search card (the search box with `placeholder`, the page's drop-down filters, "Yenile"),
// the card holding the table, and the footer label under it, added to `layout` in that order.
struct ListFrame {
    QLineEdit* search = nullptr;
    QLabel* footer = nullptr;
};
ListFrame add_list_frame(QWidget* page, QVBoxLayout* layout, const QString& placeholder,
    QTableView* table, std::function<void()> refresh, const QString& empty_footer,
    std::initializer_list<QWidget*> filters = {});

} // namespace erp::presentation
