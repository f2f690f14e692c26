#pragma once

#include "application/bank/bank_records.h"
#include "presentation/qt/bank/bank_forms.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// "Banka Hesapları Arası Transfer": a transfer to another account of the currency with a bank
// fee; the amount and the fee are each limited by the source's balance, their sum is the bank
// area's to check.
class BankTransferDialog : public QDialog {
    Q_OBJECT

public:
    BankTransferDialog(const application::bank::BankAccountSummary& source,
        const std::vector<application::bank::BankAccountSummary>& targets,
        QWidget* parent = nullptr);

    BankTransferFormData data() const;

private:
    QComboBox* target_ = nullptr;
    QDateTimeEdit* date_ = nullptr;
    QDoubleSpinBox* amount_ = nullptr;
    QDoubleSpinBox* fee_ = nullptr;
    QLineEdit* reference_no_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
};

} // namespace erp::presentation
