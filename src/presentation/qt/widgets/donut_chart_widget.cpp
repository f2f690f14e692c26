/*
 * Paints a ring of slices with the total in its hole and a legend to its right. Setting data only
 * stores it and asks for a repaint; painting then derives the spans, the total and the legend from
 * the stored entries. Spans, entries and palette positions share one index, which keeps a slice
 * and its legend mark in the same colour.
 */
#include "presentation/qt/widgets/donut_chart_widget.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace erp::presentation {

namespace {

// Qt's pie angles are in sixteenths of a degree.
constexpr int kFullCircle = 360 * 16;

double total_of(const std::vector<DonutChartEntry>& data)
{
    double total = 0.0;
    for (const DonutChartEntry& entry : data) {
        // A negative value counts as zero here and in the spans, so it cannot shrink the total the
        // shares are divided by.
        total += std::max(0.0, entry.value);
    }
    return total;
}

// Whole part, as a number is cut for display: -2.7 -> "-2".
QString whole_text(double value)
{
    // Adding 0.0 turns a negative zero into a plain one: -0.4 is cut to -0.0, which would
    // otherwise print as "-0".
    return QString::number(std::trunc(value) + 0.0, 'f', 0);
}

} // namespace

DonutChartWidget::DonutChartWidget(const QString& title, QWidget* parent)
    : ChartWidget(title, parent)
{
}

void DonutChartWidget::set_data(std::vector<DonutChartEntry> data)
{
    data_ = std::move(data);
    update();
}

QRectF DonutChartWidget::ring_rect(int height)
{
    // Kept between 90 and 138: a height of 220 gives 148, cut to 138; 180 gives 108; 150 gives 78,
    // raised to 90.
    const int diameter = std::min(138, std::max(90, height - 72));
    return QRectF(18, 42, diameter, diameter);
}

std::vector<int> DonutChartWidget::slice_spans(const std::vector<DonutChartEntry>& data)
{
    const double total = total_of(data);
    std::vector<int> spans;
    // Without a positive total there is nothing to divide by; the empty result makes the painter
    // show the empty text.
    if (total <= 0) {
        return spans;
    }
    for (const DonutChartEntry& entry : data) {
        // Entries of zero or less still get a span of 0, so positions keep matching the data. With
        // values 1 and 3 the spans are 1440 and 4320.
        spans.push_back(static_cast<int>(kFullCircle * std::max(0.0, entry.value) / total));
    }
    return spans;
}

void DonutChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<int> spans = slice_spans(data_);
    if (spans.empty()) {
        paint_frame(painter, QStringLiteral("Henüz iş durumu verisi yok"));
        return;
    }
    paint_frame(painter);

    const ThemeDefinition& colors = theme();
    const QRectF ring = ring_rect(height());
    // Angle 0 is at three o'clock, so the first slice starts at twelve.
    int start = 90 * 16;
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        painter.setBrush(palette_color(i));
        painter.drawPie(ring, start, -spans[i]); // negative spans run clockwise
        start -= spans[i];
    }

    // A small ring (a low chart) keeps its hole and its total in proportion.
    const double inset = std::min(30.0, ring.width() * 0.22);
    // A ring of 138 gets the full inset of 30, one of 90 gets 19.8. The hole is painted over the
    // slices and must come after them.
    const QRectF hole = ring.adjusted(inset, inset, -inset, -inset);
    painter.setBrush(QColor(colors.surface));
    painter.drawEllipse(hole);
    painter.setPen(QColor(colors.text));
    const QString total = whole_text(total_of(data_));
    QFont total_font(QStringLiteral("Segoe UI"), 16, QFont::Bold);
    // Shrinks the total until it leaves 8 pixels of the hole's width free, but stops at 7 points
    // however long the number is.
    while (total_font.pointSize() > 7
        && QFontMetricsF(total_font).horizontalAdvance(total) > hole.width() - 8) {
        total_font.setPointSize(total_font.pointSize() - 1);
    }
    painter.setFont(total_font);
    painter.drawText(hole, Qt::AlignCenter, total);

    painter.setFont(QFont(QStringLiteral("Segoe UI"), 9));
    const double diameter = ring.width();
    for (std::size_t i = 0; i < data_.size(); ++i) {
        // Legend rows are 26 pixels apart, at baselines 58, 84, 110 and so on.
        const double baseline = 58 + 26 * static_cast<double>(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette_color(i));
        painter.drawRoundedRect(QRectF(diameter + 42, baseline - 9, 10, 10), 3, 3);
        painter.setPen(QColor(colors.text));
        painter.drawText(QPointF(diameter + 60, baseline),
            data_[i].label + QStringLiteral(": ") + whole_text(data_[i].value));
    }
}

} // namespace erp::presentation
