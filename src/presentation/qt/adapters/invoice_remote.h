#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/invoices/invoice_callables.h"

namespace erp::presentation::adapters {

// The invoice page's callables in central mode: the central server's invoices. The e-invoice
// export is off whatever the user's rights, so no company settings are read for it.
InvoicePageCallables invoice_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
