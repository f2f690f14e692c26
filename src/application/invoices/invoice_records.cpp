/*
 * Derives labels, texts and totals from invoice records without touching storage. The option
 * structs share one code-and-name label, the two overview totals filter the same invoice list
 * through one helper, and the type helpers turn an invoice type into its wording or ledger link.
 */
#include "application/invoices/invoice_records.h"

namespace erp::application::invoices {

namespace {

QString joined(const QString& code, const QString& name)
{
    return code + QStringLiteral(" · ") + name;
}

core::Decimal type_total(const std::vector<InvoiceSummary>& invoices, const char* type)
{
    // Starting from a zero with two decimals keeps the total at 0.01 even when no invoice matches.
    core::Decimal total = core::Decimal(0).quantize(2);
    for (const InvoiceSummary& invoice : invoices) {
        if (invoice.invoice_type == QLatin1String(type)
            && invoice.currency == QLatin1String("TRY")) {
            total += invoice.grand_total;
        }
    }
    return total;
}

} // namespace

QString InvoicePartyOption::display_name() const
{
    return joined(code, name);
}

QString InvoiceProductOption::display_name() const
{
    return joined(code, name);
}

QString InvoiceWarehouseOption::display_name() const
{
    return joined(code, name);
}

core::Decimal InvoiceOverview::sales_total() const
{
    return type_total(invoices, kSalesInvoice);
}

core::Decimal InvoiceOverview::purchase_total() const
{
    return type_total(invoices, kPurchaseInvoice);
}

QString invoice_type_text(const QString& invoice_type)
{
    // Whatever is not "sales" reads as a purchase, so the type must have been normalised before it
    // gets here.
    return invoice_type == QLatin1String(kSalesInvoice) ? QStringLiteral("Satış faturası")
                                                        : QStringLiteral("Alış faturası");
}

QString invoice_link(const QString& invoice_type)
{
    return invoice_type == QLatin1String(kSalesInvoice) ? QString::fromLatin1(kSalesInvoiceLink)
                                                        : QString::fromLatin1(kPurchaseInvoiceLink);
}

} // namespace erp::application::invoices
