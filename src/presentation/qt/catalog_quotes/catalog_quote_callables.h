#pragma once

#include "application/catalog_quotes/catalog_quote_records.h"
#include "application/jobs/job_records.h"
#include "application/parties/party_records.h"
#include "presentation/qt/parties/party_forms.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the catalogue page calls, in local and central mode alike (adapters/catalog_quote_*);
// no widget here.
struct ServiceCatalogPageCallables {
    using ServiceCatalogItemSummary = application::catalog_quotes::ServiceCatalogItemSummary;
    using CreateServiceCatalogItemCommand
        = application::catalog_quotes::CreateServiceCatalogItemCommand;
    using UpdateServiceCatalogItemCommand
        = application::catalog_quotes::UpdateServiceCatalogItemCommand;

    // Passive items included.
    std::function<std::vector<ServiceCatalogItemSummary>()> list_items;
    std::function<ServiceCatalogItemSummary(const CreateServiceCatalogItemCommand&)> create_item;
    std::function<ServiceCatalogItemSummary(const UpdateServiceCatalogItemCommand&)> update_item;
    std::function<ServiceCatalogItemSummary(const QUuid&, bool)> set_active;
};

// What the quote page calls.
struct QuotePageCallables {
    using SalesQuoteSummary = application::catalog_quotes::SalesQuoteSummary;
    using SalesQuoteDetails = application::catalog_quotes::SalesQuoteDetails;
    using ServiceCatalogItemSummary = application::catalog_quotes::ServiceCatalogItemSummary;
    using CreateSalesQuoteCommand = application::catalog_quotes::CreateSalesQuoteCommand;
    using QuoteStatusCommand = application::catalog_quotes::QuoteStatusCommand;
    using CompanyQuoteProfile = application::catalog_quotes::CompanyQuoteProfile;
    using PartySummary = application::parties::PartySummary;
    using JobDetails = application::jobs::JobDetails;

    std::function<std::vector<SalesQuoteSummary>()> list_quotes;
    // Active items only.
    std::function<std::vector<ServiceCatalogItemSummary>()> list_services;
    // Deleted and passive cards included; the quote dialog offers the live, active ones.
    std::function<std::vector<PartySummary>()> list_parties;
    // The party page's own creation.
    std::function<PartySummary(const PartyFormData&)> create_party;
    std::function<QString(int year)> next_quote_no;
    std::function<SalesQuoteSummary(const CreateSalesQuoteCommand&)> create_quote;
    std::function<SalesQuoteSummary(const QUuid& source_id, const CreateSalesQuoteCommand&)>
        create_revision;
    std::function<SalesQuoteDetails(const QUuid&)> get_quote;
    std::function<SalesQuoteSummary(const QuoteStatusCommand&)> set_status;
    // The new job card; the quote is converted in the same unit of work.
    std::function<JobDetails(const QUuid&)> convert_to_job;
    std::function<CompanyQuoteProfile()> get_company_profile;
    std::function<SalesQuoteSummary(const QUuid&, const QString& path)> set_pdf_path;
};

} // namespace erp::presentation
