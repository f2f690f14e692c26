// A page's list filled, painted and searched, without a database: a record list of N rows
// of twelve columns (text, dates, amounts; every row coloured, as the income and expense list
// is), beside a bare QTableView over a plain table model of the same records and columns with
// a QSortFilterProxyModel searching the same folded texts: the limit a list can come near.
//   fill_and_paint: records in hand to the painted table (the list made, filled, shown and
//     grabbed offscreen); bytes_per_row is what the filled table holds beyond its records.
//   keystroke: one character typed into the search of a filled list, to the repainted table.

#include "core/decimal.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using erp::core::Decimal;
using erp::presentation::Column;
using erp::presentation::RecordList;
using erp::presentation::RowColours;
// The id is the one field that no column shows; the currency is shown twice, in its own column and
// within the amount.
struct Entry {
    QUuid id;
    QDate date;
    QString kind;
    QString category;
    QString source;
    QString payer;
    QString document;
    QString description;
    Decimal amount;
    QString currency;
    QString status;
    QString actor;
    QString note;
};

// Rows are derived from their number, apart from the random id, so two runs of one size search and
// paint the same texts. Row 1234 is dated 20 May 2026 (1234 % 365 = 139 days after 1 January), is
// a "Gider" since 1234 % 3 is 1, has no payer since 1234 % 5 is 4, and has the amount 1334.50.
std::vector<Entry> entries(int rows)
{
    std::vector<Entry> result;
    result.reserve(static_cast<std::size_t>(rows));
    for (int n = 0; n < rows; ++n) {
        result.push_back({ .id = QUuid::createUuid(),
            .date = QDate(2026, 1, 1).addDays(n % 365),
            .kind = n % 3 == 0 ? QStringLiteral("Gelir") : QStringLiteral("Gider"),
            .category = QStringLiteral("OFIS-GIDER · Ofis Giderleri %1").arg(n % 17),
            .source = QStringLiteral("Banka · Poyraz Bankası · ****%1").arg(1000 + n % 9000),
            .payer = n % 5 == 0 ? QStringLiteral("Ayşe Yılmaz") : QString(),
            .document = QStringLiteral("FİŞ-%1").arg(n),
            .description = QStringLiteral("Kırtasiye ve yazıcı toneri, satır %1").arg(n),
            .amount = Decimal::parse(QString::number(100 + n % 90000) + QStringLiteral(".50")),
            .currency = QStringLiteral("TRY"),
            .status = QStringLiteral("Kapandı"),
            .actor = QStringLiteral("Yönetici"),
            .note = QString() });
    }
    return result;
}

std::vector<Column<Entry>> columns()
{
    // Turns a pointer to a QString member into the function a column needs. The member pointer is
    // captured by value, so the function stays valid after this lambda is gone.
    const auto text = [](QString Entry::*field) {
        return [field](const Entry& e) { return e.*field; };
    };
    // The date has a sort key of its own because its text starts with the day: as text, 01.12.2026
    // would come before 02.01.2026. The first eight columns are searched and the last four are
    // not, and the bare model builds its search keys from the same flags.
    return {
        { .header = QStringLiteral("Tarih"),
            .text = [](const Entry& e) { return e.date.toString(u"dd.MM.yyyy"); },
            .searched = true,
            .sort_key = [](const Entry& e) { return QVariant(e.date); } },
        { .header = QStringLiteral("Tür"), .text = text(&Entry::kind), .searched = true },
        { .header = QStringLiteral("Kategori"), .text = text(&Entry::category), .searched = true },
        { .header = QStringLiteral("Ödeme Kaynağı"), .text = text(&Entry::source), .searched = true },
        { .header = QStringLiteral("Ödeyen"), .text = text(&Entry::payer), .searched = true },
        { .header = QStringLiteral("Belge No"), .text = text(&Entry::document), .searched = true },
        { .header = QStringLiteral("Açıklama"), .text = text(&Entry::description), .searched = true },
        { .header = QStringLiteral("Tutar"),
            .text = [](const Entry& e) { return erp::presentation::money(e.amount, e.currency); },
            .amount = true,
            .searched = true },
        { .header = QStringLiteral("Durum"), .text = text(&Entry::status) },
        { .header = QStringLiteral("Kaydeden"), .text = text(&Entry::actor) },
        { .header = QStringLiteral("Para Birimi"), .text = text(&Entry::currency) },
        { .header = QStringLiteral("Not"), .text = text(&Entry::note) },
    };
}

// Each benchmark calls this before it makes a widget, since Qt needs the application object first;
// later calls return the same one. argc and argv are static because QApplication keeps referring
// to them for as long as it lives.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "record_list_bench";
    static char* argv[] = { name, nullptr };
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. A value given from outside wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Never destroyed: the benchmark library ends the process after its own statics.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// No event loop runs here, so layout requests and other queued events are delivered by hand.
// Handling one event can post another, hence several rounds instead of one.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Gives a colour pair for either kind and never an empty optional, so no row is left plain.
// BareModel's brushes hold the same four colours; change them together, or the two tables no
// longer paint the same thing.
std::optional<RowColours> colours(const Entry& e)
{
    return e.kind == QStringLiteral("Gelir") ? RowColours { QColor("#163d2a"), QColor("#b8f2c8") }
                                             : RowColours { QColor("#4a1e24"), QColor("#ffb8b8") };
}

// The resident memory of the process in bytes.
long resident_bytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // The second field of statm is the resident set counted in pages, and the factor takes a page
    // as 4096 bytes: 25,000 pages give 102,400,000 bytes. A failed read gives 0.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4096 : 0;
}

// The limit: a plain model answering the same cells, the same brushes and the same folded
// search texts, made once per fill.
class BareModel : public QAbstractTableModel {
public:
    explicit BareModel(std::vector<Column<Entry>> columns)
        : columns_(std::move(columns))
    {
    }
    void fill(std::vector<Entry> records)
    {
        // The reset brackets the records and their keys together. The proxy and the view start
        // over when it ends, and the filter then reads key() for source rows, so keys_ must be
        // complete and in the order of records_ by that time.
        beginResetModel();
        records_ = std::move(records);
        keys_.clear();
        keys_.reserve(records_.size());
        for (const Entry& e : records_) {
            QStringList texts;
            for (const Column<Entry>& column : columns_) {
                if (column.searched) {
                    texts.append(column.text(e));
                }
            }
            // The searched texts are joined in column order with a space between them, so one
            // contains() covers the whole row and a search may also match across two neighbouring
            // columns.
            keys_.push_back(erp::presentation::search_key(texts.join(QLatin1Char(' '))));
        }
        endResetModel();
    }
    // Takes a row of this model, not of the proxy, and does not check its range.
    const QString& key(int row) const { return keys_[static_cast<std::size_t>(row)]; }
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(records_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(columns_.size()); }
    // Cell texts are made anew on each request and not cached; the brushes are made once with the
    // model and handed out as shared copies. Roles without a case return an empty QVariant, which
    // leaves the view to its defaults.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const Entry& e = records_[static_cast<std::size_t>(index.row())];
        const Column<Entry>& column = columns_[static_cast<std::size_t>(index.column())];
        switch (role) {
        case Qt::DisplayRole:
            return column.text(e);
        case Qt::TextAlignmentRole:
            return column.amount ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        case Qt::BackgroundRole:
            return QVariant::fromValue(e.kind == QStringLiteral("Gelir") ? income_ : expense_);
        case Qt::ForegroundRole:
            return QVariant::fromValue(e.kind == QStringLiteral("Gelir") ? income_text_ : expense_text_);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            return columns_[static_cast<std::size_t>(section)].header;
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    std::vector<Column<Entry>> columns_;
    std::vector<Entry> records_;
    std::vector<QString> keys_;
    QBrush income_ { QColor("#163d2a") }, income_text_ { QColor("#b8f2c8") };
    QBrush expense_ { QColor("#4a1e24") }, expense_text_ { QColor("#ffb8b8") };
};

class BareFilter : public QSortFilterProxyModel {
public:
    void search(const QString& key)
    {
        // The typed text is folded by the same function as the row keys; otherwise the plain
        // contains() in filterAcceptsRow could miss rows that differ only in what folding removes.
        // invalidate() then has the rows filtered again.
        key_ = erp::presentation::search_key(key);
        invalidate();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override
    {
        // An empty search accepts each row without looking at its key. The cast is unchecked, so
        // the source model must be a BareModel, and the row is already a source row, as key()
        // expects.
        return key_.isEmpty() || static_cast<const BareModel*>(sourceModel())->key(row).contains(key_);
    }

private:
    QString key_;
};

// One window with a search box and a table, as a page has them, at a maximised size.
struct Window {
    // Declared first because members are initialised in order and the two below take it as their
    // parent. The host owns its child widgets and its layout, so destroying the window destroys
    // them too.
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    QLineEdit* search = new QLineEdit(host.get());
    QVBoxLayout* layout = new QVBoxLayout(host.get());

    Window()
    {
        layout->addWidget(search);
        host->resize(1680, 900);
    }
    void paint()
    {
        // The window is shown on the first call only; later calls just repaint it. Pending events
        // are handled before the grab, so the picture has the current layout and rows, and grab()
        // renders the widgets at once, which puts the painting inside the caller's timing.
        if (!host->isVisible()) {
            host->show();
        }
        settle();
        benchmark::DoNotOptimize(host->grab());
    }
};

// The bare table, as the kit's view is set up: rows of one height, columns sized once.
QTableView* bare_view(QAbstractItemModel* model, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return view;
}

void fill_and_paint(benchmark::State& state)
{
    application();
    const std::vector<Entry> records = entries(static_cast<int>(state.range(0)));
    long grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // fill() takes its records by move, so each iteration needs a fresh copy. It is made with
        // the clock stopped and before the memory is read, which leaves the records themselves out
        // of both the time and the growth.
        std::vector<Entry> copy = records;
        Window window;
        settle();
        const long before = resident_bytes();
        state.ResumeTiming();
        auto* list = new RecordList<Entry>(columns(), 6, window.host.get());
        list->set_row_colours(colours);
        list->set_search(window.search);
        window.layout->addWidget(list->table());
        list->fill(std::move(copy));
        window.paint();
        state.PauseTiming();
        // Read while the window and its table are still alive, as the growth is meant to show what
        // a filled table holds.
        grown += resident_bytes() - before;
        state.ResumeTiming();
    }
    // The mean growth of one iteration, divided by the rows: 60,000,000 bytes over 3 iterations of
    // 10,000 rows make 2,000 bytes per row.
    state.counters["bytes_per_row"] = benchmark::Counter(static_cast<double>(grown)
        / static_cast<double>(state.iterations()) / static_cast<double>(state.range(0)));
}

void bare_fill_and_paint(benchmark::State& state)
{
    application();
    const std::vector<Entry> records = entries(static_cast<int>(state.range(0)));
    long grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Entry> copy = records;
        Window window;
        settle();
        const long before = resident_bytes();
        state.ResumeTiming();
        auto* model = new BareModel(columns());
        auto* filter = new BareFilter;
        filter->setSourceModel(model);
        // setSourceModel and setModel take no ownership, so parents are set by hand: the model
        // belongs to the filter, the filter to the view and the view to the host. The whole chain
        // goes with the window at the end of the iteration.
        model->setParent(filter);
        QTableView* view = bare_view(filter, window.host.get());
        filter->setParent(view);
        window.layout->addWidget(view);
        // The view is already attached, so the reset travels through the proxy to it as part of
        // the measured work. The columns are sized afterwards, because an empty table would have
        // only its headers to measure.
        model->fill(std::move(copy));
        view->resizeColumnsToContents(); // measures the first rows only beyond 1,000
        window.paint();
        state.PauseTiming();
        grown += resident_bytes() - before;
        state.ResumeTiming();
    }
    state.counters["bytes_per_row"] = benchmark::Counter(static_cast<double>(grown)
        / static_cast<double>(state.iterations()) / static_cast<double>(state.range(0)));
}

// What is typed: one character more, one less, over and over (a row in ten thousand matches).
const QString kTyped[] = { QStringLiteral("satır 1234"), QStringLiteral("satır 123") };

void keystroke(benchmark::State& state)
{
    application();
    Window window;
    auto* list = new RecordList<Entry>(columns(), 6, window.host.get());
    list->set_row_colours(colours);
    list->set_search(window.search);
    window.layout->addWidget(list->table());
    // Filling and the first paint stay ahead of the loop, so an iteration covers one change of the
    // search text and the repaint that follows.
    list->fill(entries(static_cast<int>(state.range(0))));
    window.paint();
    std::size_t typed = 0;
    for (auto _ : state) {
        // Alternating between the two texts makes each call a real change; setting the text
        // already there would emit no textChanged and start no search.
        window.search->setText(kTyped[typed++ % 2]);
        window.paint();
    }
    state.counters["rows_shown"] = static_cast<double>(list->shown().size());
}

void bare_keystroke(benchmark::State& state)
{
    application();
    Window window;
    auto* model = new BareModel(columns());
    auto* filter = new BareFilter;
    filter->setSourceModel(model);
    QTableView* view = bare_view(filter, window.host.get());
    window.layout->addWidget(view);
    model->fill(entries(static_cast<int>(state.range(0))));
    view->resizeColumnsToContents();
    // textChanged is also emitted for setText, and within one thread the slot runs directly, so
    // the rows are filtered before setText returns and paint() draws the result.
    QObject::connect(window.search, &QLineEdit::textChanged, filter, &BareFilter::search);
    window.paint();
    std::size_t typed = 0;
    for (auto _ : state) {
        window.search->setText(kTyped[typed++ % 2]);
        window.paint();
    }
    // Depends on the text typed last, which is the longer one after an odd number of iterations.
    // Among 10,000 rows "satır 1234" stands in one description, while "satır 123" stands in
    // eleven: 123 and 1230 to 1239.
    state.counters["rows_shown"] = static_cast<double>(filter->rowCount());
}

void sizes(benchmark::internal::Benchmark* bench)
{
    // Both kinds of table get the same row counts, so their results can be set side by side; the
    // time reported is wall-clock time.
    bench->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The fills run exactly three times, which makes bytes_per_row a mean over three windows. For the
// keystrokes the library picks the count to reach half a second and may call the function several
// times to find it, repeating the setup each time.
BENCHMARK(fill_and_paint)->Apply(sizes)->Iterations(3);
BENCHMARK(bare_fill_and_paint)->Apply(sizes)->Iterations(3);
BENCHMARK(keystroke)->Apply(sizes)->MinTime(0.5);
BENCHMARK(bare_keystroke)->Apply(sizes)->MinTime(0.5);

} // namespace
