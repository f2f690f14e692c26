/*
 * Draws a bar chart from labelled numbers, negative ones included. set_data() keeps the values and
 * asks for a repaint; paintEvent() then has bar_layout() turn the current widget size and the
 * values into rectangles, and paints guide lines, bars and texts from them. No layout is kept
 * between paints, so a resize needs no step of its own. Bars and text boxes share the index of
 * their entry in data_.
 */
#include "presentation/qt/widgets/bar_chart_widget.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace erp::presentation {

BarChartWidget::BarChartWidget(const QString& title, QWidget* parent)
    : ChartWidget(title, parent)
{
}

void BarChartWidget::set_data(std::vector<BarChartEntry> data)
{
    data_ = std::move(data);
    update();
}

BarChartWidget::Geometry BarChartWidget::bar_layout(
    const QSizeF& size, const std::vector<BarChartEntry>& data)
{
    Geometry result;
    // The least size of 10 by 10 keeps the plot's sides positive in a widget smaller than its
    // margins.
    result.plot = QRectF(
        18, 52, std::max(10.0, size.width() - 18 - 16), std::max(10.0, size.height() - 52 - 32));
    if (data.empty()) {
        return result;
    }
    double highest = 0.0;
    double lowest = 0.0;
    for (const BarChartEntry& entry : data) {
        highest = std::max(highest, entry.value);
        lowest = std::min(lowest, entry.value);
    }
    // The span is divided by below, so it must not be 0. Without a negative value the top is at
    // least 1, even when all values are 0; with one, the bottom is under 0 and the top is not.
    result.scale_max = lowest < 0 ? highest : std::max(1.0, highest);
    result.scale_min = lowest;
    const double span = result.scale_max - result.scale_min;
    // Values 30 and -10 give a span of 40: in a plot 200 high the zero line lies 150 under the
    // top, and the bars are 150 and 50 high.
    result.zero_y = result.plot.top() + result.plot.height() * result.scale_max / span;
    result.slot_width = result.plot.width() / static_cast<double>(data.size());
    // In slots narrower than 12 the bars overlap, still centred on their slots.
    const double bar_width = std::max(12.0, result.slot_width * 0.58);
    result.bars.reserve(data.size());
    result.label_boxes.reserve(data.size());
    result.value_boxes.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const double value = data[i].value;
        // At least 2 high, so that a value of 0 still shows a bar.
        const double height = std::max(2.0, result.plot.height() * std::abs(value) / span);
        const double x = result.plot.left() + static_cast<double>(i) * result.slot_width
            + (result.slot_width - bar_width) / 2;
        const bool below = value < 0;
        const QRectF& bar = result.bars.emplace_back(
            x, below ? result.zero_y : result.zero_y - height, bar_width, height);
        // Both boxes start left of the slot by a share of it (1.3 and 1.5 slots wide), so their
        // centred texts stand centred on the bar. Measured from the bar's own edge they would
        // sit a fifth of a slot right of every bar.
        const double slot = result.slot_width;
        const double slot_left = result.plot.left() + static_cast<double>(i) * slot;
        result.label_boxes.emplace_back(
            slot_left - slot * 0.15, result.plot.bottom() + 5, slot * 1.3, 20);
        // A negative bar's value stands over the zero line, clear of the labels under the plot.
        const double value_bottom = below ? result.zero_y : bar.top();
        result.value_boxes.emplace_back(
            slot_left - slot * 0.25, value_bottom - 18, slot * 1.5, 18);
    }
    return result;
}

QString BarChartWidget::value_text(double value)
{
    const double rounded = std::nearbyint(value); // the default mode rounds half to even
    if (!std::isfinite(rounded)) {
        return QString::number(rounded);
    }
    const QString digits = QString::number(std::abs(rounded), 'f', 0);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left from it on are a multiple of three:
        // "1234567" gets one at 6 left and one at 3 left, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += QLatin1Char(',');
        }
        out += digits.at(i);
    }
    // -0.4 rounds to minus zero, which is not below 0, so it reads "0" without a sign.
    return rounded < 0 ? QLatin1Char('-') + out : out;
}

void BarChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (data_.empty()) {
        paint_frame(painter, QStringLiteral("Bu dönem için veri yok"));
        return;
    }
    paint_frame(painter);

    const ThemeDefinition& colors = theme();
    const Geometry layout = bar_layout(size(), data_);
    const QRectF& plot = layout.plot;
    painter.setPen(QPen(QColor(colors.border), 1));
    for (int quarter = 1; quarter <= 3; ++quarter) {
        const double y = plot.top() + plot.height() * quarter / 4;
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    if (layout.scale_min < 0) {
        painter.setPen(QPen(QColor(colors.text_secondary), 1));
        painter.drawLine(QPointF(plot.left(), layout.zero_y), QPointF(plot.right(), layout.zero_y));
    }

    painter.setFont(QFont(QStringLiteral("Segoe UI"), 8));
    for (std::size_t i = 0; i < data_.size(); ++i) {
        // The texts below set a pen, so it is taken off again for each bar, which would otherwise
        // get an outline.
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette_color(i));
        painter.drawRoundedRect(layout.bars[i], 5, 5);

        painter.setPen(QColor(colors.text));
        painter.drawText(layout.label_boxes[i], Qt::AlignHCenter, data_[i].label);
        painter.drawText(layout.value_boxes[i], Qt::AlignHCenter, value_text(data_[i].value));
    }
}

} // namespace erp::presentation
