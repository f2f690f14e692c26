// The documents page over the real local adapters and a test database: a file archived through
// the dialog under the company's storage path, opened from its stored copy, missing once
// removed by hand, and deleted; a relative storage path resolves in the working directory; a
// viewer is refused. Skipped when no test server is given.
#include "application/backoffice/company_settings.h"
#include "presentation/qt/adapters/backoffice_local.h"
#include "presentation/qt/adapters/documents_local.h"
#include "presentation/qt/documents/document_dialog.h"
#include "presentation/qt/documents/documents_page.h"
#include "support/form_field.h"
#include "support/local_round_trip.h"
#include "support/opened_files.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::application::backoffice::CompanySettings;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::settle;
using erp::testing::visible_rows;

// Fixture for the documents page on the real local adapters. A test first sets the company's
// storage root with store_under, then builds a page or the bare callables, because the adapters
// read that setting from the database. Files to archive are written to one temporary folder and
// the archive goes to another, so what lands in the archive can be judged on its own. gtest builds
// a new fixture for each test, so both folders start out empty.
class DocumentsLocalTest : public erp::testing::LocalRoundTrip {
protected:
    // The company's document storage path set to `root` through the settings adapters.
    void store_under(const QString& root)
    {
        const auto settings = adapters::settings_local_callables(local(), [](const QString&) {});
        // The current settings are read first because the update carries the whole record: legal
        // name, currency and theme are handed back unchanged, while the remaining optional fields
        // are sent empty.
        const CompanySettings stored = settings.get_settings();
        settings.update_settings({ .legal_name = stored.legal_name,
            .trade_name = {},
            .tax_office = {},
            .tax_number = {},
            .mersis_number = {},
            .phone = {},
            .email = {},
            .address = {},
            .logo_path = {},
            .default_currency = stored.default_currency,
            .theme = stored.theme,
            .document_storage_path = root });
    }

    // Writes `content` to a file called `name` in the sources folder and returns its full path.
    // The QFile closes when the function returns, so the bytes are on disk before a caller uses
    // the path.
    QString source(const QString& name, const QByteArray& content)
    {
        const QString path = sources.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Archives `path` through the page's dialog as a "Sözleşme".
    void archive(DocumentsPage& page, const QString& path)
    {
        // The queued path answers the file prompt behind "Dosya Seç". It and the dialog's handler
        // must be in place before the page's button is pressed, since the dialog runs during that
        // press.
        boxes.files.push_back(path);
        answers.answer_as<DocumentDialog>([](DocumentDialog& dialog) {
            press(dialog, QStringLiteral("Dosya Seç"));
            // Entry 1 is "Sözleşme"; entry 0, "Genel", is the one a new dialog starts with.
            form_field<QComboBox>(dialog, "Belge Türü:")->setCurrentIndex(1);
            press(dialog, QStringLiteral("Kaydet"));
        });
        press(page, QStringLiteral("+ Belge Ekle"));
    }

    QTemporaryDir sources;
    QTemporaryDir storage;
    erp::testing::OpenedFiles opened;
};

// Position among the visible rows of the document whose file name, in column 1, equals `name`, or
// -1 when it isn't listed. Tests search by name because the database may hold other documents.
int row_of(QTableView& table, const QString& name)
{
    const auto rows = visible_rows(table);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row][1] == name) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

TEST_F(DocumentsLocalTest, AFileFromArchivingToRemoval)
{
    store_under(storage.path());
    DocumentsPage page(adapters::documents_local_callables(local()));
    settle();
    auto& table = *page.findChild<QTableView*>(QStringLiteral("dataTable"));
    // The random id makes the name unique in the table. The name also goes into the file's bytes,
    // so the content is unique too and can't collide with an earlier archived file.
    const QString name = QStringLiteral("Sözleşme %1.pdf").arg(QUuid::createUuid().toString());
    archive(page, source(name, "%PDF-1.4 " + name.toUtf8()));
    EXPECT_EQ(shown(),
        (QStringList {
            "open_file|Arşivlenecek Dosyayı Seç|", "information|Belgeler|Dosya arşivlendi." }));
    // The assertion stops the test on -1, which would otherwise be cast to a huge index two lines
    // further on.
    const int row = row_of(table, name);
    ASSERT_GE(row, 0);
    const QStringList cells = visible_rows(table)[static_cast<std::size_t>(row)];
    EXPECT_EQ(cells[2], "Sözleşme");
    EXPECT_EQ(cells[4], "application/pdf");

    select_row(table, row);
    press(page, QStringLiteral("Dosyayı Aç"));
    // Must hold before paths[0] is read.
    ASSERT_EQ(opened.paths.size(), 1);
    const QFileInfo stored(opened.paths[0]);
    EXPECT_TRUE(stored.isFile());
    // Copies are kept in a folder per company under the storage root, named by the company's id
    // without braces.
    EXPECT_TRUE(stored.absoluteFilePath().startsWith(
        QDir(storage.path()).filePath(fixture().company.toString(QUuid::WithoutBraces))));

    // The same content again is refused, and the dialog comes back with the file in it.
    boxes.files.push_back(source(QStringLiteral("kopya.pdf"), "%PDF-1.4 " + name.toUtf8()));
    // This handler leaves type and description alone: the refusal depends on the bytes, which
    // equal those archived above although the file is now called kopya.pdf.
    answers.answer_as<DocumentDialog>([](DocumentDialog& dialog) {
        press(dialog, QStringLiteral("Dosya Seç"));
        press(dialog, QStringLiteral("Kaydet"));
    });
    // Answers the dialog that reopens after the refusal.
    answers.cancel();
    press(page, QStringLiteral("+ Belge Ekle"));
    EXPECT_EQ(shown(),
        (QStringList { "open_file|Arşivlenecek Dosyayı Seç|",
            "warning|Belgeler|Aynı içerikteki dosya daha önce arşivlenmiş." }));

    // Removed from the disk by hand: the page says so and opens nothing.
    QFile::remove(stored.absoluteFilePath());
    // The record is still in the database, so the row is still found; just the file behind it has
    // gone.
    select_row(table, row_of(table, name));
    press(page, QStringLiteral("Dosyayı Aç"));
    EXPECT_EQ(shown(), QStringList { "warning|Belgeler|Arşiv dosyası disk üzerinde bulunamadı." });
    // Still the one path from the first opening.
    EXPECT_EQ(opened.paths.size(), 1);

    // The answer to the removal question has to be queued before the press. The row selected above
    // is still the selected one, so no new selection is made.
    boxes.answers = { true };
    press(page, QStringLiteral("Sil"));
    EXPECT_EQ(shown(), QStringList { "question|Belgeler|Belge arşivden silinsin mi?" });
    // The row goes even though its stored file had already been removed from disk.
    EXPECT_EQ(row_of(table, name), -1);
}

TEST_F(DocumentsLocalTest, ARelativeStoragePathLandsUnderTheWorkingDirectory)
{
    // The working directory belongs to the whole process, so it is remembered here and put back
    // once the file is archived; later tests would otherwise run inside a temporary folder that
    // gets deleted.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(storage.path()));
    store_under(QStringLiteral("arsiv/belgeler"));
    // The callables are used without a page here, since the returned storage_path is what the test
    // examines.
    const auto callables = adapters::documents_local_callables(local());
    const QString name = QStringLiteral("göreli-%1.txt").arg(QUuid::createUuid().toString());
    const auto added = callables.add_document(
        { source(name, name.toUtf8()), QStringLiteral("Genel"), QString() });
    QDir::setCurrent(previous);
    // For example <storage>/arsiv/belgeler/<company id>.
    const QString expected = QDir(storage.path())
                                 .filePath(QStringLiteral("arsiv/belgeler/")
                                     + fixture().company.toString(QUuid::WithoutBraces));
    // QDir::filePath leaves an absolute path as it is and puts the folder in front of a relative
    // one, so this check works whichever form storage_path has.
    EXPECT_EQ(QFileInfo(QDir(storage.path()).filePath(added.storage_path)).absolutePath(), expected)
        << added.storage_path.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(storage.path()).filePath(added.storage_path)).isFile());
}

TEST_F(DocumentsLocalTest, AViewerIsRefusedAndNothingIsStored)
{
    // The storage path is written while the user may still change settings; the switch to
    // read-only comes after it, and before the callables are made.
    store_under(storage.path());
    read_only_ = true;
    DocumentsPage page(adapters::documents_local_callables(local()));
    settle();
    // Compared with the count afterwards instead of with zero, as the database may already hold
    // documents.
    const int before = erp::testing::row_count(*page.findChild<QTableView*>(QStringLiteral("dataTable")));
    boxes.files.push_back(source(QStringLiteral("okuyucu.pdf"), "salt okunur"));
    answers.answer_as<DocumentDialog>([](DocumentDialog& dialog) {
        press(dialog, QStringLiteral("Dosya Seç"));
        press(dialog, QStringLiteral("Kaydet"));
    });
    answers.cancel(); // the dialog comes back after the refusal
    press(page, QStringLiteral("+ Belge Ekle"));
    EXPECT_EQ(shown(),
        (QStringList { "open_file|Arşivlenecek Dosyayı Seç|",
            "warning|Belgeler|Görüntüleyici rolünde bu işlem kullanılamaz." }));
    EXPECT_EQ(erp::testing::row_count(*page.findChild<QTableView*>(QStringLiteral("dataTable"))), before);
    // Not even the company's folder was created, so the refusal comes before the disk is touched.
    EXPECT_TRUE(QDir(storage.path()).isEmpty());
}

} // namespace
