#pragma once

#include "presentation/qt/widgets/chart_widget.h"

#include <QRectF>
#include <QSizeF>
#include <vector>

namespace erp::presentation {

struct BarChartEntry {
    QString label;
    double value = 0.0;
};

// One rounded bar per value in the theme's chart palette, its label under it and its value,
// a whole number with "," between thousands, above it; "Bu dönem için veri yok" without values.
// Negative values hang below a zero line drawn across the plot.
class BarChartWidget : public ChartWidget {
    Q_OBJECT

public:
    explicit BarChartWidget(const QString& title = {}, QWidget* parent = nullptr);

    // Stores the values and repaints.
    void set_data(std::vector<BarChartEntry> data);
    const std::vector<BarChartEntry>& data() const { return data_; }

    // Where the plot, the bars and their text boxes go in a widget of `size`.
    // The scale runs from scale_min (the lowest value, 0 when none is negative) to scale_max
    // (the highest value, 0 when all are negative, at least 1 when none is negative); a bar
    // stands on the zero line, a negative one hangs below it.
    struct Geometry {
        QRectF plot;
        double scale_max = 1.0;
        double scale_min = 0.0;
        double zero_y = 0.0; // the zero line: the plot's bottom edge unless a value is negative
        double slot_width = 0.0;
        std::vector<QRectF> bars;
        std::vector<QRectF> label_boxes; // under the plot, the label centred in it
        // ending at the bar's top (at the zero line for a negative bar), the value centred in it
        std::vector<QRectF> value_boxes;
    };
    static Geometry bar_layout(const QSizeF& size, const std::vector<BarChartEntry>& data);

    // A value rounded half to even to a whole number: 1234.5 -> "1,234", 1235.5 -> "1,236".
    static QString value_text(double value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<BarChartEntry> data_;
};

} // namespace erp::presentation
