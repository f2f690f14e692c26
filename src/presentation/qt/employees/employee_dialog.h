#pragma once

#include "application/backoffice/employee_records.h"

#include <QDialog>

class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;

namespace erp::presentation {

// "Yeni Personel": an employee card. Saving needs the employee number, the first and the last
// name; every other rule is the back office's.
class EmployeeDialog : public QDialog {
    Q_OBJECT

public:
    explicit EmployeeDialog(QWidget* parent = nullptr);

    // The card as typed (empty fields as empty texts).
    application::backoffice::CreateEmployeeCommand data() const;

private:
    bool complete();

    QLineEdit* employee_no_ = nullptr;
    QLineEdit* first_name_ = nullptr;
    QLineEdit* last_name_ = nullptr;
    QLineEdit* national_id_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* department_ = nullptr;
    QDateEdit* hire_date_ = nullptr;
    QDoubleSpinBox* salary_ = nullptr;
    QLineEdit* iban_ = nullptr;
};

} // namespace erp::presentation
