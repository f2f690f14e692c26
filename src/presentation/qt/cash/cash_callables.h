#pragma once

#include "application/cash/cash_records.h"
#include "presentation/qt/cash/cash_forms.h"

#include <QUuid>
#include <functional>
#include <utility>
#include <vector>

namespace erp::presentation {

// What the cash page calls, in local and central mode alike (adapters/cash_local.*,
// adapters/cash_remote.*); no widget here, so adapters include only this and the forms.
struct CashPageCallables {
    using CashAccountSummary = application::cash::CashAccountSummary;
    using CashAccountDetails = application::cash::CashAccountDetails;

    std::function<std::vector<CashAccountSummary>()> list_accounts;
    std::function<CashAccountSummary(const CashAccountFormData&)> create_account;
    std::function<CashAccountDetails(const QUuid&)> get_details;
    std::function<CashAccountSummary(const QUuid&, bool)> set_active;
    std::function<void(const QUuid&)> delete_account;
    // The box's totals after the write (source first for a transfer); the page reads its
    // list again instead.
    std::function<CashAccountSummary(const QUuid&, const CashTransactionFormData&)> add_transaction;
    std::function<std::pair<CashAccountSummary, CashAccountSummary>(
        const QUuid&, const CashTransferFormData&)>
        transfer;
};
} // namespace erp::presentation
