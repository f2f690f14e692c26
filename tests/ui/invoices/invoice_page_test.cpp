// The invoice page with fake callables: what it calls and with which form, what it shows, the
// refusals it shows.
#include "core/exceptions.h"
#include "presentation/qt/invoices/einvoice_dialog.h"
#include "presentation/qt/invoices/invoice_detail_dialog.h"
#include "presentation/qt/invoices/invoice_dialog.h"
#include "presentation/qt/invoices/invoice_page.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/page_test.h"
#include "ui/invoices/invoice_dialog_driver.h"
#include "ui/invoices/invoice_samples.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using erp::testing::DialogAnswers;
using erp::testing::press;
using erp::testing::select_row;
using erp::testing::settle;
using erp::testing::visible_rows;
namespace samples = erp::testing::invoice_samples;
namespace invoices = erp::application::invoices;
namespace core = erp::core;

// Plays the application's side for the page: it answers from its own fields, logs each call in
// order and throws where a test asks for it. Tests change the fields to steer the page and read
// the log to see what the page did.
struct FakeInvoices {
    invoices::InvoiceOverview overview;
    std::vector<invoices::InvoicePartyOption> parties { samples::party("M-1", "Ayşe Tasarım") };
    std::vector<invoices::InvoiceProductOption> products { samples::product(
        "P-1", "Afiş", "5", "10", "20") };
    std::vector<invoices::InvoiceWarehouseOption> warehouses { samples::warehouse("D1", "Merkez") };
    invoices::InvoiceDetails details = samples::details();
    // Copied when callables() runs, so it has to be set before the page is opened. The overview,
    // the choices, the details and the refusals are read anew at each call and may change while a
    // page is open.
    bool einvoice = false;
    // A refusal is a function that throws. Left empty, the call succeeds.
    std::function<void()> refuse_overview;
    std::function<void()> refuse_create;
    std::function<void()> refuse_details;

    QStringList calls;
    std::vector<InvoiceFormData> created;

    // The lambdas hold a pointer to this object, so it must stay in place for as long as a page
    // uses them. Assigning another FakeInvoices to it is fine, because the address stays the same.
    InvoicePageCallables callables()
    {
        InvoicePageCallables c;
        c.get_overview = [this] {
            // Logged before the refusal is tried, so a refused call appears in the log too.
            calls.append("get_overview");
            if (refuse_overview) {
                refuse_overview();
            }
            return overview;
        };
        c.list_parties = [this](const QString& type) {
            calls.append("list_parties " + type);
            return parties;
        };
        c.list_products = [this] {
            calls.append("list_products");
            return products;
        };
        c.list_warehouses = [this] {
            calls.append("list_warehouses");
            return warehouses;
        };
        c.create_invoice = [this](const InvoiceFormData& form) {
            calls.append("create_invoice " + form.document_no);
            if (refuse_create) {
                refuse_create();
            }
            // Reached only when the save was not refused, which lets a test take an empty list as
            // proof that nothing was stored.
            created.push_back(form);
            // Puts the new invoice at the top of the overview, so the page shows it only if it
            // reads the overview again after saving. The temporary byte arrays live until the
            // whole expression ends, and summary() has copied the text by then.
            overview.invoices.insert(overview.invoices.begin(),
                samples::summary(form.invoice_type.toLatin1().constData(),
                    form.document_no.toUtf8().constData(), "Ayşe Tasarım", "12"));
            return details;
        };
        c.get_details = [this](const QUuid& id) {
            calls.append("get_details " + id.toString(QUuid::WithoutBraces));
            if (refuse_details) {
                refuse_details();
            }
            return details;
        };
        c.get_company_settings = [this] {
            calls.append("get_company_settings");
            return std::optional(samples::company());
        };
        c.can_issue_einvoice = einvoice;
        return c;
    }
};

// The combo box and the search field are found by type alone, so these helpers return the first
// one in the page. A second combo box placed ahead of the type filter would silently redirect the
// tests.
class InvoicePageTest : public erp::testing::PageTest<InvoicePage, FakeInvoices> {
protected:
    InvoicePageTest()
        : PageTest({ 1400, 800 })
    {
    }

    static QStringList cards(QWidget& page) { return erp::testing::metric_values(page); }
    static QComboBox& type(InvoicePage& page) { return *page.findChild<QComboBox*>(); }
    static QLineEdit& search(InvoicePage& page) { return *page.findChild<QLineEdit*>(); }
    // Takes the recorded message boxes away, so the next call reports just what came up since. The
    // loops below rely on this when they expect exactly one message per case.
    QStringList shown() { return boxes.take_summaries(); }

    DialogAnswers answers;
};

TEST_F(InvoicePageTest, BeforeAndAfterTheFirstRefresh)
{
    // Built here and not through open(), because the state before the first refresh is part of
    // what is checked.
    auto page = std::make_unique<InvoicePage>(fake.callables());
    EXPECT_EQ(cards(*page), (QStringList { "0", "0", "0", "0" }));
    EXPECT_EQ(footer(*page), QStringLiteral("0 fatura"));
    EXPECT_TRUE(fake.calls.isEmpty()) << "the first refresh waits for the event loop";
    settle();
    EXPECT_EQ(fake.calls, QStringList { "get_overview" });
    // The refresh has run with an empty overview: the count stays a bare number, while the three
    // sums turn into lira amounts.
    EXPECT_EQ(cards(*page), (QStringList { "0", "₺0,00", "₺0,00", "₺0,00" }));
    EXPECT_EQ(footer(*page), QStringLiteral("0 gösteriliyor · Toplam 0 fatura"));

    EXPECT_EQ(page->findChild<QLabel*>("pageTitle")->text(), QStringLiteral("Fatura Yönetimi"));
    EXPECT_EQ(erp::testing::header_texts(table(*page)),
        (QStringList { "Tarih", "Tür", "Fatura No", "Cari Kodu", "Cari Ünvanı", "Satır",
            "Ara Toplam", "İndirim", "KDV", "Genel Toplam", "Durum" }));
    QStringList buttons;
    // The object name is checked along with the text because it carries the button's role, primary
    // or secondary. The list also fixes the order of the buttons.
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        buttons.append(button->text() + "/" + button->objectName());
    }
    EXPECT_EQ(buttons,
        (QStringList { "Detay / İncele/secondary", "e-Fatura XML/secondary",
            "+ Satış Faturası/primary", "+ Alış Faturası/primary", "Yenile/secondary" }));
    EXPECT_FALSE(enabled(*page, "Detay / İncele"));
    // Asks isHidden() and not isVisible(): the page itself was not shown, so isVisible() would be
    // false for each button and prove nothing.
    EXPECT_TRUE(erp::testing::find_button(*page, "e-Fatura XML")->isHidden());
    EXPECT_EQ(
        search(*page).placeholderText(), QStringLiteral("Fatura no, cari kodu veya ünvan ara..."));
    EXPECT_EQ(type(*page).count(), 3);
}

TEST_F(InvoicePageTest, CardsCountEveryInvoiceButSumOnlyLira)
{
    // The sales card takes SF-1 alone, 50, as the 100 dollars of SF-2 are not lira. The purchases
    // are 1234.50, and the last card is the difference, 50 - 1234.50 = -1184.50. The count still
    // includes all three.
    fake.overview.invoices = { samples::summary("sales", "SF-2", "Dolar Müşterisi", "100", "USD"),
        samples::summary("sales", "SF-1", "Ayşe Tasarım", "50"),
        samples::summary("purchase", "AF-1", "Kâğıtçı", "1234.5") };
    // A draft still counts in the cards, and its status is shown as the raw word because it has no
    // Turkish text, unlike "posted", which reads "İşlendi".
    fake.overview.invoices[1].status = QStringLiteral("draft");
    auto page = open();
    EXPECT_EQ(cards(*page), (QStringList { "3", "₺50,00", "₺1.234,50", "₺-1.184,50" }));
    const auto rows = visible_rows(table(*page));
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0],
        (QStringList { "05.03.2026", "Satış", "SF-2", "C-SF-2", "Dolar Müşterisi", "2", "$100,00",
            "$0,00", "$0,00", "$100,00", "İşlendi" }));
    EXPECT_EQ(rows[1][10], QStringLiteral("draft"));
    EXPECT_EQ(rows[2][1], QStringLiteral("Alış"));
    // Column 5 is the line count, which is aligned to the right like a number.
    EXPECT_EQ(erp::testing::cell_data(table(*page), 0, 5, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // The row carries the invoice's id, which is how a selected row leads back to its record.
    EXPECT_EQ(erp::testing::visible_ids(table(*page)).front(), fake.overview.invoices.front().id);
    EXPECT_EQ(footer(*page), QStringLiteral("3 gösteriliyor · Toplam 3 fatura"));
}

TEST_F(InvoicePageTest, SearchAndTypeFilter)
{
    fake.overview.invoices = { samples::summary("sales", "SF-10", "Ayşe Tasarım", "999"),
        samples::summary("purchase", "AF-20", "Kâğıtçı Ayşe", "5"),
        samples::summary("sales", "SF-30", "İSTANBUL Matbaa", "7") };
    auto page = open();
    struct Case {
        const char* search;
        int type; // 0 all, 1 sales, 2 purchase
        QStringList numbers;
    };
    // Text and type filter work together: "ayşe" finds a sale and a purchase, and with type 2 just
    // the purchase. The spaces around "SATIŞ" are ignored, as is the case. Date and party name are
    // searched, amounts and status are not.
    const Case cases[] = {
        { "  SATIŞ ", 0, { "SF-10", "SF-30" } }, // the type text is searched
        { "ayşe", 0, { "SF-10", "AF-20" } },
        { "ayşe", 2, { "AF-20" } },
        { "", 1, { "SF-10", "SF-30" } },
        { "İstanbul", 0, { "SF-30" } }, // "İ" folds alike on both sides
        { "999", 0, {} }, // only in an amount
        { "işlendi", 0, {} }, // only in "Durum"
        { "05.03.2026", 2, { "AF-20" } },
    };
    // Each case sets both filters, even to empty or "all", so nothing carries over from the case
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        search(*page).setText(QString::fromUtf8(c.search));
        type(*page).setCurrentIndex(c.type);
        QStringList numbers;
        for (const QStringList& row : visible_rows(table(*page))) {
            numbers.append(row[2]);
        }
        EXPECT_EQ(numbers, c.numbers);
        // The first number follows the filter, while the total stays at the 3 invoices read.
        EXPECT_EQ(footer(*page),
            QStringLiteral("%1 gösteriliyor · Toplam 3 fatura").arg(c.numbers.size()));
        EXPECT_EQ(cards(*page)[0], QStringLiteral("3")) << "the cards do not follow the filter";
    }
}

TEST_F(InvoicePageTest, TheSelectionDecidesTheButtons)
{
    // Has to come before open(), since the page is given this flag when it is built.
    fake.einvoice = true;
    fake.overview.invoices = { samples::summary("purchase", "AF-1", "Kâğıtçı", "5"),
        samples::summary("sales", "SF-1", "Ayşe", "7") };
    auto page = open();
    EXPECT_FALSE(erp::testing::find_button(*page, "e-Fatura XML")->isHidden());
    // Shown but disabled: the flag decides whether the button is there at all, the selected row
    // whether it can be used.
    EXPECT_FALSE(enabled(*page, "e-Fatura XML"));
    select_row(table(*page), 0);
    EXPECT_TRUE(enabled(*page, "Detay / İncele"));
    EXPECT_FALSE(enabled(*page, "e-Fatura XML")) << "a purchase";
    select_row(table(*page), 1);
    EXPECT_TRUE(enabled(*page, "e-Fatura XML"));
    type(*page).setCurrentIndex(2); // the sales row hidden: nothing selected
    EXPECT_FALSE(enabled(*page, "e-Fatura XML"));
}

TEST_F(InvoicePageTest, NothingToInvoiceOpensNoDialog)
{
    struct Case {
        const char* button;
        std::function<void(FakeInvoices&)> empty;
        const char* text;
        const char* listed;
    };
    // Each case empties one list. The missing party is worded by the kind of invoice, customer for
    // a sale and supplier for a purchase, and the same kind is passed to list_parties.
    const Case cases[] = {
        { "+ Satış Faturası", [](FakeInvoices& f) { f.parties.clear(); },
            "Aktif müşteri cari hesabı bulunamadı.", "list_parties sales" },
        { "+ Alış Faturası", [](FakeInvoices& f) { f.parties.clear(); },
            "Aktif tedarikçi cari hesabı bulunamadı.", "list_parties purchase" },
        { "+ Alış Faturası", [](FakeInvoices& f) { f.products.clear(); },
            "Aktif stok kartı bulunamadı.", "list_parties purchase" },
        { "+ Satış Faturası", [](FakeInvoices& f) { f.warehouses.clear(); },
            "Aktif depo bulunamadı.", "list_parties sales" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FakeInvoices fresh;
        c.empty(fresh);
        // Replaced before the page is built. The page of the previous case is gone by then, as it
        // ends with its pass through the loop.
        fake = fresh;
        auto page = open();
        fake.calls.clear();
        press(*page, QString::fromUtf8(c.button));
        // All three lists are read even when the first one comes back empty, so the check for
        // emptiness comes after the reading.
        EXPECT_EQ(fake.calls, (QStringList { c.listed, "list_products", "list_warehouses" }));
        EXPECT_EQ(shown(),
            QStringList { QStringLiteral("information|Fatura|") + QString::fromUtf8(c.text) });
        // No dialog was opened, so the user is told before filling in a form that could not be
        // saved.
        EXPECT_TRUE(answers.seen().isEmpty());
    }
}

TEST_F(InvoicePageTest, ANewInvoiceIsSavedAndTheListReadAgain)
{
    auto page = open();
    answers.answer_as<InvoiceDialog>([](InvoiceDialog& dialog) {
        erp::testing::fill_and_save(dialog, QStringLiteral("SF-100"), 3);
    });
    // Drops the get_overview of the opening page, so that the log holds just what the button
    // causes.
    fake.calls.clear();
    press(*page, QStringLiteral("+ Satış Faturası"));
    EXPECT_EQ(answers.seen(), QStringList { "Yeni Satış Faturası" });
    // The choices are read when the button is pressed and not kept from opening the page. The
    // overview comes last, after the save, or the new invoice would not be in it.
    EXPECT_EQ(fake.calls,
        (QStringList { "list_parties sales", "list_products", "list_warehouses",
            "create_invoice SF-100", "get_overview" }));
    ASSERT_EQ(fake.created.size(), 1U);
    EXPECT_EQ(fake.created[0].party_id, fake.parties[0].id);
    EXPECT_EQ(fake.created[0].lines.size(), 1U);
    EXPECT_EQ(fake.created[0].lines[0].quantity, erp::testing::dec("3"));
    EXPECT_EQ(shown(),
        QStringList {
            "information|Fatura|Satış faturası cari ve stok hareketleriyle birlikte kaydedildi." });
    // The page started with no rows, so this one can only come from the overview that was read
    // after the save.
    EXPECT_EQ(visible_rows(table(*page)).size(), 1U);
}

TEST_F(InvoicePageTest, ARefusedSaveShowsWhyAndOpensTheDialogAgainFilledIn)
{
    auto page = open();
    // A core exception carries a text meant for the user, so it is shown as it stands and as a
    // warning.
    fake.refuse_create
        = [] { throw core::BusinessRuleError("Merkez deposunda Afiş için stok yetersiz."); };
    answers.answer_as<InvoiceDialog>(
        [](InvoiceDialog& dialog) { erp::testing::fill_and_save(dialog, QStringLiteral("SF-1")); });
    QString number_again;
    int lines_again = 0;
    // The second answer gets the dialog opened after the refusal. It notes what is filled in and
    // then rejects, because saving again would be refused again.
    answers.answer_as<InvoiceDialog>([&](InvoiceDialog& dialog) {
        number_again = erp::testing::captioned<QLineEdit>(dialog, "Fatura No *")->text();
        lines_again = erp::testing::row_count(erp::testing::data_table(dialog));
        dialog.reject();
    });
    press(*page, QStringLiteral("+ Alış Faturası"));
    EXPECT_EQ(shown(), QStringList { "warning|Fatura|Merkez deposunda Afiş için stok yetersiz." });
    EXPECT_EQ(number_again, QStringLiteral("SF-1"));
    EXPECT_EQ(lines_again, 1);
    EXPECT_TRUE(fake.created.empty());

    // A plain runtime_error is not a business refusal: it is shown as critical, with a sentence
    // saying what failed put in front of its text.
    fake.refuse_create = [] { throw std::runtime_error("bağlantı koptu"); };
    answers.answer_as<InvoiceDialog>(
        [](InvoiceDialog& dialog) { erp::testing::fill_and_save(dialog, QStringLiteral("SF-2")); });
    // The dialog comes back after this kind of failure too and needs an answer of its own.
    answers.cancel();
    press(*page, QStringLiteral("+ Satış Faturası"));
    EXPECT_EQ(shown(), QStringList { "critical|Fatura|Fatura kaydedilemedi:\nbağlantı koptu" });
}

TEST_F(InvoicePageTest, AFailedRefreshKeepsWhatWasShown)
{
    fake.overview.invoices = { samples::summary("sales", "SF-1", "Ayşe", "7") };
    auto page = open();
    struct Case {
        std::function<void()> refuse;
        const char* shown;
    };
    const Case cases[] = {
        { [] { throw core::AuthorizationError("Oturum sona erdi."); },
            "warning|Faturalar|Oturum sona erdi." },
        { [] { throw std::runtime_error("zaman aşımı"); },
            "critical|Faturalar|Faturalar yüklenemedi:\nzaman aşımı" },
    };
    for (const Case& c : cases) {
        // The fake now holds no invoice, so the row and the 7 lira checked below can only be what
        // the page kept from its first reading.
        fake.overview.invoices.clear();
        fake.refuse_overview = c.refuse;
        press(*page, QStringLiteral("Yenile"));
        EXPECT_EQ(shown(), QStringList { QString::fromUtf8(c.shown) });
        EXPECT_EQ(visible_rows(table(*page)).size(), 1U);
        EXPECT_EQ(cards(*page)[1], QStringLiteral("₺7,00"));
    }
}

TEST_F(InvoicePageTest, TheDetailOfTheSelectedInvoice)
{
    fake.overview.invoices = { samples::summary("sales", "SF-1", "Ayşe", "7"),
        samples::summary("purchase", "AF-1", "Kâğıtçı", "5") };
    auto page = open();
    answers.answer_as<InvoiceDetailDialog>([](InvoiceDetailDialog& dialog) { dialog.reject(); });
    // The second row is chosen so that a page which asked for the first invoice regardless of the
    // selection would fail on the id.
    select_row(table(*page), 1);
    fake.calls.clear();
    press(*page, QStringLiteral("Detay / İncele"));
    EXPECT_EQ(fake.calls,
        QStringList {
            "get_details " + fake.overview.invoices[1].id.toString(QUuid::WithoutBraces) });
    // The title names the sale from fake.details and not the selected AF-1, which shows that the
    // dialog is filled from what get_details returned and not from the table row.
    EXPECT_EQ(answers.seen(), QStringList { "Satış Faturası - SF-2026-001" });

    fake.refuse_details = [] { throw core::NotFoundError("Fatura bulunamadı."); };
    press(*page, QStringLiteral("Detay / İncele"));
    EXPECT_EQ(shown(), QStringList { "warning|Fatura|Fatura bulunamadı." });
    // Still the one dialog from before: when the details cannot be read, there is a message and no
    // dialog opens.
    EXPECT_EQ(answers.seen().size(), 1);
}

TEST_F(InvoicePageTest, TheEInvoiceOfASalesInvoice)
{
    fake.einvoice = true;
    fake.overview.invoices = { samples::summary("sales", "SF-1", "Ayşe", "7") };
    auto page = open();
    select_row(table(*page), 0);
    answers.answer_as<EInvoiceDialog>([](EInvoiceDialog& dialog) { dialog.reject(); });
    fake.calls.clear();
    press(*page, QStringLiteral("e-Fatura XML"));
    // The invoice is read first and the company after it, as the e-invoice needs both its lines
    // and the issuer's data.
    EXPECT_EQ(fake.calls,
        (QStringList { "get_details " + fake.overview.invoices[0].id.toString(QUuid::WithoutBraces),
            "get_company_settings" }));
    EXPECT_EQ(answers.seen(), QStringList { "e-Fatura Hazırla · SF-2026-001" });
    EXPECT_EQ(fake.calls.size(), 2) << "nothing refreshed";

    struct Case {
        std::function<void()> refuse;
        const char* shown;
    };
    const Case cases[] = {
        { [] { throw core::NotFoundError("Fatura bulunamadı."); },
            "warning|e-Fatura|Fatura bulunamadı." },
        { [] { throw std::runtime_error("disk"); },
            "critical|e-Fatura|e-Fatura hazırlanamadı:\ndisk" },
    };
    // The row is still selected from above, so the button can be pressed again without selecting
    // anew. Both refusals stop at get_details.
    for (const Case& c : cases) {
        fake.refuse_details = c.refuse;
        press(*page, QStringLiteral("e-Fatura XML"));
        EXPECT_EQ(shown(), QStringList { QString::fromUtf8(c.shown) });
    }
    EXPECT_EQ(answers.seen().size(), 1);
}

TEST_F(InvoicePageTest, RenderedInTheCorporateDesign)
{
    // Created before the page, so that the page is drawn in this design from the start.
    ThemeManager themes(nullptr, QStringLiteral("corporate"));
    fake.overview.invoices = { samples::summary("sales", "SF-1", "Ayşe", "7") };
    auto page = open();
    // The button has its final place and size only after the page is shown and laid out, and the
    // point below is worked out from both.
    page->show();
    settle();
    QPushButton* create = erp::testing::find_button(*page, "+ Satış Faturası");
    // Four pixels in from the left edge at half height: inside the button but beside its caption,
    // so the pixel is the background colour. It is mapped to the page because the picture is taken
    // of the page.
    const QPoint left = create->mapTo(page.get(), QPoint(4, create->height() / 2));
    EXPECT_EQ(erp::testing::pixel_at(*page, left), QColor(THEMES.at("corporate").accent));
}

} // namespace
