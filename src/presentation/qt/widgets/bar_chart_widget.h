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
class BarChartWidget : public ChartWidget {
    Q_OBJECT

public:
    explicit BarChartWidget(const QString& title = {}, QWidget* parent = nullptr);

    // Stores the values and repaints.
    void set_data(std::vector<BarChartEntry> data);
    const std::vector<BarChartEntry>& data() const { return data_; }

    // Where the plot, the bars and their text boxes go in a widget of `size`.
    struct Geometry {
        QRectF plot;
        double scale_max = 1.0;
        double slot_width = 0.0;
        std::vector<QRectF> bars;
        std::vector<QRectF> label_boxes; // under the plot, the label centred in it
        std::vector<QRectF> value_boxes; // ending at the bar's top, the value centred in it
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
