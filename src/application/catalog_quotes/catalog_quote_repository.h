#pragma once

#include "application/catalog_quotes/catalog_quote_records.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::catalog_quotes {

// Storage of the service catalogue and of sales quotes with their revisions and lines. Every
// operation takes the company first and the writing ones the acting user next; reads see live
// rows of that company only. Every change writes one audit row. An implementation works inside
// its caller's unit of work: it writes and flushes, never commits.
class CatalogQuoteRepository {
public:
    virtual ~CatalogQuoteRepository() = default;

    // Live items by category, then name; only active ones unless `include_inactive`.
    virtual std::vector<ServiceCatalogItemSummary> list_catalog_items(
        const QUuid& company_id, bool include_inactive = true)
        = 0;
    virtual ServiceCatalogItemSummary create_catalog_item(const QUuid& company_id,
        const QUuid& user_id, const CreateServiceCatalogItemCommand& command)
        = 0;
    // No value when the company has no such live item.
    virtual std::optional<ServiceCatalogItemSummary> update_catalog_item(const QUuid& company_id,
        const QUuid& user_id, const UpdateServiceCatalogItemCommand& command)
        = 0;
    virtual std::optional<ServiceCatalogItemSummary> set_catalog_item_active(
        const QUuid& company_id, const QUuid& user_id, const QUuid& item_id, bool is_active)
        = 0;
    // "TEK-<year>-" and one above the highest numeric suffix of the live quotes with that
    // prefix, at least four digits. Holds the company's quote numbering to the end of the unit
    // of work, so a quote created in the same unit of work keeps the number for itself.
    virtual QString next_quote_no(const QUuid& company_id, int year) = 0;
    // Every live revision, newest quote_date first, then newest created first.
    virtual std::vector<SalesQuoteSummary> list_quotes(const QUuid& company_id) = 0;
    // Revision 1 in draft, header totals summed from the lines; the party area's NotFoundError
    // "Cari hesap bulunamadı." when the account is not a live account of the company.
    virtual SalesQuoteSummary create_quote(
        const QUuid& company_id, const QUuid& user_id, const PricedSalesQuote& quote)
        = 0;
    // The next revision of the source's number, a draft pointing at the first quote of the
    // chain; BusinessRuleError "Kaynak teklif bulunamadı." for a source that is not a live quote
    // of the company, else as create_quote.
    virtual SalesQuoteSummary create_quote_revision(const QUuid& company_id, const QUuid& user_id,
        const QUuid& source_quote_id, const PricedSalesQuote& quote)
        = 0;
    virtual std::optional<SalesQuoteDetails> get_quote(
        const QUuid& company_id, const QUuid& quote_id)
        = 0;
    // Stores the approval fields (and stamps the lock time) only for accepted; `approved_at`
    // none is the current time.
    virtual std::optional<SalesQuoteSummary> set_quote_status(const QUuid& company_id,
        const QUuid& user_id, const QUuid& quote_id, const QString& status,
        const std::optional<QString>& approval_channel, const std::optional<QString>& approver_name,
        const std::optional<QDateTime>& approved_at)
        = 0;
    virtual std::optional<SalesQuoteSummary> set_quote_pdf_path(const QUuid& company_id,
        const QUuid& user_id, const QUuid& quote_id, const QString& pdf_path)
        = 0;
    // BusinessRuleError "Firma bilgileri bulunamadı." when the company row is missing.
    virtual CompanyQuoteProfile get_company_quote_profile(const QUuid& company_id) = 0;

    // Holds the quote's party, then the live quote, to the end of the unit of work, so that a
    // status read before a change is still the status when it commits while other desktops
    // change the same quote.
    // Storage that no one else shares may leave it empty.
    virtual void lock_quote(const QUuid& /*company_id*/, const QUuid& /*quote_id*/) { }
};

} // namespace erp::application::catalog_quotes
