#pragma once

#include "application/backoffice/document_records.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the documents page calls (adapters/documents_local.*, adapters/documents_remote.*); no
// widget here.
struct DocumentsPageCallables {
    using DocumentSummary = application::backoffice::DocumentSummary;
    using AddDocumentCommand = application::backoffice::AddDocumentCommand;

    std::function<std::vector<DocumentSummary>()> list_documents;
    std::function<DocumentSummary(const AddDocumentCommand&)> add_document;
    std::function<void(const QUuid&)> delete_document;
    // Central mode only: the document's copy written to the destination path given, its path
    // back. Without it a document is opened from its stored path.
    std::function<QString(const QUuid&, const QString&)> download_document {};
};

} // namespace erp::presentation
