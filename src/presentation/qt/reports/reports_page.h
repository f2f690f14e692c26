#pragma once

#include "presentation/qt/reports/reports_callables.h"

#include <QWidget>
#include <map>
#include <optional>

class QLabel;

namespace erp::presentation {

class BackgroundRead;

class BarChartWidget;
class CardGrid;
template <typename Record> class RecordList;

// The page "Raporlar": the company's overall figures, this week and this month, the last six
// months' net as a chart and a table, and those months as a CSV file. It computes only the
// monthly net; the snapshot last read is what the export writes.
class ReportsPage : public QWidget {
    Q_OBJECT

public:
    using ReportSnapshot = application::backoffice::ReportSnapshot;
    using Callables = ReportsPageCallables;

    explicit ReportsPage(Callables callables, QWidget* parent = nullptr);

    // Reads the snapshot again and fills the page; a failed read keeps what it showed.
    void refresh();
    // "CSV Dışa Aktar": the monthly figures of the last snapshot into a chosen file.
    void export_csv();

private:
    void show_snapshot(const ReportSnapshot& snapshot);

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    std::optional<ReportSnapshot> snapshot_;
    CardGrid* cards_ = nullptr;
    std::map<QString, QLabel*> values_; // by card title
    QLabel* week_ = nullptr;
    QLabel* month_ = nullptr;
    BarChartWidget* chart_ = nullptr;
    RecordList<application::backoffice::MonthlyPoint>* months_ = nullptr;
};

} // namespace erp::presentation
