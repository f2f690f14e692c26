#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/documents/documents_callables.h"

namespace erp::presentation::adapters {

// The document archive in central mode: the files uploaded to the server, and a copy
// downloaded before a document is opened.
DocumentsPageCallables documents_remote_callables(const RemoteAdapter& api);

} // namespace erp::presentation::adapters
