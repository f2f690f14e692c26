#pragma once

#include "application/backoffice/figure_records.h"

#include <QUuid>

namespace erp::application::backoffice {

// The report and dashboard figures, computed afresh from every ledger on each call, each by a
// fixed number of statements whatever the data's size. Today is the computer's local date.
class FigureRepository {
public:
    virtual ~FigureRepository() = default;

    virtual ReportSnapshot report_snapshot(const QUuid& company_id) = 0;
    virtual DashboardSnapshot dashboard_snapshot(const QUuid& company_id) = 0;

protected:
    FigureRepository() = default;
    FigureRepository(const FigureRepository&) = default;
    FigureRepository& operator=(const FigureRepository&) = default;
};

} // namespace erp::application::backoffice
