// Document archive: stored copies on disk and their rows, the digest, the duplicate refusal,
// removal tied to the unit of work's outcome.
#include "application/backoffice/backoffice_service.h"
#include "application/common/normalize.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "support/company_fixture.h"
#include "support/refusals.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

namespace bo = erp::application::backoffice;
using erp::infrastructure::database::Session;
using erp::infrastructure::repositories::SqlBackofficeRepository;
using erp::testing::missing;
using erp::testing::Refusal;
using erp::testing::refusal_of;
using erp::testing::rule;
using erp::testing::validation;

// Returns the SHA-256 of the content as 64 lowercase hex digits. The tests compare the whole text
// with the sha256 column and cut off the first 16 digits where they predict the name of a stored
// file.
QByteArray digest_of(const QByteArray& content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

// The database is shared by the whole suite, while the two temporary directories and the company
// are new for each test. A test writes an input with source(), sends it through archive() or act()
// into root(), and then looks at the result on disk with stored_files() and read(), or at the rows
// through list_documents().
class DocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fixture_ = std::make_unique<erp::testing::CompanyFixture>(); }
    static void TearDownTestSuite() { fixture_.reset(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // to build paths on a directory that could not be created.
        ASSERT_TRUE(sources_.isValid());
        ASSERT_TRUE(archive_.isValid());
        // Each test its own company, so that contents never meet across tests.
        company_ = fixture_->database->run([](Session& session) {
            // Id128 writes the UUID as 32 hex digits without dashes and 20 of them become the
            // code, so companies inserted by different tests do not collide on it.
            return erp::infrastructure::database::Base<
                erp::infrastructure::database::models::CompanyModel>::insert(session,
                { { "code", QUuid::createUuid().toString(QUuid::Id128).left(20) },
                    { "legal_name", "Belge" }, { "default_currency", "TRY" },
                    { "is_active", true } });
        });
        // This is where the service is expected to put the copies: the storage root, then a folder
        // named by the company's UUID without braces. Tests that predict a stored path start from
        // here.
        folder_ = QDir(root()).filePath(company_.toString(QUuid::WithoutBraces));
    }

    // Runs one action as one unit of work. Repository and service are built on the session and end
    // with it, so an action must return values and not references into them. An exception from the
    // action leaves through run(), which is how the tests make a unit of work fail after the
    // service has already done its part.
    template <typename Action> auto act(Action&& action)
    {
        return fixture_->database->run([&](Session& session) {
            SqlBackofficeRepository repository(session);
            bo::BackofficeService service(repository, company_, QUuid());
            return action(service);
        });
    }

    QString root() const { return archive_.path(); }

    // Writes an input file and returns its path. A name with a slash needs its subfolder to exist
    // already, and a repeated name overwrites the earlier file. The QFile closes at the end of the
    // function, so the bytes are flushed before the service reads them.
    QString source(const QString& name, const QByteArray& content)
    {
        const QString path = QDir(sources_.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Archives one file in a unit of work of its own, so the document is committed when this
    // returns. A refusal leaves it as an exception, which refusal_of() turns into a value to
    // compare.
    bo::DocumentSummary archive(const QString& path, std::optional<QString> type = std::nullopt,
        std::optional<QString> description = std::nullopt)
    {
        return act([&](bo::BackofficeService& service) {
            return service.add_document({ path, type, description }, root());
        });
    }

    // Hidden and system entries are included, so a half-finished copy under a dotted name would be
    // counted too. A folder that does not exist yet gives an empty list.
    QStringList stored_files() const
    {
        return QDir(folder_).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // A file that cannot be opened reads as empty bytes. Comparing with non-empty content
    // therefore also proves that the file exists, but comparing with empty content would not.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static std::unique_ptr<erp::testing::CompanyFixture> fixture_;
    // Googletest builds a new fixture object for each test, so both directories start empty and
    // are deleted with everything in them when the test ends.
    QTemporaryDir sources_;
    QTemporaryDir archive_;
    QUuid company_;
    QString folder_;
};

std::unique_ptr<erp::testing::CompanyFixture> DocumentTest::fixture_;

TEST_F(DocumentTest, ArchivesACopyNamedByItsDigestAndListsItNewestFirst)
{
    // The text has 14 characters but 16 bytes in UTF-8, because ö and ş take two bytes each. The
    // size check below therefore tells a byte count from a character count.
    const QByteArray content("sözleşme metni");
    const QString hex = QString::fromLatin1(digest_of(content));
    const bo::DocumentSummary first
        = archive(source("report.pdf", content), QStringLiteral(" Sözleşme "), QStringLiteral(""));
    // A stored name is the first 16 hex digits of the content's digest, an underscore and the
    // original file name.
    const QString stored = QDir(folder_).filePath(hex.left(16) + "_report.pdf");
    EXPECT_EQ(first.original_name, "report.pdf");
    EXPECT_EQ(first.mime_type, "application/pdf");
    EXPECT_EQ(first.size_bytes, content.size());
    EXPECT_EQ(first.storage_path, stored);
    // Type and description exactly as the command holds them.
    EXPECT_EQ(first.document_type, QStringLiteral(" Sözleşme "));
    EXPECT_EQ(first.description, QStringLiteral(""));
    EXPECT_EQ(read(stored), content);
    EXPECT_TRUE(first.created_at.isValid());

    const bo::DocumentSummary second = archive(source("notes.unknownext", "x"));
    EXPECT_EQ(second.mime_type, "application/octet-stream");
    const auto [listed, digests] = fixture_->database->run([&](Session& session) {
        SqlBackofficeRepository repository(session);
        // The aggregate is ordered by creation time, oldest first, the reverse of the service's
        // listing. The first document therefore leads the text, and the comma at the end of the
        // expected prefix shows that another row follows it.
        return std::pair(bo::BackofficeService(repository, company_, QUuid()).list_documents(),
            session.exec_scalar<QString>(
                "SELECT string_agg(sha256 || ':' || file_name, ',' ORDER BY created_at)"
                " FROM documents WHERE company_id = $1",
                { company_ }));
    });
    ASSERT_EQ(listed.size(), 2U);
    // Newest first puts the earlier document at index 1. Comparing the whole summary shows that a
    // listed row carries the same values that add_document returned.
    EXPECT_EQ(listed[1], first);
    EXPECT_TRUE(digests.startsWith(hex + ":" + hex.left(16) + "_report.pdf,"));
}

TEST_F(DocumentTest, OnlyTheLastComponentOfTheChosenNameCounts)
{
    // A Windows path on this system is one file name with backslashes in it.
    const QString chosen = source(QStringLiteral("C:\\Belgeler\\fatura.txt"), "fatura");
    const bo::DocumentSummary document = archive(chosen);
    EXPECT_EQ(document.original_name, "fatura.txt");
    // The digest in the name is that of the content "fatura", not of the path; the folder check
    // below shows that the backslashes opened no subfolders.
    EXPECT_EQ(QFileInfo(document.storage_path).fileName(),
        QString::fromLatin1(digest_of("fatura").left(16)) + "_fatura.txt");
    EXPECT_EQ(
        QFileInfo(document.storage_path).absolutePath(), QFileInfo(folder_).absoluteFilePath());

    // A leading "~" is the home folder.
    const QByteArray home = qgetenv("HOME");
    // With HOME pointing at the source directory, "~/ev.txt" resolves to the file written on the
    // next line. The variable belongs to the whole process, so it is put back before the results
    // are checked.
    qputenv("HOME", sources_.path().toUtf8());
    source("ev.txt", "ev");
    const bo::DocumentSummary at_home = archive(QStringLiteral("~/ev.txt"));
    qputenv("HOME", home);
    EXPECT_EQ(at_home.original_name, "ev.txt");
    EXPECT_EQ(read(at_home.storage_path), "ev");
}

TEST_F(DocumentTest, RefusalsLeaveNoFileAndNoRow)
{
    // This one archived file is the baseline: after all the refusals below there must still be
    // exactly one stored file and one row.
    const QString original = source("a.txt", "aynı içerik");
    archive(original);
    const QString empty_folder = QDir(sources_.path()).filePath("klasor");
    // A folder exists but is not a file, so it has to be refused with the same message as a path
    // that leads nowhere.
    QDir().mkpath(empty_folder);
    QFile big(QDir(sources_.path()).filePath("big.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Sets the length one byte past the limit without writing any content, so the size check is
    // met at its exact edge.
    ASSERT_TRUE(big.resize(bo::kMaxDocumentBytes + 1));
    big.close();
    const QString copy = source("kopya.txt", "aynı içerik");
    const QString nul = QString::fromUtf8(erp::application::common::kNulCharacterText);

    // The cases that combine `copy` with an invalid type or description expect the validation
    // message although the content is a duplicate, so the field checks have to come before the
    // duplicate check. For the name, 238 characters plus the 16 digits and the underscore make
    // 255, the usual limit of one file name on Linux file systems; the case uses 239.
    const std::vector<std::pair<bo::AddDocumentCommand, Refusal>> cases {
        // The same content under another name: refused before anything is copied.
        { { copy }, rule("Aynı içerikteki dosya daha önce arşivlenmiş.") },
        { { QDir(sources_.path()).filePath("yok.txt") }, validation("Seçilen dosya bulunamadı.") },
        { { empty_folder }, validation("Seçilen dosya bulunamadı.") },
        { { big.fileName() }, rule("Tek dosya boyutu 100 MB sınırını aşamaz.") },
        { { copy, QString(81, QLatin1Char('t')) },
            validation("Belge türü en fazla 80 karakter olabilir.") },
        { { copy, std::nullopt, QStringLiteral("a") + QChar(0) },
            Refusal { erp::testing::Kind::Validation, nul.toStdString() } },
        { { source(QString(239, QLatin1Char('n')), "uzun") },
            validation("Dosya adı en fazla 238 karakter olabilir.") },
    };
    // Each command gets its own unit of work, and the refusal passes out through act() before it
    // is compared. The path is printed on a mismatch, since the table gives the cases no names.
    for (const auto& [command, expected] : cases) {
        EXPECT_EQ(refusal_of([&] {
            act([&](bo::BackofficeService& service) {
                return service.add_document(command, root());
            });
        }),
            expected)
            << command.source_path.toStdString();
    }
    // Not even for the moment until the unit of work ends.
    act([&](bo::BackofficeService& service) {
        // Here the refusal is caught inside the action, so the unit of work is still open when the
        // folder is counted. A copy made first and cleaned up at the end would show up as a second
        // file.
        EXPECT_TRUE(refusal_of([&] { service.add_document({ copy }, root()); }).has_value());
        EXPECT_EQ(stored_files().size(), 1);
        return 0;
    });
    EXPECT_EQ(stored_files().size(), 1);
    EXPECT_EQ(
        act([](bo::BackofficeService& service) { return service.list_documents(); }).size(), 1U);
}

TEST_F(DocumentTest, EmptyFilesAndSameNamesOfDifferentContent)
{
    const bo::DocumentSummary empty = archive(source("bos.txt", ""));
    EXPECT_EQ(empty.size_bytes, 0);
    // The expected name is written out instead of being computed with digest_of(), so it checks
    // the naming independently of that helper.
    EXPECT_EQ(QFileInfo(empty.storage_path).fileName(), "e3b0c44298fc1c14_bos.txt");

    const bo::DocumentSummary first = archive(source("teklif.docx", "birinci"));
    // source() does not create folders, so this one must exist first. It lets two files share the
    // last component "teklif.docx" while their contents differ.
    QDir(sources_.path()).mkpath("ikinci");
    const bo::DocumentSummary second = archive(source("ikinci/teklif.docx", "ikinci"));
    // Only the digest part differs between the two stored names; without it the second copy would
    // land on the first.
    EXPECT_NE(first.storage_path, second.storage_path);
    EXPECT_EQ(read(first.storage_path), "birinci");
    EXPECT_EQ(read(second.storage_path), "ikinci");
}

TEST_F(DocumentTest, AFailedActionRemovesOnlyTheCopyItMade)
{
    const QString path = source("rapor.txt", "geri alınan");
    const QString target = QDir(folder_).filePath(
        QString::fromLatin1(digest_of("geri alınan").left(16)) + "_rapor.txt");
    // The copy this action made goes when the action fails after archiving.
    EXPECT_THROW(act([&](bo::BackofficeService& service) {
        service.add_document({ path }, root());
        // Seeing the copy while the unit of work is open proves that its absence afterwards comes
        // from the undo and not from a copy that was never made.
        EXPECT_TRUE(QFileInfo::exists(target));
        throw std::runtime_error("later step failed");
        return 0;
    }),
        std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(
        act([](bo::BackofficeService& service) { return service.list_documents(); }).empty());

    // A file that was already at the target is kept, failure or not, and not compared.
    QDir().mkpath(folder_);
    {
        // The inner block closes the file before the service meets it, so the planted content is
        // on disk.
        QFile existing(target);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("elle konmuş");
    }
    // The same failure as above, but now the target existed beforehand. The undo has to remember
    // whether this action created the file, or it would delete one that it only found.
    EXPECT_THROW(act([&](bo::BackofficeService& service) {
        service.add_document({ path }, root());
        throw std::runtime_error("later step failed");
        return 0;
    }),
        std::runtime_error);
    EXPECT_EQ(read(target), "elle konmuş");
    // This time the unit of work succeeds. The row points at the planted file, whose content does
    // not match the digest in its name, and the file is left as it is.
    const bo::DocumentSummary kept = archive(path);
    EXPECT_EQ(kept.storage_path, target);
    EXPECT_EQ(read(target), "elle konmuş");

    // A refused duplicate never touches the live document's file.
    EXPECT_TRUE(refusal_of([&] { archive(path); }).has_value());
    EXPECT_EQ(read(target), "elle konmuş");
}

TEST_F(DocumentTest, ADeletedDocumentsFileGoesOnlyOnceTheDeletionIsCommitted)
{
    const QByteArray content("silinecek");
    const QString path = source("sil.txt", content);
    const bo::DocumentSummary document = archive(path);

    // Rolled back: the row and its file stay.
    EXPECT_THROW(act([&](bo::BackofficeService& service) {
        service.delete_document(document.id);
        // The deletion is still open here, so the file must be present. Removing it at once would
        // leave a row without its file after the rollback.
        EXPECT_TRUE(QFileInfo::exists(document.storage_path));
        throw std::runtime_error("later step failed");
        return 0;
    }),
        std::runtime_error);
    EXPECT_TRUE(QFileInfo::exists(document.storage_path));
    EXPECT_EQ(
        act([](bo::BackofficeService& service) { return service.list_documents(); }).size(), 1U);

    act([&](bo::BackofficeService& service) {
        service.delete_document(document.id);
        return 0;
    });
    EXPECT_FALSE(QFileInfo::exists(document.storage_path));
    EXPECT_TRUE(
        act([](bo::BackofficeService& service) { return service.list_documents(); }).empty());
    // A deleted document can no longer be found by its id, so a second deletion is refused as
    // missing instead of passing silently.
    EXPECT_EQ(refusal_of([&] {
        act([&](bo::BackofficeService& service) {
            service.delete_document(document.id);
            return 0;
        });
    }),
        missing("Belge bulunamadı."));

    // The same content can be archived again and is copied again; a file removed by hand does
    // not block the deletion.
    const bo::DocumentSummary again = archive(path);
    EXPECT_EQ(read(again.storage_path), content);
    // Takes the file away behind the service's back. The deletion that follows must still succeed
    // and remove the row.
    QFile::remove(again.storage_path);
    act([&](bo::BackofficeService& service) {
        service.delete_document(again.id);
        return 0;
    });
    EXPECT_TRUE(
        act([](bo::BackofficeService& service) { return service.list_documents(); }).empty());
}

TEST_F(DocumentTest, DeletionRemovesOnlyTheRowsOwnFileInsideTheCompanysFolder)
{
    // This file lies in the source directory and stands for one that a row may name but that a
    // deletion must not touch.
    const QString outside = source("disarida.txt", "dokunulmaz");
    const bo::DocumentSummary pointed = archive(source("bir.txt", "bir"));
    const bo::DocumentSummary renamed = archive(source("iki.txt", "iki"));
    const QString other_file = QDir(folder_).filePath("baska.txt");
    {
        QFile file(other_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("başka");
    }
    // The paths are changed directly in the table, since the service picks the storage path
    // itself.
    fixture_->database->run([&](Session& session) {
        // A row whose path leads out of the company's folder, and one naming another file.
        session.exec(
            "UPDATE documents SET storage_path = $2 WHERE id = $1", { pointed.id, outside });
        session.exec(
            "UPDATE documents SET storage_path = $2 WHERE id = $1", { renamed.id, other_file });
    });
    // Both deletions have to go through without a refusal. What differs from an ordinary deletion
    // is just that the files named by the rows stay.
    for (const QUuid& id : { pointed.id, renamed.id }) {
        act([&](bo::BackofficeService& service) {
            service.delete_document(id);
            return 0;
        });
    }
    EXPECT_EQ(read(outside), "dokunulmaz");
    EXPECT_EQ(read(other_file), "başka");
    // A file that another live document still names stays when one of them is deleted.
    const bo::DocumentSummary shared = archive(source("ortak.txt", "ortak"));
    // The service refuses a second document with the same content, so the twin is copied in SQL
    // under a new id. Both rows then name one stored file.
    const QUuid twin = fixture_->database->run([&](Session& session) {
        return session.exec_scalar<QUuid>(
            "INSERT INTO documents (id, company_id, file_name, original_name, mime_type,"
            " size_bytes, storage_path, sha256, version)"
            " SELECT $2, company_id, file_name, original_name, mime_type, size_bytes,"
            " storage_path, sha256, 1 FROM documents WHERE id = $1 RETURNING id",
            { shared.id, QUuid::createUuid() });
    });
    act([&](bo::BackofficeService& service) {
        service.delete_document(shared.id);
        return 0;
    });
    EXPECT_EQ(read(shared.storage_path), "ortak");
    // With the twin gone no live row names the file any more, so this second deletion is the one
    // that removes it.
    act([&](bo::BackofficeService& service) {
        service.delete_document(twin);
        return 0;
    });
    EXPECT_FALSE(QFileInfo::exists(shared.storage_path));
    // Their own stored copies were not named by the rows any more, so they stay too.
    EXPECT_TRUE(QFileInfo::exists(pointed.storage_path));
    EXPECT_TRUE(QFileInfo::exists(renamed.storage_path));
}

// A storage root reached through a link is the user's choice: a deleted document's file under it
// goes. A company folder that is a link leads elsewhere: its files stay.
TEST_F(DocumentTest, UnderARootReachedThroughALinkADeletedDocumentsFileGoes)
{
    QTemporaryDir place;
    ASSERT_TRUE(place.isValid());
    const QDir base(place.path());
    const QString company_folder = company_.toString(QUuid::WithoutBraces);
    // The name also serves as the content, so files archived under different names have different
    // digests and are not refused as duplicates of each other.
    const auto archive_under = [&](const QString& storage_root, const char* name) {
        return act([&](bo::BackofficeService& service) {
            return service.add_document(
                { source(QString::fromUtf8(name), name), std::nullopt, std::nullopt },
                storage_root);
        });
    };
    const auto remove = [&](const QUuid& id) {
        act([&](bo::BackofficeService& service) {
            service.delete_document(id);
            return 0;
        });
    };

    // "gercek" is the real folder and "bagli" a link to it. The link is passed as the storage
    // root, so it stands above the company's folder in the path.
    ASSERT_TRUE(base.mkpath(QStringLiteral("gercek")));
    const QString linked_root = base.filePath(QStringLiteral("bagli"));
    ASSERT_TRUE(QFile::link(base.filePath(QStringLiteral("gercek")), linked_root));
    const bo::DocumentSummary linked = archive_under(linked_root, "bagli.txt");
    // The stored path keeps the root as it was given, link included, and is not resolved to the
    // real folder.
    EXPECT_TRUE(linked.storage_path.startsWith(linked_root));
    ASSERT_TRUE(QFileInfo::exists(linked.storage_path));
    remove(linked.id);
    EXPECT_FALSE(QFileInfo::exists(linked.storage_path));
    // Looks through the real folder as well, so a file that merely became unreachable through the
    // link would still be found.
    EXPECT_TRUE(QDir(base.filePath(QStringLiteral("gercek/") + company_folder))
                    .entryList(QDir::Files)
                    .isEmpty());

    // Here the root "kok" is a real folder and the company's folder inside it is the link, leading
    // to "baska". Archiving follows the link; the deletion below removes the row without a refusal
    // but leaves the file.
    const QString elsewhere = base.filePath(QStringLiteral("baska/") + company_folder);
    ASSERT_TRUE(base.mkpath(elsewhere));
    ASSERT_TRUE(base.mkpath(QStringLiteral("kok")));
    ASSERT_TRUE(QFile::link(elsewhere, base.filePath(QStringLiteral("kok/") + company_folder)));
    const bo::DocumentSummary redirected
        = archive_under(base.filePath(QStringLiteral("kok")), "yonlu.txt");
    ASSERT_TRUE(QFileInfo::exists(redirected.storage_path));
    remove(redirected.id);
    EXPECT_TRUE(QFileInfo::exists(redirected.storage_path));
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files).size(), 1);
}

} // namespace
