#include "presentation/qt/adapters/documents_local.h"

#include "application/backoffice/backoffice_service.h"
#include "infrastructure/repositories/backoffice_repository.h"

namespace erp::presentation::adapters {

using application::backoffice::AddDocumentCommand;
using application::backoffice::BackofficeService;
using infrastructure::repositories::SqlBackofficeRepository;

DocumentsPageCallables documents_local_callables(const LocalAdapter& local)
{
    const auto office = local.over<SqlBackofficeRepository, BackofficeService>();
    return {
        .list_documents = [office] { return office.read(&BackofficeService::list_documents); },
        // The storage root is read in a unit of its own, after the write check; a relative
        // root resolves in the working directory.
        .add_document =
            [office](const AddDocumentCommand& command) {
                const QString root
                    = office.write(&BackofficeService::get_company_settings).document_storage_path;
                return office.write(&BackofficeService::add_document, command, root);
            },
        .delete_document
        = [office](const QUuid& id) { office.write(&BackofficeService::delete_document, id); },
    };
}

} // namespace erp::presentation::adapters
