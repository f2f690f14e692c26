#pragma once

#include "presentation/qt/cash/cash_forms.h"

#include <QDialog>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace erp::presentation {

// "Yeni Kasa": collects a new cash box; checks nothing, every rule is the cash area's.
class CashAccountDialog : public QDialog {
    Q_OBJECT

public:
    // The currencies offered, in order: label and code; the first is chosen at start.
    static const std::vector<std::pair<QString, QString>> CURRENCIES;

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
