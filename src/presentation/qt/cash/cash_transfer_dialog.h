#pragma once

#include "application/cash/cash_records.h"
#include "presentation/qt/cash/cash_forms.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// "Kasalar Arası Virman": a transfer from one cash box to another of its currency; the amount
// cannot exceed the source's balance, everything else is the cash area's.
class CashTransferDialog : public QDialog {
    Q_OBJECT

public:
    CashTransferDialog(const application::cash::CashAccountSummary& source,
        const std::vector<application::cash::CashAccountSummary>& targets,
        QWidget* parent = nullptr);

    CashTransferFormData data() const;

private:
    QComboBox* target_ = nullptr;
    QDateTimeEdit* date_ = nullptr;
    QDoubleSpinBox* amount_ = nullptr;
    QLineEdit* document_no_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
};

} // namespace erp::presentation
