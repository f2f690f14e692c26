// The e-invoice dialog: the writer's refusals, the proposed file, the file written whole.
#include "presentation/qt/invoices/einvoice_dialog.h"
#include "support/screen_harness.h"
#include "ui/invoices/invoice_samples.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::testing::press;
using erp::testing::ScriptedDialogService;
namespace samples = erp::testing::invoice_samples;

// Drives the e-invoice dialog through its fields and its save button, and checks what it asks,
// says and writes. Input is typed into fields found by their placeholder text, the save button is
// pressed, and a scripted dialog service records the message boxes and file choices and supplies
// the chosen path. Files go to a temporary folder made for each test, so a refusal can be proved
// by that folder staying empty. The dialogs are never run modally, so their result is read
// directly after the press.
QLineEdit* field(QWidget& dialog, const char* placeholder)
{
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (edit->placeholderText() == QString::fromUtf8(placeholder)) {
            return edit;
        }
    }
    // ADD_FAILURE is used because the fatal ASSERT macros need a function that returns void.
    ADD_FAILURE() << "no field " << placeholder;
    return nullptr;
}

// A file that cannot be opened reads as empty, so a missing document shows up as a failed check
// for the XML opening rather than as an error here.
QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class EInvoiceDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        erp::testing::ui_app();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that was not created.
        ASSERT_TRUE(folder.isValid());
    }

    // The directory is deleted together with the fixture, so files do not carry over from one test
    // to the next.
    QTemporaryDir folder;
    // Paths pushed into its files answer the dialog's file choice; with none pushed, the choice
    // counts as cancelled.
    ScriptedDialogService boxes;
};

TEST_F(EInvoiceDialogTest, StartsFromTheCompanyAndTheInvoice)
{
    EInvoiceDialog dialog(samples::details(), samples::company());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("e-Fatura Hazırla · SF-2026-001"));
    EXPECT_EQ(field(dialog, "Firma VKN/TCKN")->text(), QStringLiteral("9876543210"));
    EXPECT_EQ(field(dialog, "Müşteri VKN/TCKN")->text(), QStringLiteral("1234567890"));
    auto* scenario = dialog.findChild<QComboBox*>();
    ASSERT_NE(scenario, nullptr);
    EXPECT_EQ(scenario->currentText(), QStringLiteral("Ticari Fatura"));
    // The list shows a caption but carries the code as item data; the second entry is checked by
    // that code.
    EXPECT_EQ(scenario->itemData(1).toString(), QStringLiteral("TEMELFATURA"));
}

TEST_F(EInvoiceDialogTest, RefusedIdentifiersWriteNothing)
{
    struct Case {
        const char* seller;
        const char* buyer;
        const char* text;
    };
    // Twelve digits and an empty field are both refused for the customer. In the last case both
    // identifiers are wrong and only the company's message appears, so the company's is checked
    // first.
    const Case cases[] = {
        { "9876543210", "123456789012",
            "Müşteri VKN/TCKN 10 haneli VKN veya 11 haneli TCKN olmalıdır." },
        { "9876543210", "", "Müşteri VKN/TCKN 10 haneli VKN veya 11 haneli TCKN olmalıdır." },
        { "12345", "12", "Firma VKN/TCKN 10 haneli VKN veya 11 haneli TCKN olmalıdır." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EInvoiceDialog dialog(samples::details(), samples::company(folder.path()));
        field(dialog, "Firma VKN/TCKN")->setText(QString::fromLatin1(c.seller));
        field(dialog, "Müşteri VKN/TCKN")->setText(QString::fromLatin1(c.buyer));
        press(dialog, QStringLiteral("XML Kaydet"));
        // Exactly one call means the warning was all that happened: a file choice would have been
        // recorded too.
        ASSERT_EQ(boxes.calls().size(), 1U);
        EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("warning"));
        EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("e-Fatura"));
        EXPECT_EQ(boxes.calls()[0].text, QString::fromUtf8(c.text));
        // Rejected is also the value a QDialog starts with, so this shows that the dialog was not
        // accepted, not that it was closed.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(field(dialog, "Müşteri VKN/TCKN")->text(), QString::fromLatin1(c.buyer));
        // The fixture's service is shared by all the cases, and each of them expects exactly one
        // call.
        boxes.clear();
    }
    // The folder is checked once after the loop, which covers all the cases because they share it.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// What the stored invoice cannot give the document is refused before any file is chosen.
TEST_F(EInvoiceDialogTest, RefusedRecordsWriteNothing)
{
    struct Case {
        const char* unit;
        const char* buyer_name;
        const char* buyer;
        const char* text;
    };
    // The first case has a unit without a code; the second has an 11-digit customer number with a
    // one-word name, where a first name and a surname are needed.
    const Case cases[] = {
        { "Proje", "Anadolu Ajans", "1234567890",
            "“Proje” birimi için e-fatura birim kodu bulunamadı." },
        { "ADET", "Ayşe", "11122233344",
            "11 haneli TCKN taşıyan müşterinin adı ve soyadı birlikte yazılmalıdır: “Ayşe”." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto details = samples::details();
        // The unit is changed on the second line, so a check that looked at the first line alone
        // would miss it.
        details.lines[1].unit_code = QString::fromUtf8(c.unit);
        details.invoice.party_name = QString::fromUtf8(c.buyer_name);
        EInvoiceDialog dialog(details, samples::company(folder.path()));
        field(dialog, "Müşteri VKN/TCKN")->setText(QString::fromLatin1(c.buyer));
        // A path is ready although no choice is expected: if the dialog did ask, it could go on to
        // write, and the folder check at the end would notice.
        boxes.files.push_back(folder.filePath(QStringLiteral("fatura.xml")));
        press(dialog, QStringLiteral("XML Kaydet"));
        ASSERT_EQ(boxes.calls().size(), 1U) << "no file chosen";
        EXPECT_EQ(boxes.calls()[0].kind, QStringLiteral("warning"));
        EXPECT_EQ(boxes.calls()[0].title, QStringLiteral("e-Fatura"));
        EXPECT_EQ(boxes.calls()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        boxes.clear();
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(EInvoiceDialogTest, WritesTheEngineDocumentUnderItsProposedName)
{
    // The test does not create this subfolder, so saving into it succeeds only if missing folders
    // are made on the way.
    auto settings = samples::company(folder.path() + QStringLiteral("/yeni/klasör"));
    settings.trade_name.reset(); // named by its legal name
    EInvoiceDialog dialog(samples::details(), settings);
    // The spaces are typed on purpose: the document must hold the number as 9876543210, which is
    // checked below.
    field(dialog, "Firma VKN/TCKN")->setText(QStringLiteral("987 654 3210"));
    // The chosen name differs from the proposed one, which shows that the user's path is the one
    // written.
    const QString target = folder.path() + QStringLiteral("/yeni/klasör/secilen.xml");
    boxes.files.push_back(target);
    press(dialog, QStringLiteral("XML Kaydet"));

    const auto asked = boxes.calls_of(QStringLiteral("save_file"));
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].title, QStringLiteral("e-Fatura XML dosyasını kaydet"));
    // The first group captures the proposed folder and the second the UUID, whose third block must
    // begin with 4, the mark of a random UUID.
    const QRegularExpression name(QStringLiteral("^(.*)/"
                                                 "EFATURA_SF-2026-001_([0-9a-f]{8}-[0-9a-f]{4}-4[0-"
                                                 "9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12})\\.xml$"));
    const QRegularExpressionMatch proposal = name.match(asked[0].detail);
    ASSERT_TRUE(proposal.hasMatch()) << asked[0].detail.toStdString();
    EXPECT_EQ(proposal.captured(1), settings.document_storage_path);

    const QByteArray xml = read_file(target);
    EXPECT_TRUE(xml.startsWith("<?xml"));
    // The UUID in the proposed name must be the one inside the document, even though the file was
    // saved under another name.
    EXPECT_TRUE(xml.contains(proposal.captured(2).toUtf8())) << "the document's UUID";
    EXPECT_TRUE(xml.contains("9876543210"));
    EXPECT_TRUE(xml.contains(settings.legal_name.toUtf8()));
    EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files),
        QStringList { QStringLiteral("secilen.xml") })
        << "no temporary file left beside it";
    ASSERT_EQ(boxes.calls_of(QStringLiteral("information")).size(), 1U);
    EXPECT_EQ(boxes.calls_of(QStringLiteral("information"))[0].text,
        QStringLiteral("UBL-TR XML dosyası hazırlandı. GİB Portalı veya özel entegratör üzerinden "
                       "gönderebilirsiniz."));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.written_path(), target);
}

TEST_F(EInvoiceDialogTest, ReplacesAnEarlierFileWhole)
{
    // The block closes the earlier file before the dialog replaces it. Its 100000 bytes are meant
    // to outlast the new document, so overwriting without shortening the file would leave a tail
    // of x.
    const QString target = folder.filePath(QStringLiteral("fatura.xml"));
    {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(QByteArray(100000, 'x'));
    }
    EInvoiceDialog dialog(samples::details(), samples::company());
    boxes.files.push_back(target);
    press(dialog, QStringLiteral("XML Kaydet"));
    const QByteArray xml = read_file(target);
    // This check has to accompany the next one: an unreadable file would come back empty and pass
    // the search for x by itself.
    EXPECT_TRUE(xml.startsWith("<?xml"));
    EXPECT_FALSE(xml.contains("xxxxx")) << "nothing of the earlier content";
}

TEST_F(EInvoiceDialogTest, CancellingTheFileChoiceKeepsTheDialogAndTheNextTryHasANewDocument)
{
    EInvoiceDialog dialog(samples::details(), samples::company());
    // No path has been pushed, so this press ends at the file choice, and so does the next one.
    press(dialog, QStringLiteral("XML Kaydet")); // no file chosen
    press(dialog, QStringLiteral("XML Kaydet"));
    const auto asked = boxes.calls_of(QStringLiteral("save_file"));
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_TRUE(
        asked[0].detail.startsWith(QStringLiteral("storage/documents/EFATURA_SF-2026-001_")));
    // The names differ because each attempt gets a new UUID; the rest of the proposal is the same.
    EXPECT_NE(asked[0].detail, asked[1].detail);
    EXPECT_EQ(boxes.calls().size(), 2U) << "no message";
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(EInvoiceDialogTest, AFileSystemFailureKeepsTheDialogOpen)
{
    // An ordinary file stands where a folder is needed, so the path below it cannot be created
    // whatever rights the user running the test has.
    const QString blocker = folder.filePath(QStringLiteral("dosya"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EInvoiceDialog dialog(samples::details(), samples::company());
    boxes.files.push_back(blocker + QStringLiteral("/alt/fatura.xml"));
    press(dialog, QStringLiteral("XML Kaydet"));
    const auto failures = boxes.calls_of(QStringLiteral("critical"));
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(failures[0].title, QStringLiteral("e-Fatura"));
    // Only the fixed opening is compared, since the reason after the line break comes from the
    // system and may vary.
    EXPECT_TRUE(failures[0].text.startsWith(QStringLiteral("XML dosyası kaydedilemedi:\n")));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.written_path().isEmpty());
}

TEST_F(EInvoiceDialogTest, TheProposedFolder)
{
    // An empty setting falls back to the current directory, a leading ~ becomes the home
    // directory, and a relative path is passed on unchanged.
    EXPECT_EQ(EInvoiceDialog::proposed_folder(QString()), QDir::currentPath());
    EXPECT_EQ(EInvoiceDialog::proposed_folder(QStringLiteral("~/Belgeler")),
        QDir::homePath() + QStringLiteral("/Belgeler"));
    EXPECT_EQ(EInvoiceDialog::proposed_folder(QStringLiteral("storage/documents")),
        QStringLiteral("storage/documents"));
}

} // namespace
