/*
 * Connects the cash page to the cash service over the local database. Each callable holds a copy
 * of one adapter object and names the service member to run, with forms turned into commands
 * first. Lists and details go through read, changes through write, and a new box through create,
 * which also takes the taken-key rule.
 */
#include "presentation/qt/adapters/cash_local.h"

#include "application/cash/cash_service.h"
#include "infrastructure/repositories/cash_repository.h"
#include "presentation/qt/adapters/cash_commands.h"

namespace erp::presentation::adapters {

using namespace application::cash;

namespace {

// A rule that lives in storage: the service sees live boxes only, while the unique key
// uq_cash_accounts_company_id (company, code) also holds removed ones; a removed box's code
// ends here.
const TakenKeys kCodeTaken { QStringLiteral("Bu kasa kodu daha önce kullanılmış."),
    { "uq_cash_accounts_company_id" } };

} // namespace

CashPageCallables cash_local_callables(const LocalAdapter& local)
{
    const auto cash = local.over<infrastructure::repositories::SqlCashRepository, CashService>();
    return {
        .list_accounts = [cash] { return cash.read(&CashService::list_accounts); },
        .create_account =
            [cash](const CashAccountFormData& form) {
                // Only this call carries kCodeTaken, as no other callable here sends a box code.
                return cash.create(kCodeTaken, &CashService::create_account, to_command(form));
            },
        .get_details = [cash](const QUuid& id) { return cash.read(&CashService::get_details, id); },
        .set_active = [cash](const QUuid& id,
                          bool active) { return cash.write(&CashService::set_active, id, active); },
        .delete_account = [cash](const QUuid& id) { cash.write(&CashService::delete_account, id); },
        .add_transaction =
            [cash](const QUuid& id, const CashTransactionFormData& form) {
                return cash.write(&CashService::add_transaction, to_command(id, form));
            },
        .transfer =
            [cash](const QUuid& source, const CashTransferFormData& form) {
                // Both boxes of the transfer are handled by one service call within one write.
                return cash.write(&CashService::transfer, to_command(source, form));
            },
    };
}

} // namespace erp::presentation::adapters
