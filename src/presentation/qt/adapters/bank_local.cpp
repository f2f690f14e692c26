/*
 * Connects the bank page to the bank service over the local database and adds the credit card
 * callables from their own adapter. Each bank callable holds a copy of the same adapter object and
 * names the service member to run; forms pass through to_command first. Lists and details go
 * through read, changes through write, and opening an account through create, which also takes the
 * taken-key rule.
 */
#include "presentation/qt/adapters/bank_local.h"

#include "application/bank/bank_service.h"
#include "infrastructure/repositories/bank_repository.h"
#include "presentation/qt/adapters/bank_commands.h"
#include "presentation/qt/adapters/credit_card_local.h"

namespace erp::presentation::adapters {

using namespace application::bank;

namespace {

// A rule that lives in storage: the service sees live accounts only, while the unique key
// uq_bank_accounts_company_id (company, IBAN) also holds removed ones; a removed account's
// IBAN ends here.
const TakenKeys kIbanTaken { QStringLiteral("Bu IBAN daha önce kullanılmış."),
    { "uq_bank_accounts_company_id" } };

} // namespace

BankPageCallables bank_local_callables(const LocalAdapter& local)
{
    const auto bank = local.over<infrastructure::repositories::SqlBankRepository, BankService>();
    // Built once; the four card entries below are taken from it, so the bank page and the card
    // area share one implementation.
    const CreditCardManagementCallables cards = credit_card_local_callables(local);
    return {
        .list_accounts = [bank] { return bank.read(&BankService::list_accounts); },
        .create_account =
            [bank](const BankAccountFormData& form) {
                // Only this call carries kIbanTaken, as no other callable here sends an IBAN.
                return bank.create(kIbanTaken, &BankService::create_account, to_command(form));
            },
        .get_details = [bank](const QUuid& id) { return bank.read(&BankService::get_details, id); },
        .set_active = [bank](const QUuid& id,
                          bool active) { return bank.write(&BankService::set_active, id, active); },
        .delete_account = [bank](const QUuid& id) { bank.write(&BankService::delete_account, id); },
        .add_transaction =
            [bank](const QUuid& id, const BankTransactionFormData& form) {
                return bank.write(&BankService::add_transaction, to_command(id, form));
            },
        .transfer =
            [bank](const QUuid& source, const BankTransferFormData& form) {
                // One service call within one write covers both accounts of the transfer.
                return bank.write(&BankService::transfer, to_command(source, form));
            },
        .list_credit_cards = cards.list_cards,
        .create_credit_card = cards.create_card,
        .set_credit_card_active = cards.set_active,
        .delete_credit_card = cards.delete_card,
    };
}

} // namespace erp::presentation::adapters
