#pragma once

#include "application/bank/bank_records.h"
#include "presentation/qt/widgets/code_labels.h"
#include "presentation/qt/widgets/detail_dialog.h"

#include <QString>

class QTableView;

namespace erp::presentation {

// "Banka Ekstresi - {bank_name}": one account's statement with fees, as the bank area computed
// it.
class BankDetailDialog : public DetailDialog {
    Q_OBJECT

public:
    // The statement's name of each row type; an unknown code is shown as it is.
    static const CodeLabels TYPE_LABELS;

    // Takes the statement's rows over (a long statement is not copied).
    explicit BankDetailDialog(application::bank::BankAccountDetails details, QWidget* parent = nullptr);

    QTableView* table() const { return table_; }

private:
    QTableView* table_ = nullptr;
};

} // namespace erp::presentation
