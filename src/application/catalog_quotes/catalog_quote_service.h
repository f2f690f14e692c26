#pragma once

#include "application/catalog_quotes/catalog_quote_records.h"
#include "application/catalog_quotes/catalog_quote_repository.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::catalog_quotes {

// The rules of the service catalogue and of sales quotes, built for one operation over a
// repository on that operation's session, the company and the acting user. Each operation
// normalises a copy of its command, runs its checks in a fixed order (the first failure ends it
// before anything is written) and makes its repository calls. This area rounds half up.
class CatalogQuoteService {
public:
    CatalogQuoteService(
        CatalogQuoteRepository& repository, const QUuid& company_id, const QUuid& user_id);

    // The catalogue page asks for every item, the quote editor for active ones.
    std::vector<ServiceCatalogItemSummary> list_catalog_items(bool include_inactive = true);
    ServiceCatalogItemSummary create_catalog_item(const CreateServiceCatalogItemCommand& command);
    // Rewrites every field but the code.
    ServiceCatalogItemSummary update_catalog_item(const UpdateServiceCatalogItemCommand& command);
    ServiceCatalogItemSummary set_catalog_item_active(const QUuid& item_id, bool is_active);

    // No year or 0: the current year of the local date. The number is held for a quote created
    // later in the same unit of work.
    QString next_quote_no(std::optional<int> year = std::nullopt);
    std::vector<SalesQuoteSummary> list_quotes();
    SalesQuoteSummary create_quote(const CreateSalesQuoteCommand& command);
    // A new draft under the source's number, whatever number the command carries; only from a
    // sent or settled quote.
    SalesQuoteSummary create_quote_revision(
        const QUuid& source_quote_id, const CreateSalesQuoteCommand& command);
    SalesQuoteDetails get_quote(const QUuid& quote_id);
    // get_quote under the quote's lock, held to the end of the unit of work: what is read is
    // still so when a change based on it commits.
    SalesQuoteDetails held_quote(const QUuid& quote_id);
    // An accepted or converted quote keeps its status, except accepted -> converted.
    SalesQuoteSummary set_quote_status(const QuoteStatusCommand& command);
    SalesQuoteSummary set_quote_pdf_path(const QUuid& quote_id, const QString& path);
    CompanyQuoteProfile get_company_quote_profile();

private:
    PricedSalesQuote normalized_quote(const CreateSalesQuoteCommand& command) const;

    CatalogQuoteRepository& repository_;
    QUuid company_id_;
    QUuid user_id_;
};

} // namespace erp::application::catalog_quotes
