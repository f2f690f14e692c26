#pragma once

#include "application/invoices/invoice_records.h"
#include "presentation/qt/invoices/invoice_forms.h"

// The invoice form as the invoice area's command, for the local and the central adapter alike:
// every field copied into the command field of the same name, the lines in their order, no
// value changed.
namespace erp::presentation::adapters {

application::invoices::CreateInvoiceCommand to_command(const InvoiceFormData& form);

} // namespace erp::presentation::adapters
