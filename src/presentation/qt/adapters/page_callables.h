#pragma once

#include "presentation/qt/bank/bank_callables.h"
#include "presentation/qt/calendar/calendar_callables.h"
#include "presentation/qt/cash/cash_callables.h"
#include "presentation/qt/catalog_quotes/catalog_quote_callables.h"
#include "presentation/qt/dashboard/dashboard_callables.h"
#include "presentation/qt/documents/documents_callables.h"
#include "presentation/qt/employees/employee_callables.h"
#include "presentation/qt/income_expense/income_expense_callables.h"
#include "presentation/qt/instruments/instrument_callables.h"
#include "presentation/qt/invoices/invoice_callables.h"
#include "presentation/qt/jobs/job_callables.h"
#include "presentation/qt/orders/order_callables.h"
#include "presentation/qt/parties/party_callables.h"
#include "presentation/qt/payments/payments_callables.h"
#include "presentation/qt/reminder_feed.h"
#include "presentation/qt/reports/reports_callables.h"
#include "presentation/qt/settings/settings_callables.h"
#include "presentation/qt/stock/stock_callables.h"

#include <QPointer>
#include <functional>
#include <optional>

namespace erp::presentation::adapters {

// The callables of every page of one run, filled once by the adapters of its mode:
// local_page_callables (adapters/local_page_callables.h) over the local database, or the
// central adapters over the central client. An area its mode does not serve yet stays empty
// and the composition root shows that module's empty page. The composition root turns this
// into the page factories in one place, whatever the mode (page_factories in application.cpp).
// The signed-in user's rights, which pages take as flags beside their callables.
struct UserRights {
    bool financial_access = false;
    bool write_access = false;
};

struct PageCallables {
    std::optional<DashboardPageCallables> dashboard {};
    std::optional<CalendarPageCallables> calendar {};
    std::optional<CashPageCallables> cash {};
    std::optional<BankPageCallables> bank {};
    std::optional<SettingsPageCallables> settings {};
    std::optional<InvoicePageCallables> invoices {};
    std::optional<JobPageCallables> jobs {};
    std::optional<StockPageCallables> stock {};
    // Run by the stock page factory before the page is built (local mode's defaults).
    std::function<void()> stock_defaults {};
    std::optional<OrderPageCallables> purchase {};
    std::optional<SalesPageCallables> sales {}; // local mode only
    std::optional<EmployeePageCallables> employees {};
    std::optional<InstrumentPageCallables> instruments {}; // local mode only
    std::optional<ServiceCatalogPageCallables> service_catalog {};
    std::optional<QuotePageCallables> quotes {};
    std::optional<ReportsPageCallables> reports {};
    std::optional<DocumentsPageCallables> documents {};
    // Central mode's settings page, in place of `settings`.
    std::optional<CentralSettingsPageCallables> central_settings {};
    std::optional<PartyPageCallables> parties {};
    std::optional<IncomeExpensePageCallables> income_expense {};
    std::optional<PaymentsPageCallables> payments {};
    UserRights rights {};
    // The session's reminders, given to every dashboard built from these callables.
    QPointer<ReminderFeed> reminder_feed {};
};

} // namespace erp::presentation::adapters
