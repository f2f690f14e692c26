#pragma once

#include "presentation/qt/documents/documents_callables.h"

#include <QWidget>

class QLabel;

namespace erp::presentation {

class BackgroundRead;

template <typename Record> class PageActions;
template <typename Record> class RecordList;

// The page "Belgeler ve Dosya Arşivi" of "Belgeler": the company's archived files, newest
// first; a file added through DocumentDialog, a document opened in the desktop's default
// program (from its stored copy, or in central mode from a copy downloaded into the temporary
// folder "VelkordinERP"), and removed from the archive.
class DocumentsPage : public QWidget {
    Q_OBJECT

public:
    using DocumentSummary = application::backoffice::DocumentSummary;
    using AddDocumentCommand = application::backoffice::AddDocumentCommand;
    using Callables = DocumentsPageCallables;

    explicit DocumentsPage(Callables callables, QWidget* parent = nullptr);

    void refresh();

    // "512.0 B", "1.5 KB", "100.0 MB": one decimal, "." as its separator, up to GB.
    static QString size_text(qint64 bytes);
    // Where a central copy of a document goes: the system's temporary folder, "VelkordinERP",
    // and the last component of the document's name (its id when none is left).
    static QString download_path(const DocumentSummary& document);

private:
    void add_document();
    void open_document(const DocumentSummary& document);
    void delete_document();

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    RecordList<DocumentSummary>* list_ = nullptr;
    PageActions<DocumentSummary>* actions_ = nullptr;
};

} // namespace erp::presentation
