/*
 * Runs the income and expense page and the payments centre on the local database. A form becomes a
 * command, the command is bound into an operation, and the adapter runs that operation with a
 * session and an actor. The service and its repositories are built inside the operation, so they
 * exist for one run only and share its session. The account and card lists are borrowed from the
 * cash, bank and card tables.
 */
#include "presentation/qt/adapters/income_expense_local.h"

#include "application/income_expense/income_expense_service.h"
#include "infrastructure/repositories/bank_repository.h"
#include "infrastructure/repositories/cash_repository.h"
#include "infrastructure/repositories/credit_card_repository.h"
#include "infrastructure/repositories/income_expense_repository.h"
#include "presentation/qt/adapters/bank_local.h"
#include "presentation/qt/adapters/cash_local.h"
#include "presentation/qt/adapters/credit_card_local.h"
#include "presentation/qt/adapters/income_expense_commands.h"
#include "presentation/qt/adapters/party_local.h"
#include "presentation/qt/adapters/payments_callables.h"

namespace erp::presentation::adapters {

using namespace application::income_expense;
using infrastructure::database::Session;
using namespace infrastructure::repositories;

namespace {

// The unique key uq_income_expense_categories_company_id (company, code).
const TakenKeys kCategoryCodeTaken {
    .text = QStringLiteral("Bu gelir/gider kategori kodu daha önce kullanılmış."),
    .constraints = { "uq_income_expense_categories_company_id" },
};

// One operation of the area's service, built over its repository and the cash, bank and card
// repositories of the unit's session. The arguments are passed as lvalues: a unit of work that
// lost to another desktop runs again with the same ones.
template <typename Member, typename... Args> auto operation(Member member, const Args&... args)
{
    // The arguments are captured by reference, not copied. The returned operation must therefore
    // run before the caller's command or id goes out of scope, and must not be stored for later.
    return [member, &args...](Session& session, const Actor& actor) {
        SqlIncomeExpenseRepository repository(session);
        SqlCashRepository cash(session);
        SqlBankRepository bank(session);
        SqlCreditCardRepository cards(session);
        // The service receives the addresses of the bank and card repositories. They are declared
        // before it and so destroyed after it, which keeps both pointers valid for its whole life.
        IncomeExpenseService service(
            repository, cash, actor.company_id, actor.user_id, &bank, &cards);
        // The lambda returns by value, so the result does not refer to the service or the
        // repositories, which end here.
        return std::invoke(member, service, args...);
    };
}

} // namespace

IncomeExpensePageCallables income_expense_local_callables(const LocalAdapter& local)
{
    return {
        .get_overview = [local] { return local.read(operation(&IncomeExpenseService::overview)); },
        .list_categories
        = [local] { return local.read(operation(&IncomeExpenseService::list_categories)); },
        .list_cash_accounts = cash_local_callables(local).list_accounts,
        .list_bank_accounts = bank_local_callables(local).list_accounts,
        .list_credit_cards = credit_card_local_callables(local).list_cards,
        .create_category =
            [local](const IncomeExpenseCategoryFormData& form) {
                // The named command outlives the create call below, so the operation's reference
                // to it stays valid even when the unit of work runs again.
                const CreateIncomeExpenseCategoryCommand command = to_command(form);
                return local.create(
                    kCategoryCodeTaken, operation(&IncomeExpenseService::create_category, command));
            },
        .create_entry =
            [local](const IncomeExpenseEntryFormData& form) {
                const CreateIncomeExpenseEntryCommand command = to_command(form);
                return local.write(operation(&IncomeExpenseService::create_entry, command));
            },
        .update_entry =
            [local](const QUuid& id, const IncomeExpenseEntryFormData& form) {
                // The id is merged into the command, so the operation binds a single argument.
                const UpdateIncomeExpenseEntryCommand command = to_command(id, form);
                return local.write(operation(&IncomeExpenseService::update_entry, command));
            },
        .delete_entry =
            [local](const QUuid& id) {
                // No command is needed here: the operation refers directly to the id passed by the
                // page, which lives until this call returns.
                return local.write(operation(&IncomeExpenseService::delete_entry, id));
            },
        .reimburse_personal_expense =
            [local](const QUuid& id, const PersonalExpenseReimbursementFormData& form) {
                const ReimbursePersonalExpenseCommand command = to_command(id, form);
                return local.write(
                    operation(&IncomeExpenseService::reimburse_personal_expense, command));
            },
    };
}

PaymentsPageCallables payments_local_callables(const LocalAdapter& local)
{
    PaymentsPageCallables callables
        = payments_callables(party_local_callables(local), income_expense_local_callables(local));
    // This must follow the composition above, because it replaces whatever payments_callables has
    // put into the entry. The service is asked for the personal payables directly, so the overview
    // need not be loaded for them.
    callables.list_personal_payables
        = [local] { return local.read(operation(&IncomeExpenseService::personal_payables)); };
    return callables;
}

} // namespace erp::presentation::adapters
