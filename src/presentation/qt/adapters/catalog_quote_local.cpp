/*
 * Binds the service catalogue page and the quote page to the catalogue and quote service over the
 * local database. Most callables name one service member and let the adapter run it through read,
 * write or create; the pages already supply the application's commands, so nothing is converted.
 * Turning a quote into a job is the exception: it needs two services on one session and therefore
 * opens its unit of work itself.
 */
#include "presentation/qt/adapters/catalog_quote_local.h"

#include "application/catalog_quotes/catalog_quote_service.h"
#include "application/jobs/job_service.h"
#include "application/jobs/quote_conversion.h"
#include "infrastructure/repositories/catalog_quote_repository.h"
#include "infrastructure/repositories/job_repository.h"
#include "presentation/qt/adapters/party_local.h"

namespace erp::presentation::adapters {

using namespace application::catalog_quotes;
using application::jobs::JobService;
using application::jobs::QuoteToJobConverter;
using infrastructure::database::Session;
using infrastructure::repositories::SqlCatalogQuoteRepository;
using infrastructure::repositories::SqlJobRepository;

namespace {

// The unique keys uq_service_catalog_items_company_id (company, code) and
// uq_sales_quotes_company_id (company, number, revision).
const TakenKeys kItemCodeTaken { QStringLiteral("Bu hizmet kodu daha önce kullanılmış."),
    { "uq_service_catalog_items_company_id" } };
const TakenKeys kQuoteNoTaken { QStringLiteral("Bu teklif numarası daha önce kullanılmış."),
    { "uq_sales_quotes_company_id" } };
// The same key as kQuoteNoTaken with another message, since a clash means something else here.
// Number 7 with revisions 1 and 2 fits the key; a second number 7, revision 2 breaks it.
const TakenKeys kRevisionTaken { QStringLiteral("Bu teklif revizyonu daha önce oluşturulmuş."),
    { "uq_sales_quotes_company_id" } };

} // namespace

ServiceCatalogPageCallables service_catalog_local_callables(const LocalAdapter& local)
{
    const auto catalog = local.over<SqlCatalogQuoteRepository, CatalogQuoteService>();
    return {
        .list_items
        = [catalog] { return catalog.read(&CatalogQuoteService::list_catalog_items, true); },
        .create_item =
            [catalog](const CreateServiceCatalogItemCommand& command) {
                // The command for a new item sets its code, so a clash on the code key is answered
                // with kItemCodeTaken.
                return catalog.create(
                    kItemCodeTaken, &CatalogQuoteService::create_catalog_item, command);
            },
        .update_item =
            [catalog](const UpdateServiceCatalogItemCommand& command) {
                return catalog.write(&CatalogQuoteService::update_catalog_item, command);
            },
        .set_active =
            [catalog](const QUuid& id, bool active) {
                return catalog.write(&CatalogQuoteService::set_catalog_item_active, id, active);
            },
    };
}

// Lists the same catalogue items as the catalogue page but passes false where that page passes
// true.
QuotePageCallables quote_local_callables(const LocalAdapter& local)
{
    const auto quotes = local.over<SqlCatalogQuoteRepository, CatalogQuoteService>();
    // The party list and the creation of a party are borrowed from the party page, so a party
    // added from a quote follows the same path as one added there.
    const PartyPageCallables parties = party_local_callables(local);
    return {
        .list_quotes = [quotes] { return quotes.read(&CatalogQuoteService::list_quotes); },
        .list_services
        = [quotes] { return quotes.read(&CatalogQuoteService::list_catalog_items, false); },
        .list_parties = parties.list_parties,
        .create_party = parties.create_party,
        .next_quote_no =
            [quotes](int year) {
                // The page always names a year, wrapped here in an optional for the service. This
                // is a read: if another quote has taken the number by the time this one is saved,
                // create_quote meets the clash with kQuoteNoTaken.
                return quotes.read(&CatalogQuoteService::next_quote_no, std::optional<int>(year));
            },
        .create_quote =
            [quotes](const CreateSalesQuoteCommand& command) {
                return quotes.create(kQuoteNoTaken, &CatalogQuoteService::create_quote, command);
            },
        .create_revision =
            [quotes](const QUuid& source, const CreateSalesQuoteCommand& command) {
                // The id of the quote being revised travels beside the command, which describes
                // the new revision's content.
                return quotes.create(
                    kRevisionTaken, &CatalogQuoteService::create_quote_revision, source, command);
            },
        .get_quote
        = [quotes](const QUuid& id) { return quotes.read(&CatalogQuoteService::get_quote, id); },
        .set_status =
            [quotes](const QuoteStatusCommand& command) {
                return quotes.write(&CatalogQuoteService::set_quote_status, command);
            },
        .convert_to_job =
            [local](const QUuid& id) {
                // The adapter made by over pairs one repository with one service, but a conversion
                // needs two of each, so it uses local.write directly. The id can be borrowed by
                // reference because the work runs within this call.
                return local.write([&id](Session& session, const Actor& actor) {
                    SqlCatalogQuoteRepository quote_repository(session);
                    // Both repositories use the one session, so the changes to the quote and to
                    // the job belong to the same unit of work.
                    SqlJobRepository job_repository(session);
                    CatalogQuoteService quote_service(
                        quote_repository, actor.company_id, actor.user_id);
                    // Both services get the same company and user, so the job is created for the
                    // company whose quote is read.
                    JobService job_service(job_repository, actor.company_id, actor.user_id);
                    return QuoteToJobConverter(quote_service, job_service).convert(id);
                });
            },
        .get_company_profile
        = [quotes] { return quotes.read(&CatalogQuoteService::get_company_quote_profile); },
        .set_pdf_path =
            [quotes](const QUuid& id, const QString& path) {
                return quotes.write(&CatalogQuoteService::set_quote_pdf_path, id, path);
            },
    };
}

} // namespace erp::presentation::adapters
