/*
 * Fills the page set for central mode by handing one remote adapter to each area's builder, which
 * keeps copies of it in its lambdas. Fields not named in the initializer keep their defaults:
 * settings, sales, instruments, stock_defaults and reminder_feed stay empty, and both user rights
 * stay false until a caller sets them. The entries must follow the order of the fields in
 * PageCallables.
 */
#include "presentation/qt/adapters/remote_page_callables.h"

#include "presentation/qt/adapters/bank_remote.h"
#include "presentation/qt/adapters/calendar_remote.h"
#include "presentation/qt/adapters/cash_remote.h"
#include "presentation/qt/adapters/catalog_quote_remote.h"
#include "presentation/qt/adapters/dashboard_remote.h"
#include "presentation/qt/adapters/documents_remote.h"
#include "presentation/qt/adapters/employee_remote.h"
#include "presentation/qt/adapters/income_expense_remote.h"
#include "presentation/qt/adapters/invoice_remote.h"
#include "presentation/qt/adapters/job_remote.h"
#include "presentation/qt/adapters/order_remote.h"
#include "presentation/qt/adapters/party_remote.h"
#include "presentation/qt/adapters/payments_callables.h"
#include "presentation/qt/adapters/reports_remote.h"
#include "presentation/qt/adapters/settings_remote.h"
#include "presentation/qt/adapters/stock_remote.h"

#include <utility>

namespace erp::presentation::adapters {

PageCallables remote_page_callables(
    const RemoteAdapter& api, std::function<void(const QString&)> apply_theme)
{
    // The payments entry builds the party and the income and expense callables a second time,
    // because an initializer cannot name its sibling fields in the object being returned. For the
    // party set this only makes more copies of the adapter and sends no request. apply_theme goes
    // to the central settings page alone, so it can be moved.
    return { .dashboard = dashboard_remote_callables(api),
        .calendar = calendar_remote_callables(api),
        .cash = cash_remote_callables(api),
        .bank = bank_remote_callables(api),
        .invoices = invoice_remote_callables(api),
        .jobs = job_remote_callables(api),
        .stock = stock_remote_callables(api),
        .purchase = order_remote_callables(api, QStringLiteral("purchase")),
        .employees = employee_remote_callables(api),
        .service_catalog = service_catalog_remote_callables(api),
        .quotes = quote_remote_callables(api),
        .reports = reports_remote_callables(api),
        .documents = documents_remote_callables(api),
        .central_settings = central_settings_remote_callables(api, std::move(apply_theme)),
        .parties = party_remote_callables(api),
        .income_expense = income_expense_remote_callables(api),
        .payments
        = payments_callables(party_remote_callables(api), income_expense_remote_callables(api)) };
}

} // namespace erp::presentation::adapters
