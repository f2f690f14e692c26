/*
 * Turns the bank forms into commands through designated initializers, which must follow the
 * declaration order of the command structs. The account a movement starts from is not part of its
 * form, so it arrives as a separate id.
 */
#include "presentation/qt/adapters/bank_commands.h"

namespace erp::presentation::adapters {

using namespace application::bank;

CreateBankAccountCommand to_command(const BankAccountFormData& form)
{
    return { .bank_name = form.bank_name,
        .bank_branch = form.bank_branch,
        .account_number = form.account_number,
        .iban = form.iban,
        .currency = form.currency,
        .opening_balance = form.opening_balance,
        .is_active = form.is_active };
}

CreateBankTransactionCommand to_command(
    const QUuid& bank_account_id, const BankTransactionFormData& form)
{
    // The fee stays a value of its own beside the amount; nothing is added up here.
    return { .bank_account_id = bank_account_id,
        .transaction_type = form.transaction_type,
        .transaction_date = form.transaction_date,
        .amount = form.amount,
        .fee_amount = form.fee_amount,
        .reference_no = form.reference_no,
        .description = form.description };
}

CreateBankTransferCommand to_command(
    const QUuid& source_bank_account_id, const BankTransferFormData& form)
{
    // Source comes from the argument, target from the form. Both are plain QUuids, so the compiler
    // would not notice a swap that reverses the transfer.
    return { .source_bank_account_id = source_bank_account_id,
        .target_bank_account_id = form.target_bank_account_id,
        .transaction_date = form.transaction_date,
        .amount = form.amount,
        .fee_amount = form.fee_amount,
        .reference_no = form.reference_no,
        .description = form.description };
}

} // namespace erp::presentation::adapters
