#pragma once

#include "application/invoices/invoice_repository.h"

#include <QDateTime>
#include <QUuid>
#include <functional>
#include <optional>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::repositories {

// Invoices over invoices and invoice_lines, on one session given at construction. Saving writes
// the invoice, its lines, the account's ledger row (through the party ledger) and one stock
// movement per line (through the stock ledger) on that same session, after finding or creating
// the fiscal period of the invoice date; the caller's unit of work commits or rolls back. The
// list is one statement for any number of invoices and lines, an invoice two, a save a fixed
// number whatever its lines.
class SqlInvoiceRepository final : public application::invoices::InvoiceRepository {
public:
    // `clock` gives the local time of day a posting is stamped with; the computer's by default.
    explicit SqlInvoiceRepository(
        database::Session& session, std::function<QDateTime()> clock = {});

    std::vector<application::invoices::InvoiceSummary> list_invoices(
        const QUuid& company_id) override;
    std::optional<application::invoices::InvoiceDetails> get_invoice_details(
        const QUuid& company_id, const QUuid& invoice_id) override;
    std::vector<application::invoices::InvoicePartyOption> list_parties(
        const QUuid& company_id) override;
    std::vector<application::invoices::InvoiceProductOption> list_products(
        const QUuid& company_id) override;
    std::vector<application::invoices::InvoiceWarehouseOption> list_warehouses(
        const QUuid& company_id) override;
    std::optional<application::invoices::InvoicePartyOption> get_party(
        const QUuid& company_id, const QUuid& party_id) override;
    std::optional<application::invoices::InvoiceProductOption> get_product(
        const QUuid& company_id, const QUuid& product_id) override;
    std::optional<application::invoices::InvoiceWarehouseOption> get_warehouse(
        const QUuid& company_id, const QUuid& warehouse_id) override;
    bool document_no_exists(const QUuid& company_id, const QString& invoice_type,
        const QString& document_no, const QDate& invoice_date) override;
    core::Decimal get_stock_balance(
        const QUuid& company_id, const QUuid& product_id, const QUuid& warehouse_id) override;
    application::invoices::InvoiceDetails add_invoice(const QUuid& company_id, const QUuid& user_id,
        const application::invoices::CreateInvoiceCommand& command,
        const std::vector<application::invoices::CalculatedInvoiceLine>& lines,
        const application::invoices::InvoiceTotals& totals) override;

    std::vector<application::invoices::InvoiceProductOption> get_products(
        const QUuid& company_id, const std::vector<QUuid>& product_ids) override;
    std::vector<application::invoices::InvoiceWarehouseOption> get_warehouses(
        const QUuid& company_id, const std::vector<QUuid>& warehouse_ids) override;
    std::vector<core::Decimal> get_stock_balances(const QUuid& company_id,
        const std::vector<application::invoices::InvoiceStockKey>& keys) override;
    void lock_stock(const QUuid& company_id, const std::vector<QUuid>& warehouse_ids,
        const std::vector<QUuid>& product_ids) override;

private:
    // The live period holding the date, created open for the date's calendar year when none
    // does; BusinessRuleError when it is closed.
    QUuid fiscal_period_for(const QUuid& company_id, const QUuid& user_id, const QDate& date);
    // The invoice date at the current local time of day, in UTC.
    QDateTime posting_time(const QDate& invoice_date) const;

    database::Session& session_;
    std::function<QDateTime()> clock_;
};

} // namespace erp::infrastructure::repositories
