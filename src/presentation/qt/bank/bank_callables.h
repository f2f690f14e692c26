#pragma once

#include "application/bank/bank_records.h"
#include "application/credit_cards/credit_card_records.h"
#include "presentation/qt/bank/bank_forms.h"
#include "presentation/qt/credit_cards/credit_card_forms.h"

#include <QUuid>
#include <functional>
#include <utility>
#include <vector>

namespace erp::presentation {

// What the bank page calls, in local and central mode alike (adapters/bank_local.*,
// adapters/bank_remote.*); no widget here.
struct BankPageCallables {
    using BankAccountSummary = application::bank::BankAccountSummary;
    using BankAccountDetails = application::bank::BankAccountDetails;
    using CreditCardSummary = application::credit_cards::CreditCardSummary;

    std::function<std::vector<BankAccountSummary>()> list_accounts;
    std::function<BankAccountSummary(const BankAccountFormData&)> create_account;
    std::function<BankAccountDetails(const QUuid&)> get_details;
    std::function<BankAccountSummary(const QUuid&, bool)> set_active;
    std::function<void(const QUuid&)> delete_account;
    // The account's totals after the write (source first for a transfer); the page reads its
    // list again instead.
    std::function<BankAccountSummary(const QUuid&, const BankTransactionFormData&)> add_transaction;
    std::function<std::pair<BankAccountSummary, BankAccountSummary>(
        const QUuid&, const BankTransferFormData&)>
        transfer;
    // Handed on to the credit card management.
    std::function<std::vector<CreditCardSummary>()> list_credit_cards;
    std::function<CreditCardSummary(const CreditCardFormData&)> create_credit_card;
    std::function<CreditCardSummary(const QUuid&, bool)> set_credit_card_active;
    std::function<void(const QUuid&)> delete_credit_card;
};
} // namespace erp::presentation
