// The reports page over a fake snapshot: what it shows, what the CSV holds (read back by
// Python's csv module), and the failures it reports.
#include "core/exceptions.h"
#include "presentation/qt/reports/report_csv.h"
#include "presentation/qt/reports/reports_page.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "presentation/qt/widgets/bar_chart_widget.h"
#include "support/page_test.h"
#include "ui/reports/report_samples.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using erp::application::backoffice::MonthlyPoint;
using erp::application::backoffice::ReportSnapshot;
using erp::core::Decimal;
using erp::testing::press;
using erp::testing::visible_rows;

// Stands in for the report source. The callable captures this, so a test can change snapshot or
// failure while a page is open and the next read sees it; the fake must therefore outlive the
// page's reads and keep its address.
struct FakeReports {
    ReportSnapshot snapshot = erp::testing::busy_report();
    std::function<void()> failure;
    int reads = 0;

    ReportsPage::Callables callables()
    {
        return { .get_snapshot = [this] {
            ++reads;
            if (failure) {
                failure();
            }
            return snapshot;
        } };
    }
};

// The value of each figure card by its title.
std::map<QString, QString> cards(QWidget& page)
{
    std::map<QString, QString> values;
    for (auto* card : page.findChildren<QFrame*>(QStringLiteral("metricCard"))) {
        // As the user reads it: a value in rich text by its words.
        const QLabel* value = card->findChild<QLabel*>(QStringLiteral("metricValue"));
        // Keyed by title, so two cards with one title would collapse into one entry; the check for
        // ten entries relies on the titles being different.
        values[card->findChild<QLabel*>(QStringLiteral("metricTitle"))->text()]
            = value->textFormat() == Qt::RichText
            ? QTextDocumentFragment::fromHtml(value->text()).toPlainText()
            : value->text();
    }
    return values;
}

// The text under the heading of a period card.
QString period(QWidget& page, const QString& heading)
{
    for (auto* card : page.findChildren<QFrame*>(QStringLiteral("card"))) {
        const auto labels = card->findChildren<QLabel*>();
        // The name card is not enough to identify a period, so the frame must hold exactly two
        // labels, the first being the heading. If none matches, the result is an empty string and
        // the caller's comparison fails.
        if (labels.size() == 2 && labels[0]->text() == heading) {
            return labels[1]->text();
        }
    }
    return {};
}

// The records of a CSV file as Python's csv module reads them (UTF-8 with its byte-order
// mark, ";" between fields).
std::vector<QStringList> read_with_python(const QString& path)
{
    // strict=True makes the reader raise on malformed input, which shows up as a nonzero exit
    // code. utf-8-sig drops the byte-order mark from the first field, newline='' leaves line ends
    // to the csv module, and json.dumps writes plain ASCII, so Turkish letters do not depend on
    // the output encoding.
    QProcess python;
    python.start(QStringLiteral("python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import csv, json, sys\n"
                           "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                           "    rows = list(csv.reader(f, delimiter=';', strict=True))\n"
                           "sys.stdout.write(json.dumps(rows))\n"),
            path });
    // A fatal ASSERT needs a function returning void, so these checks record the failure and go
    // on. After a failed run there is no JSON to parse, and the caller gets no rows.
    EXPECT_TRUE(python.waitForFinished(30000)) << "python3 is needed to read the CSV back";
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::vector<QStringList> rows;
    for (const auto& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const auto& field : row.toArray()) {
            fields.append(field.toString());
        }
        rows.push_back(fields);
    }
    return rows;
}

// Adds the table lookup and the export to the shared page fixture, from which fake, boxes and
// open() come. Data meant for the first read has to be in fake before open().
class ReportsPageTest : public erp::testing::PageTest<ReportsPage, FakeReports> {
protected:
    ReportsPageTest()
        : PageTest(QSize(1200, 900))
    {
    }

    // The monthly table, the page's only one.
    static QTableView& table(ReportsPage& page) { return erp::testing::data_table(page); }

    // The CSV the page writes for the current snapshot: the save dialog answered with a file.
    QByteArray exported(ReportsPage& page)
    {
        const QString path = folder.filePath(QStringLiteral("rapor.csv"));
        // The answer is queued before the press because the dialog asks for it while the press is
        // handled. Without a queued file the dialog counts as cancelled.
        boxes.files.push_back(path);
        press(page, QStringLiteral("CSV Dışa Aktar"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Each test has its own folder, removed with the fixture, so a check for an empty folder sees
    // only what that test wrote.
    QTemporaryDir folder;
};

TEST_F(ReportsPageTest, BeforeTheFirstReadEveryCardIsZeroAndTheExportDoesNothing)
{
    ReportsPage page(fake.callables()); // the first refresh has not run yet
    // Even Kritik Kayıt, which later shows two counts in words, starts with the money zero. The
    // size check below keeps an empty map from passing this loop.
    for (const auto& [title, value] : cards(page)) {
        EXPECT_EQ(value, QStringLiteral("₺0,00")) << title.toStdString();
    }
    EXPECT_EQ(cards(page).size(), 10U);
    EXPECT_EQ(period(page, QStringLiteral("Bu Hafta")), QStringLiteral("Hazırlanıyor…"));
    EXPECT_EQ(period(page, QStringLiteral("Bu Ay")), QStringLiteral("Hazırlanıyor…"));
    page.export_csv();
    EXPECT_TRUE(boxes.calls().empty()) << "no file is asked for";
}

TEST_F(ReportsPageTest, TheSnapshotFillsTheCardsPeriodsChartAndTable)
{
    // Two months picked for their signs: 1000 + 200 - 300 - 50 = 850 and 100 + 0 - 900 - 1234.50 =
    // -2034.50. The same net must appear in the table's last column and as the value of the bar.
    fake.snapshot.monthly = {
        { "03.2026", Decimal::parse("1000.00"), Decimal::parse("300.00"), Decimal::parse("200.00"),
            Decimal::parse("50.00") },
        { "04.2026", Decimal::parse("100.00"), Decimal::parse("900.00"), Decimal::parse("0.00"),
            Decimal::parse("1234.50") },
    };
    auto page = open();
    const auto values = cards(*page);
    EXPECT_EQ(values.at("Alacaklar"), "₺1.284.500,75");
    EXPECT_EQ(values.at("Borçlar"), "₺-35.250,40");
    EXPECT_EQ(values.at("Kasa Toplamı"), "₺48.120,00");
    EXPECT_EQ(values.at("Banka Toplamı"), "₺912.345,67");
    EXPECT_EQ(values.at("Stok Değeri"), "₺215.800,10");
    EXPECT_EQ(values.at("Toplam Satış"), "₺3.480.250,00");
    EXPECT_EQ(values.at("Toplam Alış"), "₺1.260.400,55");
    EXPECT_EQ(values.at("Diğer Gelir"), "₺84.500,00");
    EXPECT_EQ(values.at("Diğer Gider"), "₺642.310,90");
    EXPECT_EQ(values.at("Kritik Kayıt"), "7 düşük stok / 12 gecikmiş");
    EXPECT_EQ(period(*page, QStringLiteral("Bu Hafta")),
        "İş: 14 · Teslim: 6 · Yeni cari: 3\nGörüşme: 5 · Teklif: 9 (kabul: 4)\n"
        "Tahsilat: ₺186.400,00 · Gider: ₺42.150,25 · Net: ₺144.249,75");
    EXPECT_EQ(period(*page, QStringLiteral("Bu Ay")).section('\n', 0, 0),
        "İş: 58 · Teslim: 31 · Yeni cari: 11");

    EXPECT_EQ(erp::testing::header_texts(table(*page)),
        (QStringList { "Dönem", "Satış", "Alış", "Gelir", "Gider", "Net" }));
    const auto rows = visible_rows(table(*page));
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0],
        (QStringList { "03.2026", "₺1.000,00", "₺300,00", "₺200,00", "₺50,00", "₺850,00" }));
    EXPECT_EQ(rows[1][5], "₺-2.034,50") << "a loss keeps its sign after the currency";

    const auto& bars = page->findChild<BarChartWidget*>()->data();
    ASSERT_EQ(bars.size(), 2U);
    EXPECT_EQ(bars[0].label, "03.2026");
    EXPECT_DOUBLE_EQ(bars[0].value, 850.0);
    EXPECT_DOUBLE_EQ(bars[1].value, -2034.5);
}

TEST_F(ReportsPageTest, TheCsvIsWhatARealReaderReadsBackWithItsBytesAsSpecified)
{
    fake.snapshot.monthly = {
        { "03.2026", Decimal::parse("1000.00"), Decimal::parse("300.00"), Decimal::parse("200.00"),
            Decimal::parse("50.00") },
        { "04.2026", Decimal::parse("100.00"), Decimal::parse("900.00"), Decimal::parse("0.00"),
            Decimal::parse("1234.50") },
        { "05.2026", Decimal::parse("1234567.89"), Decimal::parse("0.00"), Decimal::parse("0.00"),
            Decimal::parse("0.00") },
    };
    auto page = open();
    const QByteArray bytes = exported(*page);

    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "the byte-order mark";
    EXPECT_TRUE(bytes.endsWith("\r\n")) << "the last record ends too";
    // One line end for the header and one for each of the three months. The equal count of line
    // feeds below then proves that each belongs to a carriage return.
    EXPECT_EQ(bytes.count("\r\n"), 4);
    EXPECT_EQ(bytes.count('\n'), 4) << "no bare line feed";
    const auto rows = read_with_python(folder.filePath(QStringLiteral("rapor.csv")));
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0], (QStringList { "Dönem", "Satış", "Alış", "Gelir", "Gider", "Net" }));
    EXPECT_EQ(
        rows[1], (QStringList { "03.2026", "1000.00", "300.00", "200.00", "50.00", "850.00" }));
    EXPECT_EQ(
        rows[2], (QStringList { "04.2026", "100.00", "900.00", "0.00", "1234.50", "-2034.50" }));
    EXPECT_EQ(rows[3][1], "1234567.89") << "no thousands separator";

    ASSERT_EQ(boxes.calls().size(), 2U);
    EXPECT_EQ(boxes.calls()[0].kind, "save_file");
    EXPECT_EQ(boxes.calls()[0].title, "Raporu Kaydet");
    // The suggested name differs from the queued rapor.csv, and the file was read back from the
    // latter, so the page writes to the chosen path.
    EXPECT_TRUE(boxes.calls()[0].detail.endsWith("/velkordin_erp_raporu.csv"));
    EXPECT_EQ(boxes.calls()[1].kind + "|" + boxes.calls()[1].title + "|" + boxes.calls()[1].text,
        "information|Raporlar|CSV raporu kaydedildi.");
}

TEST_F(ReportsPageTest, WithoutMonthsTheCsvHoldsOnlyItsHeaderAndTheChartHasNoData)
{
    fake.snapshot.monthly.clear();
    auto page = open();
    EXPECT_TRUE(visible_rows(table(*page)).empty());
    EXPECT_TRUE(page->findChild<BarChartWidget*>()->data().empty());
    // The byte-order mark stands in a literal of its own: D is a hexadecimal digit, so in one
    // literal the last escape would swallow the first letter of Dönem.
    EXPECT_EQ(exported(*page), QByteArray("\xEF\xBB\xBF") + "Dönem;Satış;Alış;Gelir;Gider;Net\r\n");
}

TEST_F(ReportsPageTest, AFieldWithTheSeparatorOrAQuoteIsQuoted)
{
    ReportSnapshot snapshot;
    // report_csv() is called directly, without a page. The first net is 1 + 3 - 2 - 4 = -2, and
    // figures given as whole numbers are written without decimals. An inner quote is doubled.
    snapshot.monthly = { { "a;b", 1, 2, 3, 4 }, { "say \"x\"", 0, 0, 0, 0 } };
    const QByteArray csv = report_csv(snapshot);
    EXPECT_TRUE(csv.contains("\r\n\"a;b\";1;2;3;4;-2\r\n\"say \"\"x\"\"\";0;0;0;0;0\r\n"));
}

TEST_F(ReportsPageTest, ACancelledChoiceWritesNothing)
{
    auto page = open();
    press(*page, QStringLiteral("CSV Dışa Aktar")); // no file queued: the user cancels
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].kind, "save_file");
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ReportsPageTest, AFailedReadKeepsWhatWasShownAndTheExportUsesTheSnapshotBefore)
{
    struct Case {
        std::function<void()> failure;
        const char* shown;
    };
    const Case cases[] = {
        { [] { throw erp::core::ErpError("Merkezi ERP rapor yanıtı geçersiz."); },
            "warning|Raporlar|Merkezi ERP rapor yanıtı geçersiz." },
        { [] { throw std::runtime_error("bağlantı koptu"); },
            "critical|Raporlar|İşlem tamamlanamadı: bağlantı koptu" },
    };
    for (const Case& c : cases) {
        // Clears the failure left by the previous case, which would otherwise already hit the
        // first read in open(). Assigning in place keeps the address that callables() captures.
        fake = FakeReports {};
        auto page = open();
        boxes.clear();
        // Set only after open(), so the page already holds a good snapshot. The old receivables on
        // the card then show that nothing was taken over from the failed read.
        fake.failure = c.failure;
        fake.snapshot.receivables = 1;
        press(*page, QStringLiteral("Yenile"));
        ASSERT_EQ(boxes.calls().size(), 1U);
        const auto& shown = boxes.calls()[0];
        EXPECT_EQ(shown.kind + "|" + shown.title + "|" + shown.text, QString::fromUtf8(c.shown));
        EXPECT_EQ(cards(*page).at("Alacaklar"), "₺1.284.500,75");
        EXPECT_EQ(visible_rows(table(*page)).size(), 6U);
        boxes.clear();
        // The export works from the snapshot the page kept: 410250 + 12000 - 160300 - 81250.50 =
        // 180699.50.
        EXPECT_TRUE(exported(*page).contains("\r\n07.2026;410250.00;160300.00;12000.00;81250.50;"
                                             "180699.50\r\n"));
    }
}

TEST_F(ReportsPageTest, AFileThatCannotBeWrittenIsACriticalBox)
{
    auto page = open();
    // The folder yok is never created, so opening a file inside it fails after the dialog has
    // returned a path. That explains two boxes: the file choice, then the error.
    boxes.files.push_back(folder.filePath(QStringLiteral("yok/rapor.csv")));
    press(*page, QStringLiteral("CSV Dışa Aktar"));
    ASSERT_EQ(boxes.calls().size(), 2U);
    EXPECT_EQ(boxes.calls()[1].kind, "critical");
    EXPECT_EQ(boxes.calls()[1].title, "Raporlar");
    EXPECT_TRUE(boxes.calls()[1].text.startsWith("İşlem tamamlanamadı: "));
}

// One rendered check: the chart's first bar in the modern design's chart colour.
TEST_F(ReportsPageTest, TheChartIsDrawnInTheThemesPalette)
{
    ThemeManager themes;
    themes.set_theme(QStringLiteral("modern"));
    auto page = open();
    page->show();
    erp::testing::settle();
    auto* chart = page->findChild<BarChartWidget*>();
    // bar_layout() is computed here from the chart's own size and data, so the sampled point is
    // the middle of the first bar. This needs the page shown and settled first, as the layout sets
    // the chart's size.
    const auto geometry = BarChartWidget::bar_layout(chart->size(), chart->data());
    const QColor bar = erp::testing::pixel_at(*chart, geometry.bars[0].center().toPoint());
    // QColor::name() gives lower-case hex digits, hence the toLower() on the palette entry.
    EXPECT_EQ(bar.name(), THEMES.at(QStringLiteral("modern")).chart_palette.at(0).toLower());
}

} // namespace
