#pragma once

#include "application/bank/bank_records.h"
#include "presentation/qt/bank/bank_forms.h"

#include <QUuid>

// The bank forms as the bank area's commands, for the local and the central adapter alike:
// every field copied into the command field of the same name, no value changed.
namespace erp::presentation::adapters {

application::bank::CreateBankAccountCommand to_command(const BankAccountFormData& form);
application::bank::CreateBankTransactionCommand to_command(
    const QUuid& bank_account_id, const BankTransactionFormData& form);
application::bank::CreateBankTransferCommand to_command(
    const QUuid& source_bank_account_id, const BankTransferFormData& form);

} // namespace erp::presentation::adapters
