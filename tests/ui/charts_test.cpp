/*
 * Checks how a bar chart and a donut chart turn numbers into geometry and pixels. The static
 * layout functions are tested directly with worked numbers, and the painting tests then use the
 * same functions to find which pixel of an off-screen image to compare with a theme colour. A
 * chart takes its colours from the record given to apply_theme, from the active theme manager, or,
 * with neither, from the corporate record. The pixel checks need no visible window: a widget is
 * resized by hand, filled with data and rendered straight into an image.
 */
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "presentation/qt/widgets/bar_chart_widget.h"
#include "presentation/qt/widgets/donut_chart_widget.h"
#include "support/ui_app.h"

#include <QImage>
#include <gtest/gtest.h>
#include <numeric>

namespace erp::presentation {
namespace {

// Six entries make a slot of 81 pixels in a 520 wide chart. The tests count on the maximum
// standing last (index 5) and on the zero at index 3.
const std::vector<BarChartEntry> kMonths { { QStringLiteral("Ocak"), 1200 },
    { QStringLiteral("Şubat"), 2400.5 }, { QStringLiteral("Mart"), 800 },
    { QStringLiteral("Nisan"), 0 }, { QStringLiteral("Mayıs"), 1900 },
    { QStringLiteral("Haziran"), 3100 } };

// Used for the screenshots. The first entry brings its own colour; the ring test below expects the
// palette colour even where an entry has one.
const std::vector<DonutChartEntry> kStatuses {
    { QStringLiteral("Yeni"), 4, QStringLiteral("#000") }, { QStringLiteral("Üretimde"), 7, {} },
    { QStringLiteral("Teslim"), 3, {} }, { QStringLiteral("Tamamlandı"), 5, {} }
};

class ChartsTest : public ::testing::Test {
protected:
    // A QWidget may not be constructed before the application object exists, so the fixture asks
    // for it before a test body runs.
    ChartsTest() { testing::ui_app(); }

    static QImage render(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32);
        // A QImage made from a size holds uninitialised pixels, so it is cleared before the widget
        // paints over it.
        image.fill(Qt::transparent);
        widget.render(&image);
        return image;
    }

    static QColor at(const QImage& image, QPointF point)
    {
        // Rounds to the nearest pixel: with six slots the first bar's centre is at x = 18 + 40.5 =
        // 58.5, which reads pixel 59.
        return image.pixelColor(point.toPoint());
    }

    // True when some pixel of the band differs from `background`.
    static bool band_has_ink(const QImage& image, QRect band, const QColor& background)
    {
        // QRect's bottom() and right() are the last row and column inside it, hence <=. Keep the
        // band inside the image: a pixel outside has an invalid colour, which counts as ink.
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                if (image.pixelColor(x, y) != background) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(ChartsTest, BarChartPaintsBackgroundAndBarsInThePalette)
{
    BarChartWidget chart(QStringLiteral("Aylık Tahsilat"));
    chart.resize(520, 260);
    chart.set_data(kMonths);
    const ThemeDefinition& corporate = THEMES.at(QStringLiteral("corporate"));
    EXPECT_EQ(chart.theme(), corporate);
    EXPECT_EQ(chart.minimumHeight(), 220);

    const QImage image = render(chart);
    // The layout is computed again from the size and data the widget painted with, so the probes
    // below follow the bars if the margins change.
    const auto layout = BarChartWidget::bar_layout(chart.size(), kMonths);
    EXPECT_EQ(at(image, { 3, 3 }), QColor(corporate.card_background));
    EXPECT_EQ(at(image, layout.bars[0].center()), QColor(corporate.chart_palette[0]));
    EXPECT_EQ(at(image, layout.bars[1].center()), QColor(corporate.chart_palette[1]));
    // The sixth bar comes back to the first palette colour.
    EXPECT_EQ(at(image, layout.bars[5].center()), QColor(corporate.chart_palette[0]));
    EXPECT_TRUE(band_has_ink(image, QRect(14, 10, 120, 16), QColor(corporate.card_background)));
}

TEST_F(ChartsTest, ANegativeBarIsPaintedBelowTheZeroLine)
{
    BarChartWidget chart;
    chart.resize(520, 260);
    const std::vector<BarChartEntry> data { { QStringLiteral("Kasa"), -1000 },
        { QStringLiteral("Banka"), 4000 } };
    chart.set_data(data);
    const ThemeDefinition& corporate = THEMES.at(QStringLiteral("corporate"));
    const QColor background(corporate.card_background);
    const QImage image = render(chart);
    const auto layout = BarChartWidget::bar_layout(chart.size(), data);
    // The scale runs from -1000 to 4000, so 4000 / 5000 = 0.8 of the 176 pixel plot lies above
    // zero: 52 + 140.8 = 192.8. The fixed rows 160 and 226 below depend on this, so the test stops
    // if it is wrong.
    ASSERT_DOUBLE_EQ(layout.zero_y, 52 + 176 * 0.8);
    const QRectF& cash = layout.bars[0];
    // The cash bar fills the plot from the zero line down to its bottom edge, nothing above it.
    EXPECT_EQ(at(image, cash.center()), QColor(corporate.chart_palette[0]));
    EXPECT_EQ(at(image, { cash.center().x(), layout.zero_y + 4 }), QColor(corporate.chart_palette[0]));
    EXPECT_EQ(at(image, { cash.center().x(), 226 }), QColor(corporate.chart_palette[0]));
    EXPECT_EQ(at(image, { cash.center().x(), 160 }), background);
    EXPECT_EQ(at(image, layout.bars[1].center()), QColor(corporate.chart_palette[1]));
    // The zero line runs through the gap between the bars, where nothing else is drawn below it.
    const int gap = static_cast<int>(18 + layout.slot_width);
    // Two slots of 243 pixels meet at x = 261. The bars fill 0.58 of their slots, so the narrow
    // band around that x touches neither bar and can find just the line.
    const int zero = static_cast<int>(layout.zero_y);
    EXPECT_TRUE(band_has_ink(image, QRect(gap - 2, zero - 1, 4, 3), background));
    EXPECT_FALSE(band_has_ink(image, QRect(gap - 2, zero + 8, 4, 6), background));
    // The value stands over the zero line, not under the plot among the labels.
    EXPECT_TRUE(band_has_ink(image, layout.value_boxes[0].toRect(), background));
}

TEST_F(ChartsTest, BarLayoutFollowsThePlotArea)
{
    const QSizeF size(520, 260);
    const auto layout = BarChartWidget::bar_layout(size, kMonths);
    // The margins are 18 left, 52 top, 16 right and 32 bottom: 520 - 34 = 486 wide and 260 - 84 =
    // 176 high.
    EXPECT_EQ(layout.plot, QRectF(18, 52, 486, 176));
    EXPECT_DOUBLE_EQ(layout.scale_max, 3100);
    EXPECT_DOUBLE_EQ(layout.slot_width, 81);
    const QRectF& tallest = layout.bars[5];
    EXPECT_DOUBLE_EQ(tallest.height(), 176);
    EXPECT_DOUBLE_EQ(tallest.bottom(), 228);
    EXPECT_DOUBLE_EQ(tallest.width(), 81 * 0.58);
    EXPECT_DOUBLE_EQ(tallest.center().x(), 18 + 5.5 * 81);
    EXPECT_DOUBLE_EQ(layout.bars[3].height(), 2); // a zero value still shows
    // Text boxes start 0.15 and 0.25 slots left of the slot: centred on the bar.
    EXPECT_EQ(layout.label_boxes[5], QRectF(18 + 5 * 81 - 81 * 0.15, 233, 81 * 1.3, 20));
    // The value box is 18 high and ends on the bar's top edge: the tallest bar starts at 52, so
    // its box starts at 34.
    EXPECT_EQ(layout.value_boxes[5], QRectF(18 + 5 * 81 - 81 * 0.25, 34, 81 * 1.5, 18));
    EXPECT_DOUBLE_EQ(layout.label_boxes[5].center().x(), tallest.center().x());
    EXPECT_DOUBLE_EQ(layout.value_boxes[5].center().x(), tallest.center().x());

    // One entry gets the whole plot as its slot, and the bar still keeps its 0.58 share of it.
    const auto single = BarChartWidget::bar_layout(size, { { QStringLiteral("Tek"), 5 } });
    EXPECT_DOUBLE_EQ(single.slot_width, single.plot.width());
    EXPECT_DOUBLE_EQ(single.bars[0].width(), single.plot.width() * 0.58);

    const auto flat = BarChartWidget::bar_layout(size,
        { { QStringLiteral("a"), 0 }, { QStringLiteral("b"), 0 }, { QStringLiteral("c"), 0.5 } });
    // Without negative values the top of the scale does not fall below 1. The 0.5 entry therefore
    // gets half the plot, 88 pixels, instead of filling it.
    EXPECT_DOUBLE_EQ(flat.scale_max, 1);
    EXPECT_DOUBLE_EQ(flat.zero_y, 228);
    EXPECT_DOUBLE_EQ(flat.bars[0].height(), 2);
    EXPECT_DOUBLE_EQ(flat.bars[0].bottom(), 228);
    EXPECT_DOUBLE_EQ(flat.bars[2].height(), 88);

    // A negative value hangs below the zero line, which moves up by its share of the scale.
    const auto mixed = BarChartWidget::bar_layout(size,
        { { QStringLiteral("a"), 0 }, { QStringLiteral("b"), -40 }, { QStringLiteral("c"), 0.5 } });
    // Once there is a negative value, the top of the scale is the real maximum, 0.5, and is not
    // raised to 1. The span is 40.5, which puts the zero line about 2.17 pixels under the plot's
    // top.
    EXPECT_DOUBLE_EQ(mixed.scale_max, 0.5);
    EXPECT_DOUBLE_EQ(mixed.scale_min, -40);
    EXPECT_DOUBLE_EQ(mixed.zero_y, 52 + 176 * 0.5 / 40.5);
    EXPECT_DOUBLE_EQ(mixed.bars[0].height(), 2);
    EXPECT_DOUBLE_EQ(mixed.bars[0].bottom(), mixed.zero_y);
    EXPECT_DOUBLE_EQ(mixed.bars[1].top(), mixed.zero_y);
    EXPECT_DOUBLE_EQ(mixed.bars[1].bottom(), 228);
    EXPECT_DOUBLE_EQ(mixed.bars[2].height(), 176 * 0.5 / 40.5);
    EXPECT_DOUBLE_EQ(mixed.value_boxes[1].bottom(), mixed.zero_y);

    // With negative values alone, zero is the top of the scale and the bar hangs through the full
    // plot height.
    const auto below = BarChartWidget::bar_layout(size, { { QStringLiteral("a"), -5 } });
    EXPECT_DOUBLE_EQ(below.scale_max, 0);
    EXPECT_DOUBLE_EQ(below.zero_y, 52);
    EXPECT_DOUBLE_EQ(below.bars[0].top(), 52);
    EXPECT_DOUBLE_EQ(below.bars[0].bottom(), 228);

    // The margins alone exceed 30 by 60, so the plot is held at 10 by 10. A slot is then 1.67
    // pixels wide, and the bar keeps its minimum width of 12 even though bars overlap.
    const auto narrow = BarChartWidget::bar_layout(QSizeF(30, 60), kMonths);
    EXPECT_EQ(narrow.plot.size(), QSizeF(10, 10));
    EXPECT_DOUBLE_EQ(narrow.bars[0].width(), 12);
}

TEST_F(ChartsTest, BarValuesAreWholeNumbersWithGrouping)
{
    // Halves go to the even neighbour: 1234.5 gives 1,234 but 1235.5 gives 1,236, and 2.5 gives 2.
    // These halves are exact in binary, so the result does not hang on representation error.
    const std::pair<double, const char*> cases[] = {
        { 1234.5, "1,234" },
        { 1235.5, "1,236" },
        { 0.4, "0" },
        { 999, "999" },
        { 1000, "1,000" },
        { -1500.2, "-1,500" },
        { 1234567.8, "1,234,568" },
        { 2.5, "2" },
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(BarChartWidget::value_text(value), QString::fromLatin1(expected)) << value;
    }
}

TEST_F(ChartsTest, EmptyChartsShowTheirTextOnly)
{
    const ThemeDefinition& corporate = THEMES.at(QStringLiteral("corporate"));
    const QColor background(corporate.card_background);

    BarChartWidget bars(QStringLiteral("Gelir"));
    bars.resize(420, 240);
    // Rendered without a set_data call, so this also covers a chart that has not been given data
    // yet.
    QImage image = render(bars);
    // The text stands in the middle of the area below the title, nothing else is drawn.
    const QRect middle(60, 124, 300, 24);
    EXPECT_TRUE(band_has_ink(image, middle, background));
    EXPECT_FALSE(band_has_ink(image, QRect(0, 40, 420, 80), background));
    EXPECT_FALSE(band_has_ink(image, QRect(0, 152, 420, 88), background));
    testing::save_screenshot(bars, QStringLiteral("bar-empty"));

    DonutChartWidget donut(QStringLiteral("İş Durumu"));
    donut.resize(420, 240);
    // Entries are present, but none is positive. The donut has nothing to divide and must show the
    // same empty state as a chart without entries.
    donut.set_data({ { QStringLiteral("Yeni"), 0, {} }, { QStringLiteral("İptal"), -2, {} } });
    image = render(donut);
    EXPECT_TRUE(band_has_ink(image, middle, background));
    EXPECT_FALSE(band_has_ink(image, QRect(0, 40, 420, 80), background));
    EXPECT_FALSE(band_has_ink(image, QRect(0, 152, 420, 88), background));
    testing::save_screenshot(donut, QStringLiteral("donut-empty"));
}

TEST_F(ChartsTest, DonutDrawsRingHoleAndLegend)
{
    DonutChartWidget donut(QStringLiteral("İş Durumu"));
    donut.resize(420, 240);
    // A copy, not a reference, because the next line changes it and THEMES is shared by the other
    // tests.
    ThemeDefinition theme = THEMES.at(QStringLiteral("corporate"));
    theme.surface = QStringLiteral("#ABCDEF"); // tell the hole from the background
    donut.apply_theme(theme);
    donut.set_data({ { QStringLiteral("Aktif"), 2, QStringLiteral("#123456") },
        { QStringLiteral("Bekleyen"), 0, {} }, { QStringLiteral("İptal"), -3, {} } });
    // A full circle is 360 * 16 = 5760 units, as QPainter counts angles. Zero and negative values
    // get no span and stay out of the total: 2 is the whole ring, not 2 out of -1.
    EXPECT_EQ(DonutChartWidget::slice_spans(donut.data()), std::vector<int>({ 5760, 0, 0 }));

    const QImage image = render(donut);
    const QRectF ring = DonutChartWidget::ring_rect(240);
    EXPECT_EQ(ring, QRectF(18, 42, 138, 138));
    const QPointF centre = ring.center();
    const QColor first(theme.chart_palette[0]);
    // Top, bottom and left of the ring are probed, 15 pixels in from its outer edge, to show that
    // the single slice goes all the way round.
    EXPECT_EQ(at(image, { centre.x(), ring.top() + 15 }), first);
    EXPECT_EQ(at(image, { centre.x(), ring.bottom() - 15 }), first);
    EXPECT_EQ(at(image, { ring.left() + 15, centre.y() }), first);
    EXPECT_EQ(at(image, { centre.x(), centre.y() - 25 }), QColor(theme.surface));
    EXPECT_EQ(at(image, { 3, 3 }), QColor(theme.card_background));
    for (int i = 0; i < 3; ++i) {
        // Legend squares start at x = 180 and are sampled 5 pixels inside, at y = 54, 80 and 106.
        // Entries without a slice keep their legend row and palette colour.
        const QPointF square(138 + 42 + 5, 58 + 26 * i - 9 + 5);
        EXPECT_EQ(at(image, square), QColor(theme.chart_palette[i])) << i;
    }
}

TEST_F(ChartsTest, DonutSlicesAreCutToSixteenthsOfADegree)
{
    const std::vector<DonutChartEntry> seven(7, { QStringLiteral("x"), 1, {} });
    const std::vector<int> spans = DonutChartWidget::slice_spans(seven);
    // 5760 / 7 = 822.86 is cut down to 822, so seven slices cover 5754 units and 6 units, 0.375
    // degrees, stay open.
    EXPECT_EQ(spans, std::vector<int>(7, 822));
    EXPECT_EQ(5760 - std::accumulate(spans.begin(), spans.end(), 0), 6);
    EXPECT_TRUE(DonutChartWidget::slice_spans({}).empty());
    EXPECT_EQ(DonutChartWidget::ring_rect(120).width(), 90);
    EXPECT_EQ(DonutChartWidget::ring_rect(190).width(), 118);
}

TEST_F(ChartsTest, ChartsFollowTheActiveManager)
{
    ThemeManager first;
    // The manager constructed last is the active one, so the charts built after it start with
    // fintech, and a change in the first manager does not reach them.
    ThemeManager second(nullptr, QStringLiteral("fintech"));
    BarChartWidget bars;
    DonutChartWidget donut;
    bars.resize(520, 260);
    bars.set_data(kMonths);
    EXPECT_EQ(bars.theme(), THEMES.at(QStringLiteral("fintech")));

    first.set_theme(QStringLiteral("minimal"));
    EXPECT_EQ(bars.theme(), THEMES.at(QStringLiteral("fintech")));

    second.set_theme(QStringLiteral("modern"));
    const ThemeDefinition& modern = THEMES.at(QStringLiteral("modern"));
    EXPECT_EQ(bars.theme(), modern);
    EXPECT_EQ(donut.theme(), modern);
    // The record alone could change without the painting following, so the pixels are read too.
    const QImage image = render(bars);
    EXPECT_EQ(at(image, { 3, 3 }), QColor(modern.card_background));
    const auto layout = BarChartWidget::bar_layout(bars.size(), kMonths);
    EXPECT_EQ(at(image, layout.bars[0].center()), QColor(modern.chart_palette[0]));
}

TEST_F(ChartsTest, ChartsWithoutAManagerKeepTheCorporateRecord)
{
    // A manager still registered from another test would change the default, so this precondition
    // is checked before the chart is built.
    ASSERT_EQ(active_theme_manager(), nullptr);
    DonutChartWidget donut(QStringLiteral("Durum"));
    EXPECT_EQ(donut.theme(), THEMES.at(QStringLiteral("corporate")));
}

TEST_F(ChartsTest, ScreenshotsOfEachDesign)
{
    // The record is applied directly, without a manager. New widgets for each record keep one
    // design from leaving anything behind for the next picture.
    for (const auto& [name, record] : THEMES) {
        BarChartWidget bars(QStringLiteral("Aylık Tahsilat"));
        bars.resize(560, 260);
        bars.apply_theme(record);
        bars.set_data(kMonths);
        testing::save_screenshot(bars, QStringLiteral("bar-") + name);

        DonutChartWidget donut(QStringLiteral("İş Durumu"));
        donut.resize(420, 240);
        donut.apply_theme(record);
        donut.set_data(kStatuses);
        testing::save_screenshot(donut, QStringLiteral("donut-") + name);
    }
}

} // namespace
} // namespace erp::presentation
