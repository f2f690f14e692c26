#pragma once

#include "core/decimal.h"
#include "presentation/qt/widgets/code_labels.h"

#include <QString>

namespace erp::presentation {

// The words of the cheques and notes screens, shared by the page and its dialogs.

// The four types and the eight statuses with their labels, in the order the filters and the
// tables offer them.
const CodeLabels& instrument_type_labels();
const CodeLabels& instrument_status_labels();
// A code's label; a code without one is shown as itself.
QString instrument_type_label(const QString& type);
QString instrument_status_label(const QString& status);
// Whether the status is open ("portfolio" or "issued"): the instrument may still move.
bool is_open_instrument_status(const QString& status);
// A type ending in "cheque" names a bank.
bool is_cheque_type(const QString& type);
// "₺1.234,50": the money text of the page and the detail dialog.
QString instrument_money(const core::Decimal& amount, const QString& currency);

} // namespace erp::presentation
