/*
 * Builds the reports page and keeps it filled from one ReportSnapshot. The constructor lays out
 * the cards, period texts, chart and month table with placeholders and queues the first refresh.
 * refresh hands get_snapshot to the background reader, whose result goes into snapshot_ and from
 * there through show_snapshot into the widgets. The CSV export writes that same stored snapshot.
 * Card titles double as the keys of values_, so a title must be spelled alike in the title arrays
 * and in show_snapshot.
 */
#include "presentation/qt/reports/reports_page.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/reports/report_csv.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/bar_chart_widget.h"
#include "presentation/qt/widgets/card_grid.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <utility>

namespace erp::presentation {

using application::backoffice::MonthlyPoint;
using application::backoffice::PeriodSummary;
using application::backoffice::ReportSnapshot;

namespace {

const QString kTitle = QStringLiteral("Raporlar");
// Must equal one of the titles in the arrays below: values_.at(kCriticalTitle) throws
// std::out_of_range in the constructor when no card carries it.
const QString kCriticalTitle = QStringLiteral("Kritik Kayıt");

// The figure cards in their order, five a row.
constexpr std::array<const char*, 5> kFirstRow
    = { "Alacaklar", "Borçlar", "Kasa Toplamı", "Banka Toplamı", "Stok Değeri" };
constexpr std::array<const char*, 5> kSecondRow
    = { "Toplam Satış", "Toplam Alış", "Diğer Gelir", "Diğer Gider", "Kritik Kayıt" };

QString period_text(const PeriodSummary& period)
{
    // Each single arg() replaces the lowest marker still left, so the order of the calls decides
    // which count lands in %1 to %6. The three amounts share one call and fill %7 to %9 together.
    return QStringLiteral("İş: %1 · Teslim: %2 · Yeni cari: %3\n"
                          "Görüşme: %4 · Teklif: %5 (kabul: %6)\n"
                          "Tahsilat: %7 · Gider: %8 · Net: %9")
        .arg(period.job_count)
        .arg(period.delivered_jobs)
        .arg(period.new_customers)
        .arg(period.meeting_count)
        .arg(period.quote_count)
        .arg(period.accepted_quotes)
        .arg(money(period.collections), money(period.expenses), money(period.net));
}

// One of the month's amounts, right-aligned.
Column<MonthlyPoint> amount_column(
    const QString& header, std::function<core::Decimal(const MonthlyPoint&)> amount)
{
    // The getter is moved into the closure, so the column owns it after this function returns.
    // Being a std::function, it takes a lambda as well as a member function such as
    // &MonthlyPoint::net.
    return { .header = header,
        .text
        = [amount = std::move(amount)](const MonthlyPoint& point) { return money(amount(point)); },
        .amount = true };
}

// Returns the body label, not the card, because the caller only needs to replace the placeholder
// text later. Both cards get stretch 1 and so share the row evenly.
QLabel* period_card(const QString& heading, QHBoxLayout* row, QWidget* parent)
{
    const Card card = card_widget(parent);
    auto* title = new QLabel(heading, card.frame);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setTextFormat(Qt::PlainText);
    auto* text = new QLabel(QStringLiteral("Hazırlanıyor…"), card.frame);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    card.layout->addWidget(title);
    card.layout->addWidget(text);
    row->addWidget(card.frame, 1);
    return text;
}

} // namespace

ReportsPage::ReportsPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = page_layout(this);

    const PageHeader header = page_header(kTitle,
        QStringLiteral("Finansal durum, satış, alış, nakit, banka ve stok değerlerini tek ekranda "
                       "inceleyin."));
    header.actions->addWidget(normal_button(
        QStringLiteral("CSV Dışa Aktar"), [this] { export_csv(); }, this));
    header.actions->addWidget(normal_button(
        QStringLiteral("Yenile"), [this] { refresh(); }, this));
    layout->addLayout(header.header);

    // Two rows of five where the page is wide enough for the figures, more rows where not.
    cards_ = new CardGrid(5, this);
    for (const auto& titles : { kFirstRow, kSecondRow }) {
        for (const char* name : titles) {
            // The titles are char arrays with non-ASCII letters; show_snapshot decodes its own
            // titles with fromUtf8 too, so both sides arrive at equal map keys.
            const QString title = QString::fromUtf8(name);
            QLabel* value = nullptr;
            cards_->add(metric_card(title, QStringLiteral("₺0,00"), &value, this));
            values_[title] = value;
        }
    }
    // The critical records read as a figure with its words: the counts at the figures' size,
    // the words small, so the line fits its card ("7 düşük stok / 12 gecikmiş").
    values_.at(kCriticalTitle)->setTextFormat(Qt::RichText);
    values_.at(kCriticalTitle)->setWordWrap(true); // the grid measures its cards by their width
    cards_->setObjectName(QStringLiteral("reportCards"));
    layout->addWidget(cards_);

    auto* periods = new QHBoxLayout;
    periods->setSpacing(10);
    week_ = period_card(QStringLiteral("Bu Hafta"), periods, this);
    month_ = period_card(QStringLiteral("Bu Ay"), periods, this);
    layout->addLayout(periods);

    // The six months drawn and listed side by side, so the table shows every month.
    auto* months = new QHBoxLayout;
    months->setSpacing(10);
    chart_ = new BarChartWidget(QStringLiteral("Son 6 Ay Finans Hareketi"), this);
    months->addWidget(chart_, 2);

    months_ = new RecordList<MonthlyPoint>(
        { { .header = QStringLiteral("Dönem"),
              .text = [](const MonthlyPoint& point) { return point.period; } },
            amount_column(QStringLiteral("Satış"), [](const MonthlyPoint& p) { return p.sales; }),
            amount_column(
                QStringLiteral("Alış"), [](const MonthlyPoint& p) { return p.purchases; }),
            amount_column(QStringLiteral("Gelir"), [](const MonthlyPoint& p) { return p.income; }),
            amount_column(QStringLiteral("Gider"), [](const MonthlyPoint& p) { return p.expense; }),
            amount_column(QStringLiteral("Net"), &MonthlyPoint::net) },
        0, this);
    // Stretch 3 against the chart's 2 shares the row's width in that proportion, leaving the
    // larger part to the six columns.
    months->addWidget(months_->table(), 3);
    // The cards and period texts were added without a stretch, so the page's spare height goes to
    // this row.
    layout->addLayout(months, 1);

    reader_ = new BackgroundRead(this, Failure::operation(kTitle));
    // Waits until control is back in the event loop, when the page is fully constructed. Tied to
    // this, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void ReportsPage::refresh()
{
    // The read gets its own copy of the callable and does not capture the page, because it runs
    // off the window's thread. Widgets and snapshot_ are touched only in the second callback.
    reader_->run([read = callables_.get_snapshot] { return read(); },
        [this](ReportSnapshot snapshot) {
            snapshot_ = std::move(snapshot);
            show_snapshot(*snapshot_);
        });
}

void ReportsPage::show_snapshot(const ReportSnapshot& s)
{
    // Pairs nine titles with pointers into s, which outlives the loop, so no amount is copied. The
    // tenth card holds two counts instead of an amount and is filled separately below.
    const std::array<std::pair<const char*, const core::Decimal*>, 9> figures { {
        { "Alacaklar", &s.receivables },
        { "Borçlar", &s.payables },
        { "Kasa Toplamı", &s.cash_total },
        { "Banka Toplamı", &s.bank_total },
        { "Stok Değeri", &s.stock_value },
        { "Toplam Satış", &s.sales_total },
        { "Toplam Alış", &s.purchase_total },
        { "Diğer Gelir", &s.income_total },
        { "Diğer Gider", &s.expense_total },
    } };
    for (const auto& [title, value] : figures) {
        values_.at(QString::fromUtf8(title))->setText(money(*value));
    }
    // A template of its own: its %1 is filled before the result enters the outer text. Counts of 3
    // and 0 give "3 düşük stok / 0 gecikmiş", so a zero is still shown.
    const QString words = QStringLiteral("<span style=\"font-size: 8pt; font-weight: 600\">%1</span>");
    values_.at(kCriticalTitle)
        ->setText(QStringLiteral("%1%2%3%4")
                      .arg(s.low_stock_count)
                      .arg(words.arg(QStringLiteral(" düşük stok / ")))
                      .arg(s.overdue_count)
                      .arg(words.arg(QStringLiteral(" gecikmiş"))));
    // Comes after all ten values are set, since new texts change the widths the grid measures.
    cards_->refit();
    week_->setText(period_text(s.weekly));
    month_->setText(period_text(s.current_month));

    std::vector<BarChartEntry> bars;
    bars.reserve(s.monthly.size());
    for (const MonthlyPoint& point : s.monthly) {
        // The double serves the drawing only; the table formats the Decimal from net() through
        // money().
        bars.push_back({ point.period, point.net().to_double() });
    }
    chart_->set_data(std::move(bars));

    months_->fill(s.monthly);
}

void ReportsPage::export_csv()
{
    // Until a first read has succeeded there is nothing to write, and the button does nothing.
    if (!snapshot_) {
        return;
    }
    guarded(this, Failure::operation(kTitle), [this] {
        const QString path = dialogs().save_file(this, QStringLiteral("Raporu Kaydet"),
            QDir::current().filePath(QStringLiteral("velkordin_erp_raporu.csv")),
            QStringLiteral("CSV Dosyası (*.csv)"));
        // An empty path means no file was chosen; this leaves only the lambda, without a message.
        if (path.isEmpty()) {
            return;
        }
        // snapshot_ is replaced by later reads but never cleared, so the check at the top still
        // holds here. A failed write throws and skips the success message.
        write_report_csv(path, *snapshot_);
        dialogs().information(this, kTitle, QStringLiteral("CSV raporu kaydedildi."));
    });
}

} // namespace erp::presentation
