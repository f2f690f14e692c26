#pragma once

#include "application/catalog_quotes/catalog_quote_repository.h"

#include <QUuid>
#include <optional>
#include <vector>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::repositories {

// The service catalogue and sales quotes over service_catalog_items, sales_quotes and
// sales_quote_lines, on one session given at construction; reads parties and companies and
// writes one audit_logs row per change. Every statement runs at once (so later reads see
// earlier writes); the caller's unit of work commits or rolls back. A quote's lines are written
// in one statement, so every operation sends a fixed number of statements. Quote numbers and
// revision numbers are taken under the company's "quote" number lock, held to the end of the
// unit of work.
class SqlCatalogQuoteRepository final : public application::catalog_quotes::CatalogQuoteRepository {
public:
    explicit SqlCatalogQuoteRepository(database::Session& session);

    std::vector<application::catalog_quotes::ServiceCatalogItemSummary> list_catalog_items(
        const QUuid& company_id, bool include_inactive = true) override;
    application::catalog_quotes::ServiceCatalogItemSummary create_catalog_item(
        const QUuid& company_id, const QUuid& user_id,
        const application::catalog_quotes::CreateServiceCatalogItemCommand& command) override;
    std::optional<application::catalog_quotes::ServiceCatalogItemSummary> update_catalog_item(
        const QUuid& company_id, const QUuid& user_id,
        const application::catalog_quotes::UpdateServiceCatalogItemCommand& command) override;
    std::optional<application::catalog_quotes::ServiceCatalogItemSummary> set_catalog_item_active(
        const QUuid& company_id, const QUuid& user_id, const QUuid& item_id,
        bool is_active) override;
    QString next_quote_no(const QUuid& company_id, int year) override;
    std::vector<application::catalog_quotes::SalesQuoteSummary> list_quotes(
        const QUuid& company_id) override;
    application::catalog_quotes::SalesQuoteSummary create_quote(const QUuid& company_id,
        const QUuid& user_id, const application::catalog_quotes::PricedSalesQuote& quote) override;
    application::catalog_quotes::SalesQuoteSummary create_quote_revision(const QUuid& company_id,
        const QUuid& user_id, const QUuid& source_quote_id,
        const application::catalog_quotes::PricedSalesQuote& quote) override;
    std::optional<application::catalog_quotes::SalesQuoteDetails> get_quote(
        const QUuid& company_id, const QUuid& quote_id) override;
    std::optional<application::catalog_quotes::SalesQuoteSummary> set_quote_status(
        const QUuid& company_id, const QUuid& user_id, const QUuid& quote_id, const QString& status,
        const std::optional<QString>& approval_channel, const std::optional<QString>& approver_name,
        const std::optional<QDateTime>& approved_at) override;
    std::optional<application::catalog_quotes::SalesQuoteSummary> set_quote_pdf_path(
        const QUuid& company_id, const QUuid& user_id, const QUuid& quote_id,
        const QString& pdf_path) override;
    application::catalog_quotes::CompanyQuoteProfile get_company_quote_profile(
        const QUuid& company_id) override;
    // SELECT ... FOR UPDATE on the live quote.
    void lock_quote(const QUuid& company_id, const QUuid& quote_id) override;

private:
    std::optional<application::catalog_quotes::ServiceCatalogItemSummary> catalog_item(
        const QUuid& company_id, const QUuid& item_id);
    std::optional<application::catalog_quotes::SalesQuoteSummary> quote_summary(
        const QUuid& company_id, const QUuid& quote_id);
    // Refuses an account or a catalogue service that is not a live row of the company.
    void check_links(
        const QUuid& company_id, const application::catalog_quotes::PricedSalesQuote& quote);
    // The quote row (totals summed from the lines) and its lines; answers the new id.
    QUuid insert_quote(const QUuid& company_id, const QUuid& user_id,
        const application::catalog_quotes::PricedSalesQuote& quote, const QString& document_no,
        int revision_no, const std::optional<QUuid>& parent_quote_id);

    database::Session& session_;
};

} // namespace erp::infrastructure::repositories
