// Document archive: the stored copies on disk and their rows.
#include "application/backoffice/backoffice_service.h"
#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "core/exceptions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace erp::application::backoffice {

namespace {

constexpr qint64 kHashChunkBytes = 1048576;
// documents.file_name holds 255 characters: 16 digest digits, "_" and the name.
constexpr qsizetype kMaxNameChars = 255 - 17;

QString resolved_source(const QString& chosen)
{
    QString path = chosen;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) {
        path = QDir::homePath() + path.mid(1);
    }
    return QFileInfo(path).canonicalFilePath(); // empty when nothing is there
}

QString sha256_of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw core::ErpError("Seçilen dosya okunamadı.");
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (true) {
        const QByteArray chunk = file.read(kHashChunkBytes);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                throw core::ErpError("Seçilen dosya okunamadı.");
            }
            break;
        }
        hash.addData(chunk);
    }
    return QString::fromLatin1(hash.result().toHex());
}

// The copy keeps the content, the permission bits and the access and modification times.
void copy_file(const QString& source, const QString& target)
{
    if (!QFile::copy(source, target)) {
        throw core::ErpError("Dosya arşiv klasörüne kopyalanamadı.");
    }
    const QFileInfo info(source);
    QFile copy(target);
    if (copy.open(QIODevice::ReadWrite)) {
        copy.setFileTime(info.lastRead(), QFileDevice::FileAccessTime);
        copy.setFileTime(info.lastModified(), QFileDevice::FileModificationTime);
        copy.close();
    }
    QFile::setPermissions(target, QFile::permissions(source));
}

QString mime_type_of(const QString& name)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // documents.mime_type holds 120 characters.
    if (!type.isValid() || type.isDefault() || type.name().size() > 120) {
        return QStringLiteral("application/octet-stream");
    }
    return type.name();
}

// Removes the stored copy of a deleted document, but only a regular file (no link) directly in
// the company's folder (no link either) whose name is the row's; any failure is ignored.
void remove_stored_file(
    const QString& storage_path, const QString& file_name, const QString& company_folder) noexcept
{
    try {
        const QFileInfo stored(storage_path);
        if (stored.isSymLink() || !stored.isFile()) {
            return;
        }
        // The storage root may be reached through a link; the company folder and the file
        // itself may not, so the file resolves to itself inside the resolved folder.
        const QFileInfo folder(stored.absolutePath());
        const QFileInfo real(stored.canonicalFilePath());
        if (folder.isSymLink() || real.fileName() != file_name
            || QFileInfo(real.absolutePath()).fileName() != company_folder
            || QDir(folder.canonicalFilePath()).filePath(stored.fileName())
                != real.absoluteFilePath()) {
            return;
        }
        QFile::remove(real.absoluteFilePath());
    } catch (...) {
    }
}

} // namespace

std::vector<DocumentSummary> BackofficeService::list_documents()
{
    return repository_.list_documents(company_id_);
}

DocumentSummary BackofficeService::add_document(
    const AddDocumentCommand& command, const QString& storage_root)
{
    // Neither trimmed nor emptied, but checked against their columns.
    common::refuse_nul(command.source_path);
    common::refuse_nul(command.document_type);
    common::refuse_nul(command.description);
    common::refuse_nul(storage_root);
    common::check_max_chars(
        command.document_type, 80, common::max_chars_text(QStringLiteral("Belge türü"), 80));

    const QString name = document_base_name(command.source_path);
    const QString source = resolved_source(command.source_path);
    if (source.isEmpty() || name.isEmpty() || !QFileInfo(source).isFile()) {
        throw core::ValidationError("Seçilen dosya bulunamadı.");
    }
    common::check_max_chars(
        name, kMaxNameChars, common::max_chars_text(QStringLiteral("Dosya adı"), kMaxNameChars));
    const qint64 size = QFileInfo(source).size();
    if (size > kMaxDocumentBytes) {
        throw core::BusinessRuleError("Tek dosya boyutu 100 MB sınırını aşamaz.");
    }
    const QString sha256 = sha256_of(source);
    // Before anything is written, so that a refused duplicate leaves no file behind.
    if (repository_.has_live_document(company_id_, sha256)) {
        throw core::BusinessRuleError("Aynı içerikteki dosya daha önce arşivlenmiş.");
    }

    const QString root
        = storage_root.isEmpty() ? QStringLiteral("storage/documents") : storage_root;
    const QString folder = QDir(root).filePath(company_id_.toString(QUuid::WithoutBraces));
    const QString target = QDir(folder).filePath(sha256.left(16) + QLatin1Char('_') + name);
    common::check_max_chars(
        target, 1000, common::max_chars_text(QStringLiteral("Belge dosya yolu"), 1000));
    if (!QDir().mkpath(folder)) {
        throw core::ErpError("Belge arşiv klasörü oluşturulamadı.");
    }
    // A file already at the target is kept as it is; only a copy made here is ever removed,
    // and only when this unit of work does not commit.
    if (!QFileInfo(target).exists() && !QFileInfo(target).isSymLink()) {
        copy_file(source, target);
        repository_.on_unit_of_work_end([] {}, [target] { QFile::remove(target); });
    }
    return repository_.add_document(
        company_id_, user_id_, command, target, sha256, size, mime_type_of(name));
}

void BackofficeService::delete_document(const QUuid& document_id)
{
    const DeletedDocument deleted
        = common::found_or(repository_.delete_document(company_id_, user_id_, document_id),
            QStringLiteral("Belge bulunamadı."));
    if (deleted.file_shared) {
        return;
    }
    repository_.on_unit_of_work_end(
        [path = deleted.document.storage_path, file_name = deleted.file_name,
            folder = company_id_.toString(QUuid::WithoutBraces)] {
            remove_stored_file(path, file_name, folder);
        },
        [] {});
}

} // namespace erp::application::backoffice
