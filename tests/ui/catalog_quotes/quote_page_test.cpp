// The quote page over fake callables: its rows, figures and buttons, what each action calls
// with which record, the PDF's order of steps, and the refusals it shows.
#include "core/exceptions.h"
#include "presentation/qt/catalog_quotes/quote_detail_dialog.h"
#include "presentation/qt/catalog_quotes/quote_dialog.h"
#include "presentation/qt/catalog_quotes/quote_page.h"
#include "quote_samples.h"
#include "support/form_field.h"
#include "support/opened_files.h"
#include "support/page_test.h"
#include "support/screen_harness.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
namespace cq = erp::application::catalog_quotes;
namespace samples = erp::testing::quotes;
using erp::testing::DialogAnswers;
using erp::testing::FixedClock;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::visible_rows;

// The fixture's clock is set to this same day, so validity dates written relative to it sit
// exactly on or beside the expiry limit.
const QDate kToday(2026, 3, 10);

// Stands in for the services behind the page. Its callables record what they were given and answer
// from these fields, which a test may change between two presses. Changes are recorded but not
// applied to `quotes`, so the page reloads the same rows and row numbers and statuses stay fixed
// through a test.
struct FakeQuotes {
    std::vector<cq::SalesQuoteSummary> quotes;
    // Returned for whatever id is asked, so a test that needs a certain status sets it here as
    // well as choosing a row.
    cq::SalesQuoteDetails details = samples::details();
    std::vector<erp::application::parties::PartySummary> parties = samples::customers();
    std::function<void()> refuse; // thrown by every change when set
    std::function<void()> refuse_read; // thrown by the list when set
    // Holds the list, detail and profile reads and the changes. The calls for services, parties, a
    // new party and the next number leave no entry.
    std::vector<QString> steps; // the calls of the page, in order
    std::vector<cq::CreateSalesQuoteCommand> created;
    // The id of the quote being revised, with the command for its new revision.
    std::vector<std::pair<QUuid, cq::CreateSalesQuoteCommand>> revisions;
    std::vector<cq::QuoteStatusCommand> statuses;
    std::vector<std::pair<QUuid, QString>> pdf_paths;
    std::vector<int> number_years;

    // The callables capture this object by pointer, so it must stay in place and outlive the page.
    // The designated initialisers have to follow the order in which QuotePageCallables declares
    // its members.
    QuotePageCallables callables()
    {
        // Shared by the changing calls. The step is noted before the refusal, so a refused change
        // shows in `steps` but not in `created`, `revisions`, `statuses` or `pdf_paths`, which are
        // filled after it.
        const auto change = [this](const char* step) {
            steps.push_back(QString::fromLatin1(step));
            if (refuse) {
                refuse();
            }
        };
        return {
            .list_quotes =
                [this] {
                    // Noted even if the read is then refused.
                    steps.push_back("list_quotes");
                    if (refuse_read) {
                        refuse_read();
                    }
                    return quotes;
                },
            .list_services = [] { return samples::catalogue(); },
            .list_parties = [this] { return parties; },
            .create_party = [this](const PartyFormData&) { return parties.front(); },
            .next_quote_no =
                [this](int year) {
                    // The number returned does not depend on the year; the year is kept so that a
                    // test can check what the page asked for.
                    number_years.push_back(year);
                    return QStringLiteral("TKL-2026-0008");
                },
            .create_quote =
                [this, change](const cq::CreateSalesQuoteCommand& command) {
                    change("create_quote");
                    created.push_back(command);
                    return quotes.front();
                },
            .create_revision =
                [this, change](const QUuid& id, const cq::CreateSalesQuoteCommand& command) {
                    change("create_revision");
                    revisions.emplace_back(id, command);
                    // A copy of the first quote whichever quote is revised, with the revision set
                    // to 3. The page's success message is built from this answer, hence the
                    // TKL-2026-0005 and "Revizyon 3" in the revision test.
                    cq::SalesQuoteSummary made = quotes.front();
                    made.revision_no = 3;
                    return made;
                },
            .get_quote =
                [this](const QUuid&) {
                    steps.push_back("get_quote");
                    return details;
                },
            .set_status =
                [this, change](const cq::QuoteStatusCommand& command) {
                    change("set_status");
                    statuses.push_back(command);
                    return quotes.front();
                },
            .convert_to_job =
                [change](const QUuid&) {
                    change("convert_to_job");
                    erp::application::jobs::JobDetails job;
                    job.job.job_no = QStringLiteral("IS-2026-0042");
                    return job;
                },
            .get_company_profile =
                [this] {
                    steps.push_back("get_company_profile");
                    return cq::CompanyQuoteProfile { .legal_name
                        = QStringLiteral("Velkordin Medya") };
                },
            .set_pdf_path =
                [this, change](const QUuid& id, const QString& path) {
                    change("set_pdf_path");
                    pdf_paths.emplace_back(id, path);
                    return quotes.front();
                },
        };
    }
};

class QuotePageTest : public erp::testing::PageTest<QuotePage, FakeQuotes> {
protected:
    // The quotes are set before a test opens the page, so its first load already finds them.
    QuotePageTest()
        : PageTest({ 1440, 900 })
    {
        using samples::quote;
        // The tests address these by row, 0 to 6 in this order, so inserting or moving one breaks
        // their numbers. The dates are the quote date and the last valid day; the amount is the
        // gross total. Row 0 ran out yesterday, row 1 is valid through today, row 5 is a draft
        // past its date and row 6 is stored as expired. Rows 2 and 3 are two revisions of one
        // number.
        fake.quotes = {
            quote("TKL-2026-0005", 1, "sent", QDate(2026, 3, 1), kToday.addDays(-1), "1200"),
            quote("TKL-2026-0006", 1, "draft", QDate(2026, 3, 3), kToday, "2400.5"),
            quote("TKL-2026-0007", 1, "rejected", QDate(2026, 3, 2), QDate(2026, 3, 9), "100"),
            quote("TKL-2026-0007", 2, "accepted", QDate(2026, 3, 4), QDate(2026, 3, 20), "300"),
            quote("TKL-2026-0009", 1, "converted", QDate(2026, 3, 5), QDate(2026, 3, 20), "1000",
                "USD"),
            quote("TKL-2026-0010", 1, "draft", QDate(2026, 3, 1), kToday.addDays(-3), "50"),
            quote("TKL-2026-0011", 1, "expired", QDate(2026, 1, 1), QDate(2026, 1, 8), "10"),
        };
    }

    // Reads a figure by its card's title. The cards share their object names, so the value is
    // looked up under the parent of the matching title. An unknown title fails the test but lets
    // it run on with an empty text.
    QString card(QuotePage& page, const char* title)
    {
        for (QLabel* caption : page.findChildren<QLabel*>(QStringLiteral("metricTitle"))) {
            if (caption->text() == QString::fromUtf8(title)) {
                return caption->parentWidget()
                    ->findChild<QLabel*>(QStringLiteral("metricValue"))
                    ->text();
            }
        }
        ADD_FAILURE() << "no card " << title;
        return {};
    }

    // Fixed before a test body opens the page and released after the page is gone. The time of day
    // matters to the acceptance test, which expects it as the moment of approval.
    FixedClock clock { QDateTime(kToday, QTime(10, 30)) };
    DialogAnswers answers;
};

TEST_F(QuotePageTest, ShowsEveryRevisionWithTheExpiryLabelTheFiguresAndTheFooter)
{
    auto page = open();
    const auto rows = visible_rows(table(*page));
    ASSERT_EQ(rows.size(), 7u);
    // The gross of 1,200 splits into 1,000 and 20 % VAT of 200. The quote is stored as "sent", but
    // its last valid day, 9 March, is before today, so the label says it has expired.
    EXPECT_EQ(rows[0],
        QStringList({ "01.03.2026", "TKL-2026-0005", "1",
            "CR-000001 · Ağaoğlu Gıda Sanayi ve "
            "Ticaret A.Ş.",
            "09.03.2026", "₺1.000,00", "₺200,00", "₺1.200,00", "Süresi Doldu" }));
    // Valid through today: still open and shown by its label.
    EXPECT_EQ(rows[1].back(), "Taslak");
    EXPECT_EQ(rows[2].back(), "Reddedildi");
    EXPECT_EQ(rows[3].back(), "Kabul Edildi");
    EXPECT_EQ(rows[4][7], "$1.000,00");
    EXPECT_EQ(rows[4].back(), "İşe Dönüştürüldü");
    // A draft past its last valid day gets the same label as a sent quote.
    EXPECT_EQ(rows[5].back(), "Süresi Doldu");
    EXPECT_EQ(rows[6].back(), "Süresi Doldu"); // stored "expired"
    // Both revisions of TKL-2026-0007 count, which makes seven.
    EXPECT_EQ(card(*page, "Toplam Teklif"), "7");
    // Just row 1 is open: row 0 is sent and row 5 a draft, but both are past their last day.
    EXPECT_EQ(card(*page, "Açık Teklif"), "1");
    // The converted quote no longer counts as accepted. The TRY sum that follows is 1,200 +
    // 2,400.50 + 100 + 300 + 50 + 10 = 4,060.50.
    EXPECT_EQ(card(*page, "Kabul Edilen"), "1");
    // Every TRY quote of any status and revision; the USD one is left out.
    EXPECT_EQ(card(*page, "TRY Teklif Toplamı"), "₺4.060,50");
    EXPECT_EQ(footer(*page), "7 teklif");
}

TEST_F(QuotePageTest, ButtonsFollowTheStoredStatusNotTheLabel)
{
    auto page = open();
    struct Case {
        int row;
        bool status_actions;
        bool revision;
        bool convert;
    };
    // Rows 0, 5 and 6 carry the same label, "Süresi Doldu", yet their buttons differ: the draft in
    // row 5 offers no revision while the other two do. Status changes are open to draft, sent and
    // expired; a revision to all but drafts; a job to the accepted quote alone.
    const Case cases[] = {
        { 0, true, true, false }, // sent, shown as expired
        { 1, true, false, false }, // draft
        { 2, false, true, false }, // rejected
        { 3, false, true, true }, // accepted
        { 4, false, true, false }, // converted
        { 5, true, false, false }, // draft past its validity
        { 6, true, true, false }, // expired
    };
    // Nothing is selected yet. Actions on a quote wait for a row, while a new quote needs none.
    EXPECT_FALSE(enabled(*page, "Detay"));
    EXPECT_TRUE(enabled(*page, "+ Yeni Teklif"));
    for (const Case& c : cases) {
        select_row(table(*page), c.row);
        EXPECT_TRUE(enabled(*page, "Detay")) << c.row;
        EXPECT_TRUE(enabled(*page, "PDF Oluştur")) << c.row;
        // The three status buttons go on and off together.
        for (const char* text : { "Gönderildi", "Kabul Edildi", "Reddet" }) {
            EXPECT_EQ(enabled(*page, text), c.status_actions) << c.row << text;
        }
        EXPECT_EQ(enabled(*page, "Düzenle / Yeni Revizyon"), c.revision) << c.row;
        EXPECT_EQ(enabled(*page, "İşe Dönüştür"), c.convert) << c.row;
    }
}

TEST_F(QuotePageTest, ANewQuoteAsksForTheNumberOfThisYearAndStoresTheEditorsCommand)
{
    auto page = open();
    // Queued before the press, as the editor opens and is answered while the button is being
    // handled.
    answers.answer_as<QuoteDialog>([](QuoteDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Yeni Fiyat Teklifi");
        EXPECT_EQ(
            erp::testing::form_field<QLineEdit>(dialog, "Teklif No:")->text(), "TKL-2026-0008");
        // The proposed number can be overwritten, and it reaches the command exactly as typed,
        // lower case included.
        erp::testing::form_field<QLineEdit>(dialog, "Teklif No:")->setText("tkl-özel-1");
        // Starts on the first line edit and moves to the one with the matching placeholder, so the
        // pointer is set before it is used below.
        QLineEdit* description = dialog.findChild<QLineEdit*>();
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            if (edit->placeholderText() == "Hizmet adı") {
                description = edit;
            }
        }
        // Just the description is typed; quantity and price keep the form's starting values, and
        // the line is accepted with them.
        description->setText("Afiş Tasarımı");
        press(dialog, "+ Satır Ekle");
        press(dialog, "Kaydet");
    });
    press(*page, "+ Yeni Teklif");
    // One request, for the year of the fixed clock.
    EXPECT_EQ(fake.number_years, std::vector<int>({ 2026 }));
    ASSERT_EQ(fake.created.size(), 1u);
    EXPECT_EQ(fake.created[0].document_no, "tkl-özel-1");
    ASSERT_EQ(fake.created[0].lines.size(), 1u);
    EXPECT_EQ(fake.created[0].lines[0].description, "Afiş Tasarımı");
    // The first active customer by name.
    EXPECT_EQ(fake.created[0].party_id, fake.parties[1].id);
    EXPECT_EQ(boxes.calls_of("information").back().text, "Teklif taslak olarak oluşturuldu.");
}

TEST_F(QuotePageTest, APdfIsWrittenBeforeItsPathAndTheDraftsStatusAreStored)
{
    QTemporaryDir dir;
    auto page = open();
    select_row(table(*page), 1); // a draft
    // No ending is given here, and the page adds ".pdf" itself.
    const QString chosen = dir.filePath("teklif-özel");
    // The file and the answer to the closing question are queued before the press, which runs
    // through both boxes.
    boxes.files.push_back(chosen);
    boxes.answers.push_back(false); // do not open it
    // Opening the page has already loaded the list; that step is dropped so that what remains
    // belongs to the PDF.
    fake.steps.clear();
    press(*page, "PDF Oluştur");
    const auto save = boxes.calls_of("save_file");
    ASSERT_EQ(save.size(), 1u);
    EXPECT_EQ(save[0].title, "Teklif PDF Kaydet");
    // The customer's name ends in "A.Ş." and its last dot is not doubled before "pdf".
    EXPECT_EQ(save[0].detail, "TKL-2026-0006_Ağaoğlu Gıda Sanayi ve Ticaret A.Ş.pdf");
    EXPECT_TRUE(QFileInfo(chosen + ".pdf").size() > 0);
    // Both reads come first, since the document is made from them. The path is stored before the
    // status, and the list is reloaded last so that the table shows the result.
    EXPECT_EQ(fake.steps,
        std::vector<QString>(
            { "get_quote", "get_company_profile", "set_pdf_path", "set_status", "list_quotes" }));
    ASSERT_EQ(fake.pdf_paths.size(), 1u);
    EXPECT_EQ(fake.pdf_paths[0].second, chosen + ".pdf");
    ASSERT_EQ(fake.statuses.size(), 1u);
    // Making the PDF takes a draft to "prepared". That is no approval, so no channel goes with it.
    EXPECT_EQ(fake.statuses[0].status, "prepared");
    EXPECT_FALSE(fake.statuses[0].approval_channel);
    EXPECT_EQ(boxes.calls_of("question").back().text,
        "Teklif PDF dosyası oluşturuldu. Şimdi açılsın mı?");

    // A quote that is no draft keeps its status; a ".PDF" ending is kept.
    select_row(table(*page), 0);
    boxes.files.push_back(dir.filePath("ikinci.PDF"));
    boxes.answers.push_back(false);
    press(*page, "PDF Oluştur");
    // The ending is compared without regard to case; otherwise the file would be named
    // "ikinci.PDF.pdf".
    EXPECT_EQ(fake.pdf_paths.back().second, dir.filePath("ikinci.PDF"));
    // Still the one status change from the draft above: row 0 is stored as "sent".
    EXPECT_EQ(fake.statuses.size(), 1u);
}

TEST_F(QuotePageTest, TheNewPdfOpensOnYesOrSaysThatNoProgramOpensIt)
{
    QTemporaryDir dir;
    // Collects the paths the page asks to have opened, so the test can compare them.
    erp::testing::OpenedFiles opened;
    auto page = open();
    select_row(table(*page), 1);
    boxes.files.push_back(dir.filePath("teklif"));
    boxes.answers.push_back(true);
    press(*page, "PDF Oluştur");
    // The path opened is the one with the added ending, not the name chosen in the box.
    EXPECT_EQ(opened.paths, QStringList { dir.filePath("teklif.pdf") });
    EXPECT_TRUE(boxes.calls_of("warning").empty());

    // From here on opening fails, which the page has to report although the PDF itself was
    // written.
    opened.have_no_program();
    // Making a PDF ends with a reload of the list, so the row is chosen anew rather than relying
    // on the selection to survive it.
    select_row(table(*page), 0);
    boxes.files.push_back(dir.filePath("ikinci"));
    boxes.answers.push_back(true);
    press(*page, "PDF Oluştur");
    const auto warnings = boxes.calls_of("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].title, "Fiyat Teklifi");
    EXPECT_EQ(warnings[0].text,
        "Dosyayı açacak bir program bulunamadı: " + QDir::toNativeSeparators(dir.filePath("ikinci.pdf")));
}

TEST_F(QuotePageTest, AFailedPdfStoresNothingAndSaysSo)
{
    QTemporaryDir dir;
    // A plain file takes the name that the chosen path needs as a folder. Creating the folder
    // therefore fails whatever rights the test runs with.
    QFile blocker(dir.filePath("dosya"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto page = open();
    // A draft on purpose: its status would change after a successful PDF, so an empty status list
    // says something.
    select_row(table(*page), 1);
    boxes.files.push_back(dir.filePath("dosya/teklif.pdf"));
    press(*page, "PDF Oluştur");
    EXPECT_TRUE(fake.pdf_paths.empty());
    EXPECT_TRUE(fake.statuses.empty());
    const auto warnings = boxes.calls_of("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].title, "Fiyat Teklifi");
    // Just the beginning is compared; the rest of the message is left open.
    EXPECT_TRUE(warnings[0].text.startsWith("PDF klasörü oluşturulamadı"))
        << warnings[0].text.toStdString();
    // Without a file there is nothing to offer for opening.
    EXPECT_TRUE(boxes.calls_of("question").empty());
}

// The proposal is a static function of the quote, so no page is opened. Characters that Windows
// forbids in file names become one underscore each and are not merged: "TKL/2026:7" gives
// "TKL_2026_7" and "<A.Ş.>" gives "_A.Ş._". Turkish letters, spaces and inner dots stay.
TEST_F(QuotePageTest, TheProposedFileNameIsSafe)
{
    auto quote = fake.quotes.front();
    quote.document_no = "TKL/2026:7";
    quote.party_name = "Ağaoğlu <A.Ş.> \"Merkez\" | Şube?";
    EXPECT_EQ(
        QuotePage::proposed_pdf_name(quote), "TKL_2026_7_Ağaoğlu _A.Ş._ _Merkez_ _ Şube_.pdf");
}

TEST_F(QuotePageTest, AcceptanceSendsTheChannelLabelTheApproverAndTheTimeInUtc)
{
    auto page = open();
    select_row(table(*page), 0);
    // Index 2 of the channels listed below, which is "İmzalı Belge".
    boxes.choices.push_back(2);
    boxes.texts.push_back(QStringLiteral("Şükrü Çağlayan"));
    press(*page, "Kabul Edildi");
    const auto choice = boxes.calls_of("choose_item");
    ASSERT_EQ(choice.size(), 1u);
    EXPECT_EQ(choice[0].items,
        QStringList({ "WhatsApp", "E-posta", "İmzalı Belge", "Telefon", "Diğer" }));
    // The customer's name is what the box for the approver starts with.
    EXPECT_EQ(boxes.calls_of("get_text")[0].detail, "Ağaoğlu Gıda Sanayi ve Ticaret A.Ş.");
    ASSERT_EQ(fake.statuses.size(), 1u);
    const cq::QuoteStatusCommand& command = fake.statuses[0];
    EXPECT_EQ(command.quote_id, fake.quotes[0].id);
    EXPECT_EQ(command.status, "accepted");
    // The channel travels as the label the user saw, not as a code or an index.
    EXPECT_EQ(command.approval_channel, "İmzalı Belge");
    EXPECT_EQ(command.approver_name, "Şükrü Çağlayan");
    ASSERT_TRUE(command.approved_at);
    // Checked apart from the value, because two QDateTime objects compare equal when they name the
    // same moment, even if one is in local time.
    EXPECT_EQ(command.approved_at->timeSpec(), Qt::UTC);
    EXPECT_EQ(*command.approved_at, QDateTime(kToday, QTime(10, 30)).toUTC());
    EXPECT_EQ(boxes.calls_of("information").back().text,
        "Teklif kabul edildi ve değişikliklere karşı kilitlendi.");

    // A cancelled choice changes nothing.
    select_row(table(*page), 0);
    // The one scripted choice was used above; with none left the box answers as if cancelled.
    press(*page, "Kabul Edildi");
    EXPECT_EQ(fake.statuses.size(), 1u);
}

TEST_F(QuotePageTest, SentAndRejectedAndTheirRefusals)
{
    auto page = open();
    select_row(table(*page), 1);
    press(*page, "Gönderildi");
    // The row is still a draft in the fake after "Gönderildi", so the button for rejecting remains
    // enabled.
    select_row(table(*page), 1);
    press(*page, "Reddet");
    ASSERT_EQ(fake.statuses.size(), 2u);
    EXPECT_EQ(fake.statuses[0].status, "sent");
    EXPECT_EQ(fake.statuses[1].status, "rejected");
    const auto infos = boxes.calls_of("information");
    EXPECT_EQ(infos[0].text, "Teklif müşteriye gönderildi olarak işaretlendi.");
    EXPECT_EQ(infos[1].text, "Teklif reddedildi olarak işaretlendi.");

    // What the service throws, and the kind and text of the box expected for it.
    struct Refusal {
        std::function<void()> thrown;
        const char* kind;
        const char* text;
    };
    // A broken business rule is a warning in its own words. Any other exception is a critical box,
    // with a prefix before the exception's text.
    const Refusal refusals[] = {
        { [] {
             throw erp::core::BusinessRuleError(
                 "Kabul edilen veya işe dönüştürülen teklif doğrudan değiştirilemez.");
         },
            "warning", "Kabul edilen veya işe dönüştürülen teklif doğrudan değiştirilemez." },
        { [] { throw std::runtime_error("bağlantı koptu"); }, "critical",
            "İşlem tamamlanamadı: bağlantı koptu" },
    };
    for (const Refusal& refusal : refusals) {
        boxes.clear();
        fake.refuse = refusal.thrown;
        select_row(table(*page), 1);
        press(*page, "Gönderildi");
        // Counts boxes of all kinds, so a success message beside the refusal would fail too.
        ASSERT_EQ(boxes.calls().size(), 1u) << refusal.text;
        EXPECT_EQ(boxes.calls()[0].kind, refusal.kind);
        EXPECT_EQ(boxes.calls()[0].title, "Fiyat Teklifi");
        EXPECT_EQ(boxes.calls()[0].text, refusal.text);
    }
}

TEST_F(QuotePageTest, ARevisionOfASentQuoteAsksFirstAndKeepsARemovedCustomer)
{
    auto page = open();
    select_row(table(*page), 0); // sent
    // Set after the page is open; the details are fetched when the action runs. They belong to
    // TKL-2026-0007 although the selected row is TKL-2026-0005, so the checks below can tell which
    // of the two a value came from.
    fake.details = samples::details("sent");
    fake.details.quote.party_id = QUuid::createUuid(); // a customer no longer offered
    fake.details.quote.party_code = "CR-000099";
    fake.details.quote.party_name = "Kapanmış Ajans Müşterisi";
    boxes.answers.push_back(true);
    // Copied so that the command can be compared with the customer the editor was given.
    const QUuid customer = fake.details.quote.party_id;
    answers.answer_as<QuoteDialog>([&](QuoteDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Yeni Teklif Revizyonu");
        auto* number = erp::testing::form_field<QLineEdit>(dialog, "Teklif No:");
        EXPECT_EQ(number->text(), "TKL-2026-0007");
        // A revision stays under its quote's number, so the field cannot be edited.
        EXPECT_TRUE(number->isReadOnly());
        // This customer is not in the list of parties, so the entry must come from the quote's own
        // code and name. Without it, saving would lose or change the customer.
        EXPECT_EQ(erp::testing::form_field<QComboBox>(dialog, "Müşteri:")->currentText(),
            "CR-000099 · Kapanmış Ajans Müşterisi");
        press(dialog, "Kaydet");
    });
    press(*page, "Düzenle / Yeni Revizyon");
    EXPECT_EQ(boxes.calls_of("question")[0].title, "Gönderilmiş Teklifi Düzenle");
    ASSERT_EQ(fake.revisions.size(), 1u);
    // The revision is tied to the quote of the selected row.
    EXPECT_EQ(fake.revisions[0].first, fake.quotes[0].id);
    const cq::CreateSalesQuoteCommand& command = fake.revisions[0].second;
    EXPECT_EQ(command.party_id, customer);
    // The dates are not taken from the old quote: a revision starts today and is valid for seven
    // days, as a new quote is.
    EXPECT_EQ(command.quote_date, kToday);
    EXPECT_EQ(command.valid_until, kToday.addDays(7));
    ASSERT_EQ(command.lines.size(), 2u);
    // A stored percentage discount comes back as the amount it gave.
    EXPECT_EQ(command.lines[0].discount_amount, erp::testing::dec("1850"));
    // The link to the catalogue item survives the trip through the editor.
    EXPECT_EQ(command.lines[0].service_item_id, fake.details.lines[0].service_item_id);
    EXPECT_EQ(boxes.calls_of("information").back().text,
        "TKL-2026-0005 için Revizyon 3 oluşturuldu.\n\nÖnceki teklif reddedilmedi; geçmişte "
        "korunuyor. Yeni revizyonu PDF olarak oluşturup müşteriye gönderebilirsiniz.");

    // "No" to the question opens no editor.
    select_row(table(*page), 0);
    boxes.answers.push_back(false);
    // No answer for an editor is queued here, since none may open.
    press(*page, "Düzenle / Yeni Revizyon");
    EXPECT_EQ(fake.revisions.size(), 1u);
}

TEST_F(QuotePageTest, AnAcceptedQuoteBecomesAJob)
{
    auto page = open();
    // The accepted quote, the one row for which this button is enabled.
    select_row(table(*page), 3);
    boxes.answers.push_back(true);
    press(*page, "İşe Dönüştür");
    EXPECT_EQ(boxes.calls_of("question")[0].text,
        "TKL-2026-0007 · Revizyon 2 için yeni bir iş kartı oluşturulsun mu?");
    // The job number in the message comes from the job that the conversion returned.
    const auto info = boxes.calls_of("information").back();
    EXPECT_EQ(info.title, "İş Takibi");
    EXPECT_EQ(info.text,
        "IS-2026-0042 numaralı iş kartı oluşturuldu.\n\nTeslim tarihini ve sorumlu personeli İş "
        "Takibi bölümünden düzenleyebilirsiniz.");
}

TEST_F(QuotePageTest, TheDetailShowsTheStoredStatusAndTheApproval)
{
    auto page = open();
    // The list labels this row as expired; the dialog has to name the stored status, "sent".
    select_row(table(*page), 0);
    fake.details = samples::details("sent");
    fake.details.quote.approval_channel = "Telefon";
    fake.details.quote.approved_at = QDateTime(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);
    answers.answer_as<QuoteDetailDialog>([](QuoteDetailDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Fiyat Teklifi · TKL-2026-0007 · Revizyon 2");
        const auto label = [&](const char* row) {
            return erp::testing::form_field<QLabel>(dialog, row)->text();
        };
        EXPECT_EQ(label("Durum:"), "Müşteriye Gönderildi");
        EXPECT_EQ(label("Onay Kanalı:"), "Telefon");
        const auto rows = visible_rows(erp::testing::data_table(dialog));
        ASSERT_EQ(rows.size(), 2u);
        // 18,500 less 1,850 is 16,650; 20 % VAT on that is 3,330, and the gross is 19,980.
        EXPECT_EQ(rows[0],
            QStringList({ "HZM-0101", "Kurumsal Kimlik Paketi (Logo, Kartvizit, Antetli)", "1",
                "Paket", "₺18.500,00", "₺1.850,00", "₺16.650,00", "₺3.330,00", "₺19.980,00" }));
        // The second line shows the texts for a missing value: "ÖZEL" without a catalogue code and
        // "-" without a discount.
        EXPECT_EQ(rows[1][0], "ÖZEL");
        EXPECT_EQ(rows[1][5], "-");
        // Too narrow for one line, the totals break between their figures.
        dialog.resize(760, 720);
        dialog.show();
        erp::testing::settle();
        for (QLabel* totals : dialog.findChildren<QLabel*>()) {
            if (erp::testing::read_text(*totals).startsWith("Liste Toplamı: ")) {
                EXPECT_GT(erp::testing::shown_lines(*totals).size(), 1);
                // The figures here are parted by a bar with three spaces on either side, unlike
                // the plain spaces of the editor's totals.
                EXPECT_EQ(erp::testing::cut_pieces(*totals, "   |   "), QStringList());
            }
        }
        // Closes the dialog, so that the press that opened it can return.
        dialog.reject();
    });
    press(*page, "Detay");
    // The checks above run inside the answer. If the dialog had not opened they would be skipped
    // silently, and this is what would catch it.
    EXPECT_EQ(answers.pending(), 0u);
}

TEST_F(QuotePageTest, AFailedListKeepsTheRowsAndSaysSo)
{
    auto page = open();
    // Set once the page is open, so the first load fills the table and just the refresh fails.
    fake.refuse_read = [] { throw erp::core::ErpError("Sunucuya ulaşılamadı."); };
    press(*page, "↻ Yenile");
    // The old rows and figures stay; a failed read does not empty the page.
    EXPECT_EQ(visible_rows(table(*page)).size(), 7u);
    EXPECT_EQ(card(*page, "Toplam Teklif"), "7");
    const auto warnings = boxes.calls_of("warning");
    ASSERT_EQ(warnings.size(), 1u);
    // The title is the plural "Fiyat Teklifleri", where the actions on a quote use "Fiyat
    // Teklifi".
    EXPECT_EQ(warnings[0].title, "Fiyat Teklifleri");
    EXPECT_EQ(warnings[0].text, "Sunucuya ulaşılamadı.");
}

} // namespace
