#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/invoices/invoice_callables.h"

namespace erp::presentation::adapters {

// The invoice page's callables in local mode: the invoice area's service over the local
// database, the company settings of the back office for the e-invoice, and the e-invoice action
// for a user with the finance right.
InvoicePageCallables invoice_local_callables(const LocalAdapter& local, bool finance_right);

} // namespace erp::presentation::adapters
