// The documents page over fake callables: what it lists, what it adds, opens and removes,
// the question before a file that would run as a program, and the central copy's path.
#include "core/exceptions.h"
#include "presentation/qt/documents/document_dialog.h"
#include "presentation/qt/documents/documents_page.h"
#include "presentation/qt/documents/runnable_file.h"
#include "support/form_field.h"
#include "support/local_zone.h"
#include "support/opened_files.h"
#include "support/page_test.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using namespace erp::presentation;
using erp::application::backoffice::AddDocumentCommand;
using erp::application::backoffice::DocumentSummary;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::visible_rows;

// A summary with a new id and fixed type, description and time. The time is 13:45 UTC, which reads
// 16:45 in a UTC+3 zone. Without `stored` the document has no stored path.
DocumentSummary document(const QString& name, qint64 size, const QString& stored = {})
{
    return { QUuid::createUuid(), name, QStringLiteral("application/pdf"), size, stored,
        QStringLiteral("Sözleşme"), QStringLiteral("2026 hizmet sözleşmesi"),
        QDateTime(QDate(2026, 12, 20), QTime(13, 45), Qt::UTC) };
}

// Stands in for the document store and records what the page asks of it. The callables hold a
// pointer to this object, so it must outlive the page, and changes to its fields take effect on a
// page that is already open. The exception is `central`, which is read once, when callables()
// runs.
struct FakeDocuments {
    std::vector<DocumentSummary> documents;
    std::function<void()> refuse; // thrown by every change and download when set
    // Thrown by the listing alone, so a test can make a refresh fail while changes still succeed,
    // or the other way round.
    std::function<void()> list_failure;
    bool central = false;
    QString written; // what the download answers; the destination when empty
    // The three records below get an entry after change() has let the call through, so a refused
    // call leaves no trace in them.
    std::vector<AddDocumentCommand> added;
    std::vector<QUuid> deleted;
    std::vector<std::pair<QUuid, QString>> downloads;
    // Counts listings, failed ones included. One stands for opening the page; a second shows that
    // the page refreshed.
    int lists = 0;

    // Every change and download calls this before recording anything; a `refuse` that throws ends
    // the call here.
    void change() const
    {
        if (refuse) {
            refuse();
        }
    }

    DocumentsPage::Callables callables()
    {
        DocumentsPage::Callables callables {
            .list_documents =
                [this] {
                    ++lists;
                    if (list_failure) {
                        list_failure();
                    }
                    // Returns a copy, so editing `documents` later shows up in the page after its
                    // next listing.
                    return documents;
                },
            .add_document =
                [this](const AddDocumentCommand& command) {
                    change();
                    added.push_back(command);
                    // An empty summary will do, because the tests judge an addition by the
                    // recorded command and the listing that follows.
                    return DocumentSummary {};
                },
            .delete_document =
                [this](const QUuid& id) {
                    change();
                    deleted.push_back(id);
                },
        };
        // A central archive differs from a local one in this fake just by having a download
        // callable; otherwise that member stays unset.
        if (central) {
            callables.download_document = [this](const QUuid& id, const QString& destination) {
                change();
                downloads.emplace_back(id, destination);
                return written.isEmpty() ? destination : written;
            };
        }
        return callables;
    }
};

// Fixture for the page over FakeDocuments. A test fills `fake`, opens the page, queues answers in
// `boxes` and `answers`, then presses buttons and reads back what was shown, opened or recorded.
class DocumentsPageTest : public erp::testing::PageTest<DocumentsPage, FakeDocuments> {
protected:
    DocumentsPageTest()
        : PageTest(QSize(1200, 700))
    {
    }

    // A file in the test's folder with the given bytes.
    QString file(const QString& name, const QByteArray& content = "%PDF-1.4\n")
    {
        // `out` is closed on return, so the content is complete on disk when the page looks at it.
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    // Joins everything shown since the start of the test or the last boxes.clear(); reading it
    // does not empty the list.
    QString shown() const { return boxes.summaries().join(QLatin1Char('\n')); }

    QTemporaryDir folder;
    DialogAnswers answers;
    erp::testing::OpenedFiles opened;
};

TEST_F(DocumentsPageTest, RowsShowEachDocumentWithItsSizeAndTheFooterCountsThem)
{
    // Must stay alive while the rows are read: 13:45 UTC is then shown as 16:45.
    const erp::testing::LocalZone istanbul("Europe/Istanbul"); // UTC+3 all year
    // 1536 / 1024 gives 1.5 KB, and 104857600 is 100 × 1024 × 1024, so exactly 100 MB.
    fake.documents = { document(QStringLiteral("Anadolu Gıda Sanayi hizmet sözleşmesi.pdf"), 1536),
        document(QStringLiteral("logo.png"), 512),
        document(QStringLiteral("arşiv.zip"), 104857600) };
    // Absent type and description must appear as blank cells.
    fake.documents[1].document_type = std::nullopt;
    fake.documents[1].description = std::nullopt;
    fake.documents[1].mime_type = QStringLiteral("image/png");
    // Built but not yet loaded: the footer says 0 although the fake already holds three documents.
    DocumentsPage before(fake.callables());
    EXPECT_EQ(footer(before), "0 belge");
    auto page = open();
    EXPECT_EQ(erp::testing::header_texts(table(*page)),
        (QStringList { "Tarih", "Dosya Adı", "Tür", "Boyut", "MIME", "Açıklama" }));
    const auto rows = visible_rows(table(*page));
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0],
        (QStringList { "20.12.2026 16:45", "Anadolu Gıda Sanayi hizmet sözleşmesi.pdf", "Sözleşme",
            "1.5 KB", "application/pdf", "2026 hizmet sözleşmesi" }));
    EXPECT_EQ(
        rows[1], (QStringList { "20.12.2026 16:45", "logo.png", "", "512.0 B", "image/png", "" }));
    EXPECT_EQ(rows[2][3], "100.0 MB");
    // The id behind a row must match its document, since opening and removing work on that id.
    EXPECT_EQ(erp::testing::visible_ids(table(*page))[2], fake.documents[2].id);
    EXPECT_EQ(footer(*page), "3 belge");
}

TEST_F(DocumentsPageTest, SizesCountInStepsOf1024UpToGigabytes)
{
    // Values on both sides of each step. 1023 stays in bytes and 1024 becomes 1.0 KB; one byte
    // over 100 MB disappears in the rounding to one decimal; 2199023255552 is 2048 × 1024³ and
    // stays in GB because there is no larger unit.
    const std::pair<qint64, const char*> cases[] = { { 0, "0.0 B" }, { 1023, "1023.0 B" },
        { 1024, "1.0 KB" }, { 1536, "1.5 KB" }, { 104857600, "100.0 MB" },
        { 104857601, "100.0 MB" }, { 5368709120, "5.0 GB" }, { 2199023255552, "2048.0 GB" } };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(DocumentsPage::size_text(bytes), QString::fromUtf8(text)) << bytes;
    }
}

TEST_F(DocumentsPageTest, OpenAndRemoveFollowTheSelectionAndAddingIsAlwaysThere)
{
    fake.documents = { document(QStringLiteral("a.pdf"), 10) };
    auto page = open();
    // Nothing is selected after opening, so the two buttons that need a document are off.
    EXPECT_FALSE(enabled(*page, "Dosyayı Aç"));
    EXPECT_FALSE(enabled(*page, "Sil"));
    EXPECT_TRUE(enabled(*page, "+ Belge Ekle"));
    select_row(table(*page), 0);
    EXPECT_TRUE(enabled(*page, "Dosyayı Aç"));
    EXPECT_TRUE(enabled(*page, "Sil"));
}

TEST_F(DocumentsPageTest, AddingSendsTheChosenFileTypeAndDescriptionThenRefreshes)
{
    auto page = open();
    const QString chosen = file(QStringLiteral("sozlesme.pdf"));
    boxes.files.push_back(chosen);
    // The checks sit inside the handler because the dialog exists just while the press below is
    // running.
    answers.answer_as<DocumentDialog>([&](DocumentDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Belge Arşivle");
        EXPECT_EQ(dialog.size(), QSize(620, 360));
        auto* types = form_field<QComboBox>(dialog, "Belge Türü:");
        QStringList offered;
        for (int i = 0; i < types->count(); ++i) {
            offered << types->itemText(i);
        }
        EXPECT_EQ(offered,
            (QStringList { "Genel", "Sözleşme", "Fatura", "İrsaliye", "Kimlik", "Personel",
                "Teknik", "Diğer" }));
        EXPECT_EQ(types->currentText(), "Genel");
        press(dialog, QStringLiteral("Dosya Seç"));
        EXPECT_EQ(form_field<QLineEdit>(dialog, "Dosya:")->text(), chosen);
        // Entry 3 of the list checked above, "İrsaliye".
        types->setCurrentIndex(3);
        // The surrounding spaces are deliberate: the page must pass the description on as typed,
        // without trimming.
        form_field<QPlainTextEdit>(dialog, "Açıklama:")->setPlainText(QStringLiteral(" Aralık "));
        press(dialog, QStringLiteral("Kaydet"));
    });
    press(*page, QStringLiteral("+ Belge Ekle"));
    ASSERT_EQ(fake.added.size(), 1U);
    EXPECT_EQ(fake.added[0].source_path, chosen);
    EXPECT_EQ(fake.added[0].document_type, "İrsaliye");
    EXPECT_EQ(fake.added[0].description, " Aralık ");
    // One listing from opening the page and one after the addition.
    EXPECT_EQ(fake.lists, 2);
    const auto call = boxes.calls_of("open_file").at(0);
    EXPECT_EQ(call.title, "Arşivlenecek Dosyayı Seç");
    // The last message shown is the confirmation, after the file prompt.
    EXPECT_EQ(boxes.calls().back().kind + "|" + boxes.calls().back().text,
        "information|Dosya arşivlendi.");
}

TEST_F(DocumentsPageTest, WithoutAFileTheDialogWarnsAndStaysOpen)
{
    auto page = open();
    answers.answer_as<DocumentDialog>([](DocumentDialog& dialog) {
        press(dialog, QStringLiteral("Dosya Seç")); // cancelled: the field stays empty
        press(dialog, QStringLiteral("Kaydet"));
        EXPECT_TRUE(dialog.isVisible()) << "kept open";
        // Saving did not close the dialog, so the handler has to end it itself or the press below
        // would not return.
        dialog.reject();
    });
    press(*page, QStringLiteral("+ Belge Ekle"));
    EXPECT_TRUE(fake.added.empty());
    EXPECT_EQ(boxes.calls_of("warning").at(0).text, "Bir dosya seçin.");
    EXPECT_EQ(boxes.calls_of("warning").at(0).title, "Belgeler");
}

TEST_F(DocumentsPageTest, ARefusedAdditionIsShownAndTheDialogComesBackFilledIn)
{
    auto page = open();
    const QString chosen = file(QStringLiteral("buyuk.bin"));
    boxes.files.push_back(chosen);
    // A business rule error stands for any refusal by the store; its text is expected word for
    // word in the warning.
    fake.refuse
        = [] { throw erp::core::BusinessRuleError("Tek dosya boyutu 100 MB sınırını aşamaz."); };
    // Answers are used in order: this handler gets the first dialog, the next one gets the dialog
    // that returns after the refusal.
    answers.answer_as<DocumentDialog>([](DocumentDialog& dialog) {
        press(dialog, QStringLiteral("Dosya Seç"));
        press(dialog, QStringLiteral("Kaydet"));
    });
    answers.answer_as<DocumentDialog>([&](DocumentDialog& dialog) {
        // The path is there without a second "Dosya Seç"; just one file was queued and one prompt
        // is expected below.
        EXPECT_EQ(form_field<QLineEdit>(dialog, "Dosya:")->text(), chosen);
        dialog.reject();
    });
    press(*page, QStringLiteral("+ Belge Ekle"));
    EXPECT_EQ(shown(),
        "open_file|Arşivlenecek Dosyayı Seç|\n"
        "warning|Belgeler|Tek dosya boyutu 100 MB sınırını aşamaz.");
    EXPECT_TRUE(QFile::exists(chosen)) << "the chosen file stays where it was";
}

TEST_F(DocumentsPageTest, ALocalDocumentOpensFromItsStoredCopyOrWarnsWhenItIsGone)
{
    const QString stored = file(QStringLiteral("0123456789abcdef_rapor.pdf"));
    // The first document points to a file that exists, the second to yok.pdf, which is never
    // created.
    fake.documents = { document(QStringLiteral("rapor.pdf"), 9, stored),
        document(QStringLiteral("silinmis.pdf"), 9, folder.filePath(QStringLiteral("yok.pdf"))) };
    auto page = open();
    select_row(table(*page), 0);
    press(*page, QStringLiteral("Dosyayı Aç"));
    EXPECT_EQ(opened.paths, QStringList { stored });

    select_row(table(*page), 1);
    press(*page, QStringLiteral("Dosyayı Aç"));
    // The count stays at one, so the missing file was not passed on for opening.
    EXPECT_EQ(opened.paths.size(), 1);
    EXPECT_EQ(shown(), "warning|Belgeler|Arşiv dosyası disk üzerinde bulunamadı.");

    // A double click opens as well.
    select_row(table(*page), 0);
    erp::testing::double_click_row(table(*page), 0);
    // Two openings of the same copy, one by button and one by double click; the missing document
    // added nothing in between.
    EXPECT_EQ(opened.paths, (QStringList { stored, stored }));
}

TEST_F(DocumentsPageTest, ADocumentNoProgramOpensIsNamedInAWarning)
{
    const QString stored = file(QStringLiteral("0123456789abcdef_rapor.pdf"));
    fake.documents = { document(QStringLiteral("rapor.pdf"), 9, stored) };
    auto page = open();
    opened.have_no_program();
    select_row(table(*page), 0);
    press(*page, QStringLiteral("Dosyayı Aç"));
    // The warning gives the full stored path in the platform's own form, with backslashes on
    // Windows, so the user can find the file by hand.
    EXPECT_EQ(shown(),
        "warning|Belgeler|Dosyayı açacak bir program bulunamadı: "
            + QDir::toNativeSeparators(QFileInfo(stored).absoluteFilePath()));
}

TEST_F(DocumentsPageTest, AFileThatWouldRunAsAProgramAsksFirst)
{
    const QString script = file(QStringLiteral("kurulum.sh"), "#!/bin/sh\necho\n");
    fake.documents = { document(QStringLiteral("kurulum.sh"), 16, script) };
    auto page = open();
    select_row(table(*page), 0);
    // Consumed in order: No for the first press, Yes for the second.
    boxes.answers = { false, true };
    press(*page, QStringLiteral("Dosyayı Aç"));
    EXPECT_TRUE(opened.paths.isEmpty()) << "No keeps it closed";
    press(*page, QStringLiteral("Dosyayı Aç"));
    EXPECT_EQ(opened.paths, QStringList { script });
    const auto asked = boxes.calls_of("question");
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[0].title, "Belgeler");
    // The question names the document as listed.
    EXPECT_EQ(asked[0].text,
        "\"kurulum.sh\" bir program veya komut dosyası olarak çalışabilir. Yine de açılsın mı?");
}

TEST_F(DocumentsPageTest, ProgramsScriptsAndShortcutsAreToldFromDocuments)
{
    // The first name is in upper case to show that the extension is compared without regard to
    // case. Archives and office documents count as harmless to open directly.
    const std::pair<const char*, bool> names[] = { { "kurulum.EXE", true }, { "baslat.bat", true },
        { "makro.vbs", true }, { "betik.ps1", true }, { "kisayol.lnk", true }, { "site.url", true },
        { "uygulama.desktop", true }, { "araç.jar", true }, { "paket.msi", true },
        { "betik.py", true }, { "rapor.pdf", false }, { "tablo.xlsx", false }, { "not.txt", false },
        { "logo.png", false }, { "arşiv.zip", false }, { "sözleşme.docx", false } };
    for (const auto& [name, runnable] : names) {
        // The bytes are plain text for each of these, so the verdict can come from the name alone.
        EXPECT_EQ(may_run_as_program(file(QString::fromUtf8(name), "veri\n")), runnable) << name;
    }
    // By content too: a program under a document's name.
    EXPECT_TRUE(may_run_as_program(file(QStringLiteral("fatura.txt"), "#!/bin/sh\nrm -rf ~\n")));
    // "ek" has no extension, leaving the content to decide. The literal is split because the
    // letter E after \x7f would be read as another hex digit; the explicit length covers the seven
    // leading bytes, and 64 zero bytes follow.
    EXPECT_TRUE(may_run_as_program(file(QStringLiteral("ek"),
        QByteArray("\x7f"
                   "ELF\x02\x01\x01",
            7)
            + QByteArray(64, '\0'))));
}

TEST_F(DocumentsPageTest, ACentralDocumentIsDownloadedUnderItsBareNameIntoTheTemporaryFolder)
{
    // Set before open(), as the callables take it into account when they are built.
    fake.central = true;
    // Folder parts must not survive in the download's target, with forward slashes or with
    // backslashes: both names come down to rapor.pdf. The empty name falls back to the document's
    // id without braces.
    fake.documents = { document(QStringLiteral("../../gizli/rapor.pdf"), 9),
        document(QStringLiteral("C:\\Belgeler\\rapor.pdf"), 9), document(QString(), 9) };
    auto page = open();
    const QString folder_path = QDir::temp().filePath(QStringLiteral("VelkordinERP"));
    // The download reports a path other than the requested one, so the last check can tell which
    // of the two the page opens.
    fake.written = file(QStringLiteral("indirilen.pdf"));
    for (int row = 0; row < 3; ++row) {
        select_row(table(*page), row);
        press(*page, QStringLiteral("Dosyayı Aç"));
    }
    ASSERT_EQ(fake.downloads.size(), 3U);
    EXPECT_EQ(fake.downloads[0],
        std::pair(fake.documents[0].id, QDir(folder_path).filePath(QStringLiteral("rapor.pdf"))));
    EXPECT_EQ(fake.downloads[1].second, fake.downloads[0].second) << "the same copy, overwritten";
    EXPECT_EQ(fake.downloads[2].second,
        QDir(folder_path).filePath(fake.documents[2].id.toString(QUuid::WithoutBraces)));
    EXPECT_EQ(opened.paths, QStringList(3, fake.written)) << "the returned copy is opened";
}

TEST_F(DocumentsPageTest, AFailedDownloadIsShownAndOpensNothing)
{
    fake.central = true;
    fake.documents = { document(QStringLiteral("rapor.pdf"), 9) };
    auto page = open();
    select_row(table(*page), 0);
    // Set after the page has loaded. The fake throws before noting the download, and the listing
    // is unaffected.
    fake.refuse = [] { throw erp::core::ErpError("Belge sunucusuna ulaşılamıyor."); };
    press(*page, QStringLiteral("Dosyayı Aç"));
    EXPECT_EQ(shown(), "warning|Belgeler|Belge sunucusuna ulaşılamıyor.");
    EXPECT_TRUE(opened.paths.isEmpty());
}

TEST_F(DocumentsPageTest, RemovalAsksFirstAndNoLeavesTheArchive)
{
    fake.documents
        = { document(QStringLiteral("a.pdf"), 10), document(QStringLiteral("b.pdf"), 10) };
    auto page = open();
    select_row(table(*page), 1);
    boxes.answers = { false };
    press(*page, QStringLiteral("Sil"));
    // No means no deletion and no new listing.
    EXPECT_TRUE(fake.deleted.empty());
    EXPECT_EQ(fake.lists, 1);
    boxes.answers = { true };
    // The selection survived the declined attempt, so the same row is removed without selecting it
    // again.
    press(*page, QStringLiteral("Sil"));
    EXPECT_EQ(fake.deleted, std::vector<QUuid> { fake.documents[1].id });
    EXPECT_EQ(fake.lists, 2);
    // The question appears twice because shown() still includes the declined attempt.
    EXPECT_EQ(shown(),
        "question|Belgeler|Belge arşivden silinsin mi?\n"
        "question|Belgeler|Belge arşivden silinsin mi?");
}

TEST_F(DocumentsPageTest, FailuresAreShownUnderBelgelerAndAFailedReadKeepsTheRows)
{
    fake.documents = { document(QStringLiteral("a.pdf"), 10) };
    // The first load succeeds, which gives the failing refreshes below a row to keep.
    auto page = open();
    struct Case {
        std::function<void()> failure;
        const char* shown;
    };
    // The application's own errors are shown as a warning in their own words; any other exception
    // becomes a critical message with a fixed introduction before its text.
    const Case cases[] = {
        { [] { throw erp::core::ErpError("Geçerli bir sunucu oturumu bulunamadı."); },
            "warning|Belgeler|Geçerli bir sunucu oturumu bulunamadı." },
        { [] { throw std::runtime_error("disk dolu"); },
            "critical|Belgeler|İşlem tamamlanamadı: disk dolu" },
    };
    for (const Case& c : cases) {
        // Without this the second case would also find the first one's message in shown().
        boxes.clear();
        fake.list_failure = c.failure;
        page->refresh();
        EXPECT_EQ(shown(), QString::fromUtf8(c.shown));
        EXPECT_EQ(visible_rows(table(*page)).size(), 1U);
    }
}

} // namespace
