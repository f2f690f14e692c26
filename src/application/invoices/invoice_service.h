#pragma once

#include "application/invoices/invoice_records.h"
#include "application/invoices/invoice_repository.h"

#include <QString>
#include <QUuid>
#include <vector>

namespace erp::application::invoices {

// The rules of sales and purchase invoices, built for one operation over a repository on that
// operation's session, the company and the acting user. create_invoice normalises its command,
// checks it in a fixed order, prices every line, checks stock for sales and sums the totals;
// every refusal is raised before the storage is called, so a refused invoice writes nothing.
class InvoiceService {
public:
    InvoiceService(InvoiceRepository& repository, const QUuid& company_id, const QUuid& user_id);

    InvoiceOverview overview();
    InvoiceDetails get_details(const QUuid& invoice_id);
    // The active accounts that may carry an invoice of the type, in the repository's order.
    std::vector<InvoicePartyOption> list_parties(const QString& invoice_type);
    std::vector<InvoiceProductOption> list_products();
    std::vector<InvoiceWarehouseOption> list_warehouses();
    InvoiceDetails create_invoice(const CreateInvoiceCommand& command);

private:
    InvoiceRepository& repository_;
    QUuid company_id_;
    QUuid user_id_;
};

// The invoice type trimmed and lower-cased; ValidationError "Geçersiz fatura türü seçildi."
// unless sales or purchase.
QString normalized_invoice_type(const QString& invoice_type);

} // namespace erp::application::invoices
