#pragma once

#include "application/cash/cash_records.h"
#include "presentation/qt/widgets/code_labels.h"
#include "presentation/qt/widgets/detail_dialog.h"

#include <QString>

class QTableView;

namespace erp::presentation {

// "Kasa Ekstresi - {name}": one cash box's statement as the cash area computed it.
class CashDetailDialog : public DetailDialog {
    Q_OBJECT

public:
    // The statement's name of each row type; an unknown code is shown as it is.
    static const CodeLabels TYPE_LABELS;

    // Takes the statement's rows over (a long statement is not copied).
    explicit CashDetailDialog(application::cash::CashAccountDetails details, QWidget* parent = nullptr);

    QTableView* table() const { return table_; }

private:
    QTableView* table_ = nullptr;
};

} // namespace erp::presentation
