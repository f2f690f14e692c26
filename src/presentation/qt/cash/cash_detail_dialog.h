#pragma once

#include "application/cash/cash_records.h"

#include <QDialog>

class QTableWidget;

namespace erp::presentation {

// "Kasa Ekstresi - {name}": one cash box's statement as the cash area computed it.
class CashDetailDialog : public QDialog {
    Q_OBJECT

public:
    // The statement's name of a row type; an unknown code is shown as it is.
    static QString type_label(const QString& transaction_type);

    explicit CashDetailDialog(
        const application::cash::CashAccountDetails& details, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }

private:
    QTableWidget* table_ = nullptr;
};

} // namespace erp::presentation
