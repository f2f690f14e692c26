/*
 * Binds the invoice page's actions to requests of the central client, reads through
 * RemoteAdapter::read and the new invoice through RemoteAdapter::write, with the same form
 * conversion as in local mode.
 */
#include "presentation/qt/adapters/invoice_remote.h"

#include "presentation/qt/adapters/invoice_commands.h"

namespace erp::presentation::adapters {

using infrastructure::api::ErpApiClient;

InvoicePageCallables invoice_remote_callables(const RemoteAdapter& api)
{
    // Each callable that sends a request owns a copy of `api`, so none depends on the caller's
    // reference. The company settings send no request: their empty optional goes with the
    // e-invoice action being switched off.
    return {
        .get_overview = [api] { return api.read(&ErpApiClient::invoice_overview); },
        .list_parties =
            [api](const QString& invoice_type) {
                return api.read(&ErpApiClient::list_invoice_parties, invoice_type);
            },
        .list_products = [api] { return api.read(&ErpApiClient::list_invoice_products); },
        .list_warehouses = [api] { return api.read(&ErpApiClient::list_invoice_warehouses); },
        .create_invoice =
            [api](const InvoiceFormData& form) {
                return api.write(&ErpApiClient::create_invoice, to_command(form));
            },
        .get_details
        = [api](const QUuid& id) { return api.read(&ErpApiClient::invoice_details, id); },
        .get_company_settings
        = [] { return std::optional<InvoicePageCallables::CompanySettings> {}; },
        .can_issue_einvoice = false,
    };
}

} // namespace erp::presentation::adapters
