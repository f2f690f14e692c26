#pragma once

#include "application/backoffice/employee_records.h"

#include <QDialog>
#include <QUuid>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QPlainTextEdit;

namespace erp::presentation {

// "Personel İşlemi": an advance, a leave with its end date, a bonus, overtime hours or a
// payroll for one employee. The back office checks every rule.
class EmployeeActionDialog : public QDialog {
    Q_OBJECT

public:
    explicit EmployeeActionDialog(const QUuid& employee_id, QWidget* parent = nullptr);

    // The action as entered: an end date only for a leave, the text as typed.
    application::backoffice::EmployeeActionCommand data() const;

private:
    void follow_type();

    QUuid employee_id_;
    QComboBox* type_ = nullptr;
    QDateEdit* date_ = nullptr;
    QDateEdit* end_date_ = nullptr;
    QDoubleSpinBox* amount_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

} // namespace erp::presentation
