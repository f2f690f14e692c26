#pragma once

#include "application/instruments/instrument_records.h"
#include "presentation/qt/widgets/detail_dialog.h"

namespace erp::presentation {

// One cheque or promissory note, read-only: its party, status, dates, amount, bank and notes
// (with the lines its status changes added). It calls nothing.
class InstrumentDetailDialog : public DetailDialog {
    Q_OBJECT

public:
    explicit InstrumentDetailDialog(
        const application::instruments::InstrumentDetails& details, QWidget* parent = nullptr);

    // "{code} · {name}", blanks and "·" trimmed from both ends: only the name, only the code,
    // or nothing when parts are missing.
    static QString party_text(const application::instruments::InstrumentSummary& instrument);
};

} // namespace erp::presentation
