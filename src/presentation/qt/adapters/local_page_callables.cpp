/*
 * Gathers the callables of all pages into one PageCallables for local mode by handing the same
 * LocalAdapter to each area's factory. Only a few pages get more than that: the dashboard and the
 * invoices the financial right, the settings the theme function and the backups. No page is opened
 * here; the factories return functions that the pages call later.
 */
#include "presentation/qt/adapters/local_page_callables.h"

#include "presentation/qt/adapters/backoffice_local.h"
#include "presentation/qt/adapters/bank_local.h"
#include "presentation/qt/adapters/calendar_local.h"
#include "presentation/qt/adapters/cash_local.h"
#include "presentation/qt/adapters/catalog_quote_local.h"
#include "presentation/qt/adapters/dashboard_local.h"
#include "presentation/qt/adapters/documents_local.h"
#include "presentation/qt/adapters/employee_local.h"
#include "presentation/qt/adapters/income_expense_local.h"
#include "presentation/qt/adapters/instrument_local.h"
#include "presentation/qt/adapters/invoice_local.h"
#include "presentation/qt/adapters/job_local.h"
#include "presentation/qt/adapters/order_local.h"
#include "presentation/qt/adapters/party_local.h"
#include "presentation/qt/adapters/reports_local.h"
#include "presentation/qt/adapters/stock_local.h"

#include <QDir>
#include <utility>

namespace erp::presentation::adapters {

PageCallables local_page_callables(const LocalAdapter& local,
    std::function<void(const QString&)> apply_theme, std::function<bool()> financial_access)
{
    // Asked before the return because the first initializer moves `financial_access` into the
    // dashboard, after which it must not be called. An empty function would throw
    // std::bad_function_call here. The invoice page gets this one answer, whereas the dashboard
    // gets the function itself and can ask again.
    const bool finance_right = financial_access();
    // Initializers run from top to bottom. The backup manager receives the working directory as it
    // is at this moment, so a later change of directory does not reach it. Purchase uses the order
    // callables directly; sales reaches the same factory through sales_local_callables, which adds
    // the offers.
    return { .dashboard = dashboard_local_callables(local, std::move(financial_access)),
        .calendar = calendar_local_callables(local),
        .cash = cash_local_callables(local),
        .bank = bank_local_callables(local),
        .settings = with_backups(settings_local_callables(local, std::move(apply_theme)),
            infrastructure::DatabaseBackupManager(QDir::currentPath())),
        .invoices = invoice_local_callables(local, finance_right),
        .jobs = job_local_callables(local),
        .stock = stock_local_callables(local),
        .stock_defaults = stock_local_defaults(local),
        .purchase = order_local_callables(local, QStringLiteral("purchase")),
        .sales = sales_local_callables(local),
        .employees = employee_local_callables(local),
        .instruments = instrument_local_callables(local),
        .service_catalog = service_catalog_local_callables(local),
        .quotes = quote_local_callables(local),
        .reports = reports_local_callables(local),
        .documents = documents_local_callables(local),
        .parties = party_local_callables(local),
        .income_expense = income_expense_local_callables(local),
        .payments = payments_local_callables(local) };
}

} // namespace erp::presentation::adapters
