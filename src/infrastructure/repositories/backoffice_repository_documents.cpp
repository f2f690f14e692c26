// Document archive: the rows of the stored copies.
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/documents.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/row_locks.h"

#include <memory>
#include <string_view>

namespace erp::infrastructure::repositories {

using application::backoffice::AddDocumentCommand;
using application::backoffice::DeletedDocument;
using application::backoffice::DocumentSummary;
using database::SqlRow;
namespace models = database::models;

namespace {

// Shared by list_documents and add_document, and matched by name in document_from. delete_document
// spells out the same columns with its table alias, so a new summary field has to be added to both
// lists.
constexpr std::string_view kDocumentColumns
    = "id, original_name, mime_type, size_bytes, storage_path, document_type, description,"
      " created_at";

// Reads by column name, so the order of the columns does not matter and extra ones, such as
// file_name in delete_document, are ignored. Only document_type and description are read as
// optional.
DocumentSummary document_from(const SqlRow& row)
{
    return DocumentSummary {
        .id = row.get<QUuid>("id"),
        .original_name = row.get<QString>("original_name"),
        .mime_type = row.get<QString>("mime_type"),
        .size_bytes = row.get<long long>("size_bytes"),
        .storage_path = row.get<QString>("storage_path"),
        .document_type = row.get<std::optional<QString>>("document_type"),
        .description = row.get<std::optional<QString>>("description"),
        .created_at = row.get<QDateTime>("created_at"),
    };
}

// Runs `abandoned` when destroyed before `committed` ran: the session drops its after-commit
// actions, destroying them, when the unit of work rolls back or its commit fails.
class UnitOfWorkOutcome {
public:
    UnitOfWorkOutcome(std::function<void()> committed, std::function<void()> abandoned)
        : committed_(std::move(committed))
        , abandoned_(std::move(abandoned))
    {
    }
    // A copy would run `abandoned` again from its own destructor, so the object stays single and
    // is shared by pointer.
    UnitOfWorkOutcome(const UnitOfWorkOutcome&) = delete;
    UnitOfWorkOutcome& operator=(const UnitOfWorkOutcome&) = delete;
    ~UnitOfWorkOutcome()
    {
        // An empty callback is skipped. `abandoned` must not throw: destructors are noexcept by
        // default, so an escaping exception would end the program.
        if (!settled_ && abandoned_) {
            abandoned_();
        }
    }

    void commit()
    {
        // Set before the callback runs, so a `committed` that throws is not followed by
        // `abandoned` as well.
        settled_ = true;
        if (committed_) {
            committed_();
        }
    }

private:
    std::function<void()> committed_;
    std::function<void()> abandoned_;
    bool settled_ = false;
};

} // namespace

std::vector<DocumentSummary> SqlBackofficeRepository::list_documents(const QUuid& company_id)
{
    // The id settles equal creation times, so the order stays the same between calls.
    return session_
        .exec("SELECT " + std::string(kDocumentColumns)
                + " FROM documents WHERE company_id = $1 AND is_deleted = false"
                  " ORDER BY created_at DESC, id",
            { company_id })
        .records(document_from);
}

bool SqlBackofficeRepository::has_live_document(const QUuid& company_id, const QString& sha256)
{
    // The lock is asked for before the read; the other way round, two uploads of the same content
    // could both find no row and both go on to insert. Its name joins company and hash, so other
    // content or another company uses a different lock.
    lock_named(session_,
        QStringLiteral("document:%1:%2").arg(company_id.toString(QUuid::WithoutBraces), sha256));
    // Soft-deleted rows do not count, so the same content can be archived again once its document
    // is deleted.
    return session_.exec_scalar<bool>("SELECT EXISTS (SELECT 1 FROM documents WHERE company_id = $1"
                                      " AND sha256 = $2 AND is_deleted = false)",
        { company_id, sha256 });
}

DocumentSummary SqlBackofficeRepository::add_document(const QUuid& company_id, const QUuid& user_id,
    const AddDocumentCommand& command, const QString& target_path, const QString& sha256,
    qint64 size_bytes, const QString& mime_type)
{
    if (has_live_document(company_id, sha256)) {
        throw core::BusinessRuleError("Aynı içerikteki dosya daha önce arşivlenmiş.");
    }
    // file_name is taken from the path of the stored copy, original_name from the command's source
    // path.
    const QUuid id = database::Base<models::DocumentModel>::insert(session_,
        {
            { "company_id", company_id },
            { "file_name", application::backoffice::document_base_name(target_path) },
            { "original_name", application::backoffice::document_base_name(command.source_path) },
            { "mime_type", mime_type },
            { "size_bytes", static_cast<long long>(size_bytes) },
            { "storage_path", target_path },
            { "sha256", sha256 },
            { "document_type", command.document_type },
            { "description", command.description },
        },
        user_id);
    // Read back by the new id because created_at is not among the inserted values.
    return document_from(session_.exec_one(
        "SELECT " + std::string(kDocumentColumns) + " FROM documents WHERE id = $1", { id }));
}

std::optional<DeletedDocument> SqlBackofficeRepository::delete_document(
    const QUuid& company_id, const QUuid& user_id, const QUuid& document_id)
{
    // The summary as it was, then the soft delete, in one statement; `file_shared` tells whether
    // another live document of the company still names the same stored file.
    const std::optional<SqlRow> row = session_.exec_optional(
        "UPDATE documents d SET is_deleted = true, deleted_at = now(),"
        " deleted_by_id = $3, updated_by_id = $3, version = d.version + 1"
        " WHERE d.company_id = $1 AND d.id = $2 AND d.is_deleted = false"
        " RETURNING d.id, d.original_name, d.mime_type, d.size_bytes, d.storage_path,"
        " d.document_type, d.description, d.created_at, d.file_name,"
        " EXISTS (SELECT 1 FROM documents o WHERE o.company_id = d.company_id"
        " AND o.id <> d.id AND o.is_deleted = false AND o.storage_path = d.storage_path)"
        " AS file_shared",
        { company_id, document_id, user_id });
    // An unknown id, another company's document and one already deleted all end here, with nothing
    // changed.
    if (!row) {
        return std::nullopt;
    }
    // Only the row changes here; file_name and file_shared give the caller what it needs to deal
    // with the stored file.
    return DeletedDocument {
        .document = document_from(*row),
        .file_name = row->get<QString>("file_name"),
        .file_shared = row->get<bool>("file_shared"),
    };
}

void SqlBackofficeRepository::on_unit_of_work_end(
    std::function<void()> committed, std::function<void()> abandoned)
{
    // The lambda below can be copied while the outcome cannot, so its copies share one object and
    // one settled_ flag. It is built before the two session calls so that an exception from either
    // still ends in `abandoned`.
    auto outcome = std::make_shared<UnitOfWorkOutcome>(std::move(committed), std::move(abandoned));
    // Files are written or removed with this unit of work: a conflict does not run it twice.
    session_.mark_outside_effect();
    session_.after_commit([outcome] { outcome->commit(); });
}

} // namespace erp::infrastructure::repositories
