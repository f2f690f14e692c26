/*
 * Builds both forms of an account's name through bank_account_name, so that separator and IBAN
 * masking stay the same with and without a branch.
 */
#include "application/bank/bank_records.h"

namespace erp::application::bank {

QString bank_account_name(const QString& bank_name, const QString& iban)
{
    return bank_name + QStringLiteral(" \u00B7 ****") + iban.right(4);
}

QString BankAccountSummary::display_name() const
{
    if (bank_branch && !bank_branch->isEmpty()) {
        return bank_account_name(bank_name + QStringLiteral(" \u00B7 ") + *bank_branch, iban);
    }
    return bank_account_name(bank_name, iban);
}

} // namespace erp::application::bank
