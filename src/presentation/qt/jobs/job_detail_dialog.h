#pragma once

#include "application/jobs/job_records.h"
#include "presentation/qt/widgets/detail_dialog.h"

class QTableView;

namespace erp::presentation {

// The read-only card of one job: its data, with the finance right its money side and its
// effect on the customer account and its collections, and its history of events. Without the
// finance right the history leaves out the events whose descriptions carry amounts. It calls
// nothing.
class JobDetailDialog : public DetailDialog {
    Q_OBJECT

public:
    explicit JobDetailDialog(const application::jobs::JobDetails& details,
        QWidget* parent = nullptr, bool show_financials = true);

    // nullptr when the collections are not shown (no finance right or none there).
    QTableView* settlements_table() const { return settlements_; }
    QTableView* history_table() const { return history_; }

    // Whether a reader without the finance right sees the event.
    static bool shown_without_financials(const QString& event_type);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableView* settlements_ = nullptr;
    QTableView* history_ = nullptr;
};

} // namespace erp::presentation
