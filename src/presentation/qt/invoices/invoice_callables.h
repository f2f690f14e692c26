#pragma once

#include "application/backoffice/company_settings.h"
#include "application/invoices/invoice_records.h"
#include "presentation/qt/invoices/invoice_forms.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

namespace erp::presentation {

// What the invoice page calls, in local and central mode alike (adapters/invoice_local.*,
// adapters/invoice_remote.*); no widget here, so adapters include only this and the forms.
struct InvoicePageCallables {
    using InvoiceOverview = application::invoices::InvoiceOverview;
    using InvoiceDetails = application::invoices::InvoiceDetails;
    using InvoicePartyOption = application::invoices::InvoicePartyOption;
    using InvoiceProductOption = application::invoices::InvoiceProductOption;
    using InvoiceWarehouseOption = application::invoices::InvoiceWarehouseOption;
    using CompanySettings = application::backoffice::CompanySettings;

    std::function<InvoiceOverview()> get_overview;
    // What may go on a new invoice of the type ("sales" or "purchase"): active accounts of
    // that side, active products, active warehouses.
    std::function<std::vector<InvoicePartyOption>(const QString&)> list_parties;
    std::function<std::vector<InvoiceProductOption>()> list_products;
    std::function<std::vector<InvoiceWarehouseOption>()> list_warehouses;
    // The stored invoice; the page reads its overview again instead.
    std::function<InvoiceDetails(const InvoiceFormData&)> create_invoice;
    std::function<InvoiceDetails(const QUuid&)> get_details;
    // Read only when the e-invoice dialog opens; central mode has none to give.
    std::function<std::optional<CompanySettings>()> get_company_settings;
    // The e-invoice action of sales invoices: the finance right, local mode only.
    bool can_issue_einvoice = false;
};

} // namespace erp::presentation
