#pragma once

#include "application/backoffice/employee_records.h"
#include "application/catalog_quotes/catalog_quote_records.h"
#include "application/common/lookup_option.h"
#include "application/jobs/job_records.h"
#include "presentation/qt/jobs/job_vocabulary.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QUuid>
#include <optional>
#include <variant>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// The job card form, new or loaded from a job's details: the customer, the responsible
// employee, an optional catalogue item that fills the pricing, the texts, priority, status and
// dates, and (with the finance right) the money side with a live summary. It sends nothing:
// after acceptance the caller takes `data()`, the command of the dialog's kind (a new card's
// or the loaded job's). The vocabulary it offers is job_vocabulary.h's.
//
// An edited job whose customer, employee or catalogue item is not among the offered entries
// (a passive customer, an employee who has left, an inactive item) gets an entry of its own for
// the stored link, marked as no longer listed, so saving keeps the link instead of choosing
// another one.
class JobDialog : public QDialog {
    Q_OBJECT

public:
    JobDialog(const std::vector<application::common::LookupOption>& parties,
        const std::vector<application::backoffice::EmployeeSummary>& employees,
        const std::vector<application::catalog_quotes::ServiceCatalogItemSummary>& services,
        const QString& next_job_no, std::optional<application::jobs::JobDetails> details,
        bool show_financials = true, QWidget* parent = nullptr);

    // A new card's command, or the loaded job's update (its id is the details' job id).
    using Card
        = std::variant<application::jobs::CreateJobCommand, application::jobs::UpdateJobCommand>;
    Card data() const;

    // The mark of an entry that stands for a stored link no longer offered.
    static QString unlisted(const QString& entry);

private:
    // `command` with the fields both commands share, by name, taken from the form.
    template <typename Command> Command filled(Command command) const;
    void load(const application::jobs::JobDetails& details);
    void choose_by_id(QComboBox* combo, const std::optional<QUuid>& id);
    void service_chosen();
    void pricing_changed();
    void prorate();
    void update_summary();
    std::optional<QUuid> chosen_party() const;
    bool check();

    QHash<QUuid, application::catalog_quotes::ServiceCatalogItemSummary> services_;
    std::optional<application::jobs::JobDetails> details_;
    bool show_financials_ = true;

    QLineEdit* job_no_ = nullptr;
    QComboBox* party_ = nullptr;
    QComboBox* employee_ = nullptr;
    QComboBox* service_ = nullptr;
    QLineEdit* service_name_ = nullptr;
    QLineEdit* title_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QComboBox* priority_ = nullptr;
    QComboBox* status_ = nullptr;
    QDateEdit* start_date_ = nullptr;
    QDateEdit* due_date_ = nullptr;
    QComboBox* currency_ = nullptr;
    QComboBox* billing_cycle_ = nullptr;
    QDoubleSpinBox* regular_amount_ = nullptr;
    QCheckBox* first_month_ = nullptr;
    QDoubleSpinBox* sale_amount_ = nullptr;
    QDoubleSpinBox* collected_amount_ = nullptr;
    QDoubleSpinBox* expense_amount_ = nullptr;
    QLabel* summary_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
};

} // namespace erp::presentation
