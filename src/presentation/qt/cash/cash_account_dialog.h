#pragma once

#include "presentation/qt/cash/cash_forms.h"
#include "presentation/qt/widgets/code_labels.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace erp::presentation {

// "Yeni Kasa": collects a new cash box; checks nothing, every rule is the cash area's.
class CashAccountDialog : public QDialog {
    Q_OBJECT

public:
    // The currencies offered, in order: code and label; the first is chosen at start.
    static const CodeLabels CURRENCIES;

    explicit CashAccountDialog(QWidget* parent = nullptr);

    CashAccountFormData data() const;

private:
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* currency_ = nullptr;
    QDoubleSpinBox* opening_balance_ = nullptr;
    QCheckBox* active_ = nullptr;
};

} // namespace erp::presentation
