#pragma once

#include "application/invoices/invoice_records.h"
#include "presentation/qt/widgets/detail_dialog.h"

namespace erp::presentation {

// One stored invoice, read-only: its facts, its lines, its note and its totals, in the
// invoice's currency. It calls nothing.
class InvoiceDetailDialog : public DetailDialog {
    Q_OBJECT

public:
    explicit InvoiceDetailDialog(
        const application::invoices::InvoiceDetails& details, QWidget* parent = nullptr);

    // "İşlendi" for a posted invoice, any other status as stored.
    static QString status_text(const QString& status);
};

} // namespace erp::presentation
