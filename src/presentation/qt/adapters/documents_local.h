#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/documents/documents_callables.h"

namespace erp::presentation::adapters {

// The document archive in local mode: the back office's documents over the local database,
// the files under the company's document storage path. No download: a document opens from
// its stored copy.
DocumentsPageCallables documents_local_callables(const LocalAdapter& local);

} // namespace erp::presentation::adapters
