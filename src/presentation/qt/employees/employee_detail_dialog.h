#pragma once

#include "application/backoffice/employee_records.h"
#include "presentation/qt/widgets/detail_dialog.h"

namespace erp::presentation {

// "Personel Detayı · {name}": the employee's card line and the merged history of the actions,
// newest first.
class EmployeeDetailDialog : public DetailDialog {
    Q_OBJECT

public:
    explicit EmployeeDetailDialog(
        const application::backoffice::EmployeeDetails& details, QWidget* parent = nullptr);

    // The action type's label in the history, the code itself for an unknown one.
    static QString type_label(const QString& code);
};

} // namespace erp::presentation
