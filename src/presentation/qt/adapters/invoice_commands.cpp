/*
 * Turns a filled-in invoice form into the command that the local service and the central client
 * both take, header first and then one command line per form line; an empty form gives a command
 * without lines.
 */
#include "presentation/qt/adapters/invoice_commands.h"

namespace erp::presentation::adapters {

using namespace application::invoices;

CreateInvoiceCommand to_command(const InvoiceFormData& form)
{
    CreateInvoiceCommand command { .invoice_type = form.invoice_type,
        .party_id = form.party_id,
        .document_no = form.document_no,
        .invoice_date = form.invoice_date,
        .due_date = form.due_date,
        .currency = form.currency,
        .notes = form.notes };
    command.lines.reserve(form.lines.size());
    for (const InvoiceLineFormData& line : form.lines) {
        // Fields are matched by name, so a new form field reaches neither mode until it is named
        // here.
        command.lines.push_back({ .product_id = line.product_id,
            .warehouse_id = line.warehouse_id,
            .quantity = line.quantity,
            .unit_price = line.unit_price,
            .discount_rate = line.discount_rate,
            .vat_rate = line.vat_rate });
    }
    return command;
}

} // namespace erp::presentation::adapters
