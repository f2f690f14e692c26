// A page's list filled and painted, without a database: a record list of N rows of twelve
// columns (text, dates, amounts; every row coloured, as the income and expense list is) made,
// filled, shown and grabbed offscreen. What a screen adds to its calls for its largest table.

#include "core/decimal.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/record_list.h"

#include <QApplication>
#include <QDate>
#include <QPixmap>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using erp::core::Decimal;
using erp::presentation::Column;
using erp::presentation::RecordList;
using erp::presentation::RowColours;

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
    const auto text = [](QString Entry::*field) {
        return [field](const Entry& e) { return e.*field; };
    };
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

QApplication& application()
{
    static int argc = 1;
    static char name[] = "record_list_bench";
    static char* argv[] = { name, nullptr };
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Never destroyed: the benchmark library ends the process after its own statics.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Made, filled with N rows, shown at a maximised window's size and painted.
void fill_and_paint(benchmark::State& state)
{
    application();
    const std::vector<Entry> records = entries(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<QWidget>();
        state.ResumeTiming();
        auto* list = new RecordList<Entry>(columns(), 6, host.get());
        list->set_row_colours([](const Entry& e) {
            return std::optional<RowColours>(e.kind == QStringLiteral("Gelir")
                    ? RowColours { QColor("#163d2a"), QColor("#b8f2c8") }
                    : RowColours { QColor("#4a1e24"), QColor("#ffb8b8") });
        });
        list->table()->setParent(host.get());
        list->table()->resize(1680, 900);
        host->resize(1680, 900);
        list->fill(records);
        host->show();
        settle();
        benchmark::DoNotOptimize(host->grab());
        state.PauseTiming();
        host.reset();
        settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(fill_and_paint)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

} // namespace
