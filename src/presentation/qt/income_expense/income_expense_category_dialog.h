#pragma once

#include "presentation/qt/income_expense/income_expense_forms.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace erp::presentation {

// A new income or expense category. It checks nothing; the area refuses a taken code.
class IncomeExpenseCategoryDialog : public QDialog {
    Q_OBJECT

public:
    explicit IncomeExpenseCategoryDialog(QWidget* parent = nullptr);

    IncomeExpenseCategoryFormData data() const;

private:
    QComboBox* category_type_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
};

} // namespace erp::presentation
