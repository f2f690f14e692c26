#pragma once

#include "presentation/qt/cash/cash_forms.h"
#include "presentation/qt/widgets/code_labels.h"

#include <QDialog>
#include <QString>

class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// "Kasa Girişi" / "Kasa Çıkışı": one inflow or outflow of a cash box; checks nothing beyond
// its widget ranges.
class CashTransactionDialog : public QDialog {
    Q_OBJECT

public:
    // The window title of each transaction type.
    static const CodeLabels LABELS;

    CashTransactionDialog(const QString& transaction_type, const QString& account_name,
        const QString& currency, QWidget* parent = nullptr);

    CashTransactionFormData data() const;

private:
    QString transaction_type_;
    QDateTimeEdit* date_ = nullptr;
    QDoubleSpinBox* amount_ = nullptr;
    QLineEdit* document_no_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
};

} // namespace erp::presentation
