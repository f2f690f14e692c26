#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <algorithm>
#include <optional>

namespace erp::application::backoffice {

// The largest file the archive takes (100 MiB); a file of exactly this size is accepted.
inline constexpr qint64 kMaxDocumentBytes = 104857600;

// The fixed choices of the archiving dialog; the service stores whatever text comes.
inline constexpr const char* kDocumentTypes[]
    = { "Genel", "Sözleşme", "Fatura", "İrsaliye", "Kimlik", "Personel", "Teknik", "Diğer" };

// The last component of a chosen path, whichever separator it uses: C:\Belgeler\a.pdf and
// /home/a.pdf both give a.pdf.
inline QString document_base_name(const QString& path)
{
    const qsizetype cut
        = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

struct AddDocumentCommand {
    QString source_path; // as chosen by the user
    std::optional<QString> document_type {};
    std::optional<QString> description {};
};

struct DocumentSummary {
    QUuid id;
    QString original_name;
    QString mime_type;
    qint64 size_bytes = 0;
    QString storage_path; // the stored copy; relative when the storage root is relative
    std::optional<QString> document_type;
    std::optional<QString> description;
    QDateTime created_at;

    friend bool operator==(const DocumentSummary&, const DocumentSummary&) = default;
};

// A document whose row has just been soft-deleted, with what its file's removal needs: the
// stored file's own name and whether another live document of the company still names it.
struct DeletedDocument {
    DocumentSummary document;
    QString file_name;
    bool file_shared = false;
};

} // namespace erp::application::backoffice
