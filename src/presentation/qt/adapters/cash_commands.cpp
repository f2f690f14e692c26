/*
 * Turns the cash forms into commands through designated initializers, which must follow the
 * declaration order of the command structs. The cash box a movement starts from is chosen outside
 * the form and joins it here as an id.
 */
#include "presentation/qt/adapters/cash_commands.h"

namespace erp::presentation::adapters {

using namespace application::cash;

CreateCashAccountCommand to_command(const CashAccountFormData& form)
{
    return { .code = form.code,
        .name = form.name,
        .currency = form.currency,
        .opening_balance = form.opening_balance,
        .is_active = form.is_active };
}

CreateCashTransactionCommand to_command(
    const QUuid& cash_account_id, const CashTransactionFormData& form)
{
    return { .cash_account_id = cash_account_id,
        .transaction_type = form.transaction_type,
        .transaction_date = form.transaction_date,
        .amount = form.amount,
        .document_no = form.document_no,
        .description = form.description };
}

CreateCashTransferCommand to_command(
    const QUuid& source_cash_account_id, const CashTransferFormData& form)
{
    // The argument is the box that pays and the form names the one that receives; with both being
    // QUuids, a swap would still compile.
    return { .source_cash_account_id = source_cash_account_id,
        .target_cash_account_id = form.target_cash_account_id,
        .transaction_date = form.transaction_date,
        .amount = form.amount,
        .document_no = form.document_no,
        .description = form.description };
}

} // namespace erp::presentation::adapters
