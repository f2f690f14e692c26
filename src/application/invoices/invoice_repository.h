#pragma once

#include "application/invoices/invoice_records.h"
#include "core/decimal.h"

#include <QDate>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::invoices {

// A product in a warehouse.
struct InvoiceStockKey {
    QUuid product_id;
    QUuid warehouse_id;

    friend bool operator==(const InvoiceStockKey&, const InvoiceStockKey&) = default;
};

// Storage of invoices, scoped by company; writes run in the caller's unit of work, which
// commits or rolls back. A live row is one of the company that is not deleted.
class InvoiceRepository {
public:
    virtual ~InvoiceRepository() = default;

    // Live invoices, newest invoice date first, then newest created first.
    virtual std::vector<InvoiceSummary> list_invoices(const QUuid& company_id) = 0;
    virtual std::optional<InvoiceDetails> get_invoice_details(
        const QUuid& company_id, const QUuid& invoice_id)
        = 0;
    // Every live account, product or warehouse, active or not, by name then code.
    virtual std::vector<InvoicePartyOption> list_parties(const QUuid& company_id) = 0;
    virtual std::vector<InvoiceProductOption> list_products(const QUuid& company_id) = 0;
    virtual std::vector<InvoiceWarehouseOption> list_warehouses(const QUuid& company_id) = 0;
    // The live party, held to the end of the unit of work.
    virtual std::optional<InvoicePartyOption> get_party(
        const QUuid& company_id, const QUuid& party_id)
        = 0;
    virtual std::optional<InvoiceProductOption> get_product(
        const QUuid& company_id, const QUuid& product_id)
        = 0;
    virtual std::optional<InvoiceWarehouseOption> get_warehouse(
        const QUuid& company_id, const QUuid& warehouse_id)
        = 0;
    // Whether a live invoice of that type and exact number lies in the live fiscal period
    // holding `invoice_date`; false when no period holds it.
    virtual bool document_no_exists(const QUuid& company_id, const QString& invoice_type,
        const QString& document_no, const QDate& invoice_date)
        = 0;
    // The on-hand quantity of a product in a warehouse, to 0.0001.
    virtual core::Decimal get_stock_balance(
        const QUuid& company_id, const QUuid& product_id, const QUuid& warehouse_id)
        = 0;
    // Writes the invoice, its lines, the account posting and one stock movement per line, in
    // the fiscal period of the invoice date (created when none holds it); refuses a closed
    // period with BusinessRuleError. Returns the invoice as read back.
    virtual InvoiceDetails add_invoice(const QUuid& company_id, const QUuid& user_id,
        const CreateInvoiceCommand& command, const std::vector<CalculatedInvoiceLine>& lines,
        const InvoiceTotals& totals)
        = 0;

    // The look-ups of one invoice's lines at once, so that an invoice of any size costs the
    // same number of statements: the live products or warehouses among `ids` (each once, in no
    // particular order) and the levels of `keys` in their order.
    virtual std::vector<InvoiceProductOption> get_products(
        const QUuid& company_id, const std::vector<QUuid>& product_ids)
        = 0;
    virtual std::vector<InvoiceWarehouseOption> get_warehouses(
        const QUuid& company_id, const std::vector<QUuid>& warehouse_ids)
        = 0;
    virtual std::vector<core::Decimal> get_stock_balances(
        const QUuid& company_id, const std::vector<InvoiceStockKey>& keys)
        = 0;
    // Locks the warehouses and products an invoice moves stock of, to the end of the unit of
    // work, so that the levels checked stay true until it commits and no warehouse is closed
    // meanwhile. Empty by default, so that fakes need not write it.
    virtual void lock_stock(const QUuid& /*company_id*/,
        const std::vector<QUuid>& /*warehouse_ids*/, const std::vector<QUuid>& /*product_ids*/)
    {
    }

protected:
    InvoiceRepository() = default;
    InvoiceRepository(const InvoiceRepository&) = default;
    InvoiceRepository& operator=(const InvoiceRepository&) = default;
};

} // namespace erp::application::invoices
