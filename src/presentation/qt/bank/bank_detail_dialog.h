#pragma once

#include "application/bank/bank_records.h"

#include <QDialog>

class QTableWidget;

namespace erp::presentation {

// "Banka Ekstresi - {bank_name}": one account's statement with fees, as the bank area computed
// it.
class BankDetailDialog : public QDialog {
    Q_OBJECT

public:
    static QString type_label(const QString& transaction_type);

    explicit BankDetailDialog(
        const application::bank::BankAccountDetails& details, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }

private:
    QTableWidget* table_ = nullptr;
};

} // namespace erp::presentation
