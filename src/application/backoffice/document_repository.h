#pragma once

#include "application/backoffice/document_records.h"

#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

namespace erp::application::backoffice {

// The document archive's rows. The files themselves are the service's.
class DocumentRepository {
public:
    virtual ~DocumentRepository() = default;

    // Live documents, newest first.
    virtual std::vector<DocumentSummary> list_documents(const QUuid& company_id) = 0;
    // Whether a live document of the company has this content. Holds a lock on the digest to
    // the end of the unit of work, so two desktops cannot both archive one content.
    virtual bool has_live_document(const QUuid& company_id, const QString& sha256) = 0;
    // Refuses a live duplicate ("Aynı içerikteki dosya daha önce arşivlenmiş."), else inserts
    // the row of the stored copy at `target_path` (digest: 64 lowercase hex digits).
    virtual DocumentSummary add_document(const QUuid& company_id, const QUuid& user_id,
        const AddDocumentCommand& command, const QString& target_path, const QString& sha256,
        qint64 size_bytes, const QString& mime_type)
        = 0;
    // Soft-deletes the live document; no value when there is none.
    virtual std::optional<DeletedDocument> delete_document(
        const QUuid& company_id, const QUuid& user_id, const QUuid& document_id)
        = 0;
    // Ties work on files to the unit of work: `committed` runs once it has committed,
    // `abandoned` when it ends any other way (rolled back, a failing commit). Neither may throw.
    virtual void on_unit_of_work_end(
        std::function<void()> committed, std::function<void()> abandoned)
        = 0;

protected:
    DocumentRepository() = default;
    DocumentRepository(const DocumentRepository&) = default;
    DocumentRepository& operator=(const DocumentRepository&) = default;
};

} // namespace erp::application::backoffice
