#pragma once

#include "presentation/qt/widgets/chart_widget.h"

#include <QRectF>
#include <vector>

namespace erp::presentation {

struct DonutChartEntry {
    QString label;
    double value = 0.0;
    QString color; // accepted and not used: slices take the theme's chart palette
};

// A ring of one slice per value, clockwise from the top, with the total in its hole and one
// legend line per value; "Henüz iş durumu verisi yok" when the total is not above 0.
class DonutChartWidget : public ChartWidget {
    Q_OBJECT

public:
    explicit DonutChartWidget(const QString& title = {}, QWidget* parent = nullptr);

    // Stores the values and repaints.
    void set_data(std::vector<DonutChartEntry> data);
    const std::vector<DonutChartEntry>& data() const { return data_; }

    // The ring's square in a widget `height` px high.
    static QRectF ring_rect(int height);
    // Each slice's span in sixteenths of a degree, cut to whole numbers; negative values count
    // as 0. Empty when the total is not above 0.
    static std::vector<int> slice_spans(const std::vector<DonutChartEntry>& data);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<DonutChartEntry> data_;
};

} // namespace erp::presentation
