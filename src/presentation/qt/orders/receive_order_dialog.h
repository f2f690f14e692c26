#pragma once

#include "application/backoffice/order_records.h"
#include "application/common/lookup_option.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// The receipt of a purchase order ("Mal Kabul") or the dispatch of a sales order ("Sipariş
// Sevkiyatı"): the warehouse, the delivery note's number, the day and a note. Saving needs a
// warehouse and a number; the stock check is the back office's.
class ReceiveOrderDialog : public QDialog {
    Q_OBJECT

public:
    ReceiveOrderDialog(const std::vector<application::common::LookupOption>& warehouses,
        const QString& title, QWidget* parent = nullptr);

    // The step as entered: the number and the note as typed, the chosen day at 12:00 without
    // zone. The order is the page's to name (`order_id` stays empty).
    application::backoffice::ReceiveOrderCommand data() const;

private:
    bool complete();

    QComboBox* warehouse_ = nullptr;
    QLineEdit* document_no_ = nullptr;
    QDateEdit* date_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
};

} // namespace erp::presentation
