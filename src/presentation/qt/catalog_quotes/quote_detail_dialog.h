#pragma once

#include "application/catalog_quotes/catalog_quote_records.h"
#include "presentation/qt/widgets/detail_dialog.h"

namespace erp::presentation {

// One stored quote, read-only: its head, the approval when there is one, the priced lines,
// the totals, the note and the terms. It shows the stored status as it is.
class QuoteDetailDialog : public DetailDialog {
    Q_OBJECT

public:
    explicit QuoteDetailDialog(
        const application::catalog_quotes::SalesQuoteDetails& details, QWidget* parent = nullptr);
};

// The approval time as the quote screens show it: in the computer's zone when it carries one.
QString approval_time_text(const QDateTime& at);

} // namespace erp::presentation
