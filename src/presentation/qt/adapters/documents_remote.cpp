#include "presentation/qt/adapters/documents_remote.h"

#include <QFileInfo>

namespace erp::presentation::adapters {

using application::backoffice::AddDocumentCommand;
using infrastructure::api::ErpApiClient;

DocumentsPageCallables documents_remote_callables(const RemoteAdapter& api)
{
    return {
        .list_documents = [api] { return api.read(&ErpApiClient::list_documents); },
        .add_document =
            [api](const AddDocumentCommand& command) {
                return api.write(&ErpApiClient::upload_document, command);
            },
        .delete_document
        = [api](const QUuid& id) { api.write(&ErpApiClient::delete_document, id); },
        // The name comes from the server: the client keeps the copy inside the destination's
        // folder whatever the name holds (separators, "..", drives, control characters).
        .download_document =
            [api](const QUuid& id, const QString& destination) {
                const QFileInfo target(destination);
                return api.read(
                    &ErpApiClient::download_document_copy, id, target.fileName(), target.path());
            },
    };
}

} // namespace erp::presentation::adapters
