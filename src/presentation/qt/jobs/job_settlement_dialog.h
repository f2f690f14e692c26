#pragma once

#include "application/bank/bank_records.h"
#include "application/cash/cash_records.h"
#include "application/jobs/job_records.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// One collection on a job: the amount (at most what remains), the day, the channel and, for
// cash and bank, the active box or account of the job's currency, with a reference and a note.
// It sends nothing: after acceptance the caller takes `data()`.
class JobSettlementDialog : public QDialog {
    Q_OBJECT

public:
    JobSettlementDialog(application::jobs::JobSummary job,
        const std::vector<application::cash::CashAccountSummary>& cash_accounts,
        const std::vector<application::bank::BankAccountSummary>& bank_accounts,
        QWidget* parent = nullptr);

    // The collection as entered, dated on the chosen day at 12:00 UTC.
    application::jobs::RecordJobSettlementCommand data() const;

private:
    QString channel() const;
    void fill_accounts();
    bool check();

    application::jobs::JobSummary job_;
    std::vector<application::cash::CashAccountSummary> cash_accounts_;
    std::vector<application::bank::BankAccountSummary> bank_accounts_;
    QDoubleSpinBox* amount_ = nullptr;
    QDateEdit* date_ = nullptr;
    QComboBox* channel_ = nullptr;
    QComboBox* account_ = nullptr;
    QLineEdit* reference_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
};

} // namespace erp::presentation
