#pragma once

#include "application/bank/bank_repository.h"
#include "application/bank/bank_service.h"
#include "application/cash/cash_repository.h"
#include "application/cash/cash_service.h"
#include "application/credit_cards/credit_card_repository.h"
#include "application/credit_cards/credit_card_service.h"
#include "application/income_expense/income_expense_records.h"
#include "application/income_expense/income_expense_repository.h"

#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::income_expense {

// The rules of income and expense entries, built for one operation over the area's repository
// and the cash, bank and card repositories on the same session. An entry paid through a box,
// account or card posts its movement through that area's service in the same unit of work.
// Every writing operation returns the overview read after its writes.
class IncomeExpenseService {
public:
    IncomeExpenseService(IncomeExpenseRepository& repository, cash::CashRepository& cash,
        const QUuid& company_id, const QUuid& user_id, bank::BankRepository* bank = nullptr,
        credit_cards::CreditCardRepository* cards = nullptr);

    void ensure_default_categories();
    // Ensures the default categories first, so reading may write rows.
    std::vector<IncomeExpenseCategorySummary> list_categories();
    IncomeExpenseCategorySummary create_category(const CreateIncomeExpenseCategoryCommand& command);

    IncomeExpenseOverview overview();
    // What overview() gives as personal_payables, without reading every entry.
    std::vector<PersonalPayableTotal> personal_payables();
    IncomeExpenseOverview create_entry(const CreateIncomeExpenseEntryCommand& command);
    IncomeExpenseOverview update_entry(const UpdateIncomeExpenseEntryCommand& command);
    IncomeExpenseOverview delete_entry(const QUuid& entry_id);
    IncomeExpenseOverview reimburse_personal_expense(
        const ReimbursePersonalExpenseCommand& command);

private:
    struct Settled;
    Settled normalize_entry(const UpdateIncomeExpenseEntryCommand& command,
        const std::optional<IncomeExpenseEntrySummary>& current);
    IncomeExpenseEntrySummary editable_entry(const QUuid& entry_id);

    IncomeExpenseRepository& repository_;
    cash::CashRepository& cash_repository_;
    bank::BankRepository* bank_repository_;
    credit_cards::CreditCardRepository* card_repository_;
    cash::CashService cash_;
    std::optional<bank::BankService> bank_;
    std::optional<credit_cards::CreditCardService> cards_;
    QUuid company_id_;
    QUuid user_id_;
};

} // namespace erp::application::income_expense
