#pragma once

#include "application/bank/bank_records.h"
#include "application/cash/cash_records.h"
#include "application/income_expense/income_expense_records.h"
#include "application/parties/party_records.h"
#include "presentation/qt/parties/party_forms.h"

#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the payments centre calls, in local and central mode alike. Its movement is the party
// page's own (the same callable and the same dialog); the overview is the income and expense
// page's. No widget here.
struct PaymentsPageCallables {
    using PersonalPayableTotal = application::income_expense::PersonalPayableTotal;
    using PartySummary = application::parties::PartySummary;
    using IncomeExpenseOverview = application::income_expense::IncomeExpenseOverview;
    using CashAccountSummary = application::cash::CashAccountSummary;
    using BankAccountSummary = application::bank::BankAccountSummary;

    // Deleted cards included; the page keeps the active, undeleted ones.
    std::function<std::vector<PartySummary>()> list_parties;
    std::function<IncomeExpenseOverview()> get_overview;
    // Optional (local mode): the overview's personal_payables alone, which the page then reads
    // instead of every entry of get_overview.
    std::function<std::vector<PersonalPayableTotal>()> list_personal_payables {};
    std::function<std::vector<CashAccountSummary>()> list_cash_accounts;
    std::function<std::vector<BankAccountSummary>()> list_bank_accounts;
    // A collection or payment with its box's or account's row; the answer is not read.
    std::function<PartySummary(const QUuid&, const PartyTransactionFormData&)>
        add_party_transaction;
};

} // namespace erp::presentation
