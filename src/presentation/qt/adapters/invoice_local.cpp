/*
 * Binds each action of the invoice page to one member of InvoiceService or, for the company
 * settings, of BackofficeService. A call from the page opens its own unit of work, in which
 * ServiceAdapter builds the repository and the service over the session and then calls the member.
 * Two calls in a row are therefore two transactions, and the second may see what another desktop
 * changed in between.
 */
#include "presentation/qt/adapters/invoice_local.h"

#include "application/backoffice/backoffice_service.h"
#include "application/invoices/invoice_service.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/invoice_repository.h"
#include "presentation/qt/adapters/invoice_commands.h"

namespace erp::presentation::adapters {

using application::backoffice::BackofficeService;
using application::invoices::InvoiceService;
using infrastructure::repositories::SqlBackofficeRepository;
using infrastructure::repositories::SqlInvoiceRepository;

namespace {

// The unique key uq_invoices_company_id (company, fiscal period, type, number) also holds
// deleted invoices.
const TakenKeys kDocumentNoTaken { QString::fromUtf8(application::invoices::kDocumentNoTakenText),
    { "uq_invoices_company_id" } };

} // namespace

// `finance_right` is a plain value kept in the result, so a right that changes later takes effect
// only when the callables are built again.
InvoicePageCallables invoice_local_callables(const LocalAdapter& local, bool finance_right)
{
    const auto invoices = local.over<SqlInvoiceRepository, InvoiceService>();
    const auto office = local.over<SqlBackofficeRepository, BackofficeService>();
    // The callables hold their adapters by value, as they are called long after this function has
    // returned. The settings are wrapped in an optional because the central mode fills the same
    // callable with an empty one.
    return {
        .get_overview = [invoices] { return invoices.read(&InvoiceService::overview); },
        .list_parties =
            [invoices](const QString& invoice_type) {
                return invoices.read(&InvoiceService::list_parties, invoice_type);
            },
        .list_products = [invoices] { return invoices.read(&InvoiceService::list_products); },
        .list_warehouses = [invoices] { return invoices.read(&InvoiceService::list_warehouses); },
        .create_invoice =
            [invoices](const InvoiceFormData& form) {
                // The command is a temporary that the adapter only refers to; it lives until
                // create has returned, which covers a second run after a conflict.
                return invoices.create(
                    kDocumentNoTaken, &InvoiceService::create_invoice, to_command(form));
            },
        .get_details
        = [invoices](const QUuid& id) { return invoices.read(&InvoiceService::get_details, id); },
        .get_company_settings
        = [office] { return std::optional(office.read(&BackofficeService::get_company_settings)); },
        .can_issue_einvoice = finance_right,
    };
}

} // namespace erp::presentation::adapters
