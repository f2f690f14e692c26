#pragma once

#include "presentation/qt/bank/bank_callables.h"
#include "presentation/qt/cash/cash_callables.h"
#include "presentation/qt/income_expense/income_expense_callables.h"
#include "presentation/qt/payments/payments_callables.h"
#include "presentation/qt/settings/settings_callables.h"

#include <optional>

namespace erp::presentation::adapters {

// The callables of every page of one run, filled once by the adapters of its mode:
// local_page_callables (adapters/local_page_callables.h) over the local database, or the
// central adapters over the central client. An area its mode does not serve yet stays empty
// and the composition root shows that module's empty page. The composition root turns this
// into the page factories in one place, whatever the mode (page_factories in application.cpp).
struct PageCallables {
    std::optional<CashPageCallables> cash {};
    std::optional<BankPageCallables> bank {};
    std::optional<SettingsPageCallables> settings {};
    std::optional<IncomeExpensePageCallables> income_expense {};
    std::optional<PaymentsPageCallables> payments {};
    // The signed-in user's write access, for pages that disable their own actions without it.
    bool can_write = true;
};

} // namespace erp::presentation::adapters
