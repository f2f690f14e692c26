/*
 * Runs a list screen's table: a model's rows pass through a filter into a view, and a selected or
 * shown row is mapped back to the model's row. Typing in the search box or changing a watched
 * drop-down goes through apply(), new data comes in through refill(), and both end in applied(). A
 * refill remembers the selection by id, because a row number can name another record afterwards.
 * make_search_keys() builds one search key per row, and add_list_frame() lays out the search row,
 * the table and the footer.
 */
#include "presentation/qt/widgets/record_list.h"

#include "presentation/qt/widgets/record_view.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>
#include <thread>

namespace erp::presentation {

namespace {

// Search keys are made on one thread up to this many rows a thread, on up to kMaxThreads.
constexpr std::size_t kRowsPerThread = 20000;
constexpr std::size_t kMaxThreads = 8;

} // namespace

RecordTable::RecordTable(
    RecordModelBase* model, std::optional<int> stretch_column, QWidget* parent)
    : QObject(nullptr)
    , model_(model)
    , filter_(new RecordFilter(model, nullptr))
    , view_(record_view(filter_,
          stretch_column ? std::vector<int> { *stretch_column } : std::vector<int> {}, parent))
{
    // The view exists only once the initialisers have run, so the parent is set here; from then on
    // the view owns this object, and the filter owns the model.
    setParent(view_);
    model_->setParent(filter_);
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] {
            // A refill clears and restores the selection; the flag keeps these passing changes
            // away from selection_changed().
            if (!refilling_) {
                selection_changed();
            }
        });
    connect(view_, &QAbstractItemView::doubleClicked, this, [this] { opened(); });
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

void RecordTable::set_keeps(std::function<Keeps()> keeps)
{
    keeps_ = std::move(keeps);
}

void RecordTable::set_sortable(bool sortable)
{
    view_->setSortingEnabled(sortable);
}

void RecordTable::apply()
{
    // keeps_ is called anew each time, so it can read the drop-downs as they stand now; without a
    // search box the key is empty.
    filter_->refilter(search_ ? search_key(search_->text()) : QString(), keeps_ ? keeps_() : Keeps());
    applied();
}

// `key` may run on several threads at once, so it must not change shared data without its own
// locking.
std::vector<QString> make_search_keys(
    std::size_t rows, const std::function<QString(std::size_t)>& key)
{
    std::vector<QString> keys(rows);
    // 50,000 rows give 50,000 / 20,000 = 2 threads if the machine runs two; hardware_concurrency()
    // may return 0 when it can't tell, hence the floor of 1.
    const std::size_t threads = rows < kRowsPerThread
        ? 1
        : std::min<std::size_t>({ rows / kRowsPerThread, kMaxThreads,
              std::max(1U, std::thread::hardware_concurrency()) });
    const auto make = [&](std::size_t from, std::size_t to) {
        for (std::size_t row = from; row < to; ++row) {
            keys[row] = key(row);
        }
    };
    if (threads == 1) {
        make(0, rows);
    } else {
        std::vector<std::jthread> workers;
        // Rounded up so that the blocks cover every row: 50,001 rows on 2 threads make a step of
        // 25,001, and the one worker takes the last 25,000.
        const std::size_t step = (rows + threads - 1) / threads;
        for (std::size_t from = step; from < rows; from += step) {
            workers.emplace_back(make, from, std::min(rows, from + step));
        }
        // The calling thread does the first block itself. The workers join as the vector goes out
        // of scope, before `keys` is returned, and need no lock because each writes only its own
        // rows.
        make(0, std::min(rows, step));
    }
    return keys;
}

void RecordTable::gather_keys(std::vector<QString> keys)
{
    filter_->set_keys(std::move(keys));
}

void RecordTable::refill(const std::function<void(const std::function<void()>&)>& fill,
    bool searched, const std::function<std::vector<QString>()>& keys)
{
    const std::optional<QUuid> kept = selected_id();
    {
        // The search and the drop-downs read the new rows as the filter takes them in.
        const QScopedValueRollback quiet(refilling_, true);
        filter_->set_filter(
            search_ ? search_key(search_->text()) : QString(), keeps_ ? keeps_() : Keeps());
        // keys() runs only when `fill` calls this function, and not at all without `searched`: the
        // filter then gets an empty list.
        fill([&] { filter_->set_keys(searched ? keys() : std::vector<QString> {}); });
        // The reset cleared the selection; the record selected before is selected again.
        if (kept) {
            select(*kept);
        }
    }
    applied();
}

std::optional<std::size_t> RecordTable::selected_row() const
{
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    // The view counts the filter's rows; callers need the position in the model.
    const QModelIndex source = filter_->mapToSource(rows.first());
    if (!source.isValid()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(source.row());
}

std::optional<QUuid> RecordTable::selected_id() const
{
    const std::optional<std::size_t> row = selected_row();
    if (!row) {
        return std::nullopt;
    }
    // The record's id is read from the user role of column 0; an invalid value there counts as no
    // id.
    const QVariant id = model_->index(static_cast<int>(*row), 0).data(Qt::UserRole);
    return id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt;
}

std::vector<std::size_t> RecordTable::shown_rows() const
{
    const int count = filter_->rowCount();
    std::vector<std::size_t> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        // The result follows the order on screen, but its numbers are model rows.
        rows.push_back(static_cast<std::size_t>(filter_->mapToSource(filter_->index(row, 0)).row()));
    }
    return rows;
}

// Returns false and leaves the selection as it is when no row has `id` or the filter hides that
// row.
bool RecordTable::select(const QUuid& id)
{
    const int rows = model_->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex source = model_->index(row, 0);
        if (source.data(Qt::UserRole).toUuid() != id) {
            continue;
        }
        const QModelIndex shown = filter_->mapFromSource(source);
        if (!shown.isValid()) {
            return false;
        }
        // Whole rows are selected because selected_row() asks for selectedRows(), which leaves out
        // a row with only some of its cells selected.
        view_->selectionModel()->setCurrentIndex(
            shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view_->scrollTo(shown);
        return true;
    }
    return false;
}

QVariant combo_choice(const QComboBox* combo)
{
    return combo->currentData();
}

void show_footer_text(QLabel* label, const QString& text)
{
    label->setText(text);
}

void name_footer(QLabel* label)
{
    label->setObjectName(QStringLiteral("listFooter"));
}

ListFrame add_list_frame(QWidget* page, QVBoxLayout* layout, const QString& placeholder,
    QTableView* table, std::function<void()> refresh, const QString& empty_footer,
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
    name_footer(frame.footer);
    // Plain text, so that a "<" in the footer is shown as it stands and not read as markup.
    frame.footer->setTextFormat(Qt::PlainText);
    layout->addWidget(frame.footer);
    return frame;
}

} // namespace erp::presentation
