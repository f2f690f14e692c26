#pragma once

#include "core/decimal.h"
#include "presentation/qt/bank/bank_forms.h"
#include "presentation/qt/widgets/code_labels.h"

#include <QDialog>
#include <QString>

class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// "Banka Para Girişi" / "Banka Para Çıkışı": one inflow or outflow of an account, a bank fee
// on an outflow only; the balance is not checked here.
class BankTransactionDialog : public QDialog {
    Q_OBJECT

public:
    // The window title of each transaction type.
    static const CodeLabels LABELS;

    BankTransactionDialog(const QString& transaction_type, const QString& account_name,
        const QString& currency, const core::Decimal& balance, QWidget* parent = nullptr);

    BankTransactionFormData data() const;

private:
    QString transaction_type_;
    QDateTimeEdit* date_ = nullptr;
    QDoubleSpinBox* amount_ = nullptr;
    QDoubleSpinBox* fee_ = nullptr;
    QLineEdit* reference_no_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
};

} // namespace erp::presentation
