/*
 * Fills the callable tables of the service catalogue page and the sales quote page with lambdas
 * that forward to the API client. The lambdas send nothing while a table is built; a request
 * starts when the page calls one. Lists and lookups go through the adapter's read, changes through
 * its write. The commands a page has already built pass through unchanged, and only the customer
 * form is translated on the way.
 */
#include "presentation/qt/adapters/catalog_quote_remote.h"

#include "presentation/qt/adapters/party_commands.h"
#include "presentation/qt/adapters/shared_remote.h"

namespace erp::presentation::adapters {

using namespace application::catalog_quotes;
using infrastructure::api::ErpApiClient;

ServiceCatalogPageCallables service_catalog_remote_callables(const RemoteAdapter& api)
{
    // The lambdas capture the adapter by value, so the table stays usable after the reference
    // passed in here has gone. The flag is true here and false in the quote page's list_services,
    // the only difference between the two catalogue reads.
    return {
        .list_items = [api] { return api.read(&ErpApiClient::list_service_catalog_items, true); },
        .create_item =
            [api](const CreateServiceCatalogItemCommand& command) {
                return api.write(&ErpApiClient::create_service_catalog_item, command);
            },
        .update_item =
            [api](const UpdateServiceCatalogItemCommand& command) {
                return api.write(&ErpApiClient::update_service_catalog_item, command);
            },
        .set_active =
            [api](const QUuid& id, bool active) {
                return api.write(&ErpApiClient::set_service_catalog_item_active, id, active);
            },
    };
}

QuotePageCallables quote_remote_callables(const RemoteAdapter& api)
{
    return {
        .list_quotes = [api] { return api.read(&ErpApiClient::list_sales_quotes); },
        .list_services
        = [api] { return api.read(&ErpApiClient::list_service_catalog_items, false); },
        .list_parties = remote_list_parties(api),
        .create_party =
            [api](const PartyFormData& form) {
                // The page hands over a form, but the client takes a command, so the conversion
                // has to happen before the call.
                return api.write(&ErpApiClient::create_party, to_command(form));
            },
        .next_quote_no
        = [api](int year) { return api.read(&ErpApiClient::next_sales_quote_number, year); },
        .create_quote =
            [api](const CreateSalesQuoteCommand& command) {
                return api.write(&ErpApiClient::create_sales_quote, command);
            },
        .create_revision =
            [api](const QUuid& source, const CreateSalesQuoteCommand& command) {
                // A revision carries a complete create command, as a new quote does, plus the id
                // of the quote it starts from, which goes first.
                return api.write(&ErpApiClient::create_sales_quote_revision, source, command);
            },
        .get_quote
        = [api](const QUuid& id) { return api.read(&ErpApiClient::sales_quote_details, id); },
        .set_status =
            [api](const QuoteStatusCommand& command) {
                return api.write(&ErpApiClient::set_sales_quote_status, command);
            },
        .convert_to_job
        = [api](
              const QUuid& id) { return api.write(&ErpApiClient::convert_sales_quote_to_job, id); },
        .get_company_profile = [api] { return api.read(&ErpApiClient::quote_company_profile); },
        .set_pdf_path =
            [api](const QUuid& id, const QString& path) {
                return api.write(&ErpApiClient::set_sales_quote_pdf_path, id, path);
            },
    };
}

} // namespace erp::presentation::adapters
