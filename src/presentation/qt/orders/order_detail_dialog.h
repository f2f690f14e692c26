#pragma once

#include "application/backoffice/order_records.h"
#include "presentation/qt/widgets/detail_dialog.h"

namespace erp::presentation {

// "Sipariş Detayı · {number}": one stored order read-only, its party, status and total over
// its lines with what was delivered of each.
class OrderDetailDialog : public DetailDialog {
    Q_OBJECT

public:
    explicit OrderDetailDialog(
        const application::backoffice::OrderDetails& details, QWidget* parent = nullptr);
};

} // namespace erp::presentation
