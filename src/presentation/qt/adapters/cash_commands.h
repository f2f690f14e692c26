#pragma once

#include "application/cash/cash_records.h"
#include "presentation/qt/cash/cash_forms.h"

#include <QUuid>

// The cash forms as the cash area's commands, for the local and the central adapter alike:
// every field copied into the command field of the same name, no value changed (trimming,
// rounding and checks are the service's).
namespace erp::presentation::adapters {

application::cash::CreateCashAccountCommand to_command(const CashAccountFormData& form);
application::cash::CreateCashTransactionCommand to_command(
    const QUuid& cash_account_id, const CashTransactionFormData& form);
application::cash::CreateCashTransferCommand to_command(
    const QUuid& source_cash_account_id, const CashTransferFormData& form);

} // namespace erp::presentation::adapters
