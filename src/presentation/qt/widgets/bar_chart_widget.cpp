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
    result.plot = QRectF(
        18, 52, std::max(10.0, size.width() - 18 - 16), std::max(10.0, size.height() - 52 - 32));
    if (data.empty()) {
        return result;
    }
    for (const BarChartEntry& entry : data) {
        result.scale_max = std::max(result.scale_max, entry.value);
    }
    result.slot_width = result.plot.width() / static_cast<double>(data.size());
    const double bar_width = std::max(12.0, result.slot_width * 0.58);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const double value = std::max(0.0, data[i].value);
        const double height = std::max(2.0, result.plot.height() * value / result.scale_max);
        const double x = result.plot.left() + static_cast<double>(i) * result.slot_width
            + (result.slot_width - bar_width) / 2;
        result.bars.emplace_back(x, result.plot.bottom() - height, bar_width, height);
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
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += QLatin1Char(',');
        }
        out += digits.at(i);
    }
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

    const ThemeDefinition colors = theme();
    const Geometry layout = bar_layout(size(), data_);
    const QRectF& plot = layout.plot;
    painter.setPen(QPen(QColor(colors.border), 1));
    for (int quarter = 1; quarter <= 3; ++quarter) {
        const double y = plot.top() + plot.height() * quarter / 4;
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }

    painter.setFont(QFont(QStringLiteral("Segoe UI"), 8));
    const double slot = layout.slot_width;
    for (std::size_t i = 0; i < data_.size(); ++i) {
        const QRectF& bar = layout.bars[i];
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette_color(i));
        painter.drawRoundedRect(bar, 5, 5);

        painter.setPen(QColor(colors.text));
        // Text boxes 1.3 and 1.5 slots wide, centred on the bar.
        const double slot_left = plot.left() + static_cast<double>(i) * slot;
        const QRectF label_box(slot_left - slot * 0.15, plot.bottom() + 5, slot * 1.3, 20);
        painter.drawText(label_box, Qt::AlignHCenter, data_[i].label);
        const QRectF value_box(slot_left - slot * 0.25, bar.top() - 18, slot * 1.5, 18);
        painter.drawText(value_box, Qt::AlignHCenter, value_text(data_[i].value));
    }
}

} // namespace erp::presentation
