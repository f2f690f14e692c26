#pragma once

#include "presentation/qt/bank/bank_forms.h"
#include "presentation/qt/widgets/code_labels.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace erp::presentation {

// "Yeni Banka Hesabı": collects a new bank account; checks nothing beyond the IBAN field's 42
// characters, every rule is the bank area's.
class BankAccountDialog : public QDialog {
    Q_OBJECT

public:
    // The currencies offered, in order: code and label; the first is chosen at start.
    static const CodeLabels CURRENCIES;

    explicit BankAccountDialog(QWidget* parent = nullptr);

    BankAccountFormData data() const;

private:
    QLineEdit* bank_name_ = nullptr;
    QLineEdit* branch_ = nullptr;
    QLineEdit* account_number_ = nullptr;
    QLineEdit* iban_ = nullptr;
    QComboBox* currency_ = nullptr;
    QDoubleSpinBox* opening_balance_ = nullptr;
    QCheckBox* active_ = nullptr;
};

} // namespace erp::presentation
