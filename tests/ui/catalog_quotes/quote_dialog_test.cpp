// The quote editor: lines priced as the quote service stores them, the catalogue picker, the
// two discount fields, the checks before it closes and a new customer from the party dialog.
#include "application/catalog_quotes/quote_pricing.h"
#include "core/exceptions.h"
#include "presentation/qt/catalog_quotes/quote_dialog.h"
#include "presentation/qt/parties/party_dialog.h"
#include "presentation/qt/responsive_window_manager.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/widgets/formatters.h"
#include "quote_samples.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "support/ui_app.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace erp::presentation;
namespace cq = erp::application::catalog_quotes;
namespace samples = erp::testing::quotes;
using erp::testing::dec;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::header_texts;
using erp::testing::press;
using erp::testing::press_row_button;
using erp::testing::row_count;
using erp::testing::ScriptedDialogService;
using erp::testing::visible_rows;

// A field of the catalogue or line row by the label before it: the kit's form_field.
template <typename T> T* labelled(QWidget& root, const char* text)
{
    return form_field<T>(root, text);
}

// Fixture for the editor. The parties, the services and the create-party callable passed to the
// dialog all come from its members, and that callable captures the fixture, so a dialog must be
// gone before the fixture is. Tests keep it in a local unique_ptr, which ends with the test body.
// The boxes are not passed to the dialog; tests script them or read back what they recorded.
class QuoteDialogTest : public ::testing::Test {
protected:
    // Qt allows no widget without an application object, so this has to run before a test body
    // opens a dialog.
    void SetUp() override { erp::testing::ui_app(); }

    // Without a source the dialog starts a new quote; with one it starts from that quote's
    // details. The quote number is the same for each test.
    std::unique_ptr<QuoteDialog> open(const std::optional<cq::SalesQuoteDetails>& source = {})
    {
        return std::make_unique<QuoteDialog>(
            parties, services, QStringLiteral("TKL-2026-0001"),
            [this](const PartyFormData& form) {
                // Recorded before the refusal below, so a refused attempt counts in `created` too.
                created.push_back(form);
                // A set `refuse` is expected to throw, which leaves the callable before a card is
                // made. An empty one lets the creation succeed.
                if (refuse) {
                    refuse();
                }
                // Name and code are overwritten with what the form sent, so the text later seen in
                // the customer list proves that the typed values made the round trip. The other
                // fields stay those of the sample.
                auto made = samples::party("CR-000006", "Yeni Açılan Kırtasiye");
                made.name = form.name;
                made.code = form.code;
                return made;
            },
            source);
    }

    // Fills the line form but does not add the line; the caller presses the button. Each box with
    // a parameter is set, defaults included, so nothing typed earlier remains in them. The
    // percentage goes in before the amount, and a non-zero amount clears the percentage: a call
    // with both non-zero would enter a line with the amount alone.
    static void type_line(QuoteDialog& dialog, const char* description, double quantity,
        double price, double percent = 0, double amount = 0, double vat = 20)
    {
        labelled<QLineEdit>(dialog, "Hizmet:")->setText(QString::fromUtf8(description));
        labelled<QDoubleSpinBox>(dialog, "Miktar:")->setValue(quantity);
        labelled<QDoubleSpinBox>(dialog, "Liste Fiyatı:")->setValue(price);
        labelled<QDoubleSpinBox>(dialog, "İndirim %:")->setValue(percent);
        labelled<QDoubleSpinBox>(dialog, "İndirim TL:")->setValue(amount);
        labelled<QDoubleSpinBox>(dialog, "KDV:")->setValue(vat);
    }

    static QTableView& lines(QuoteDialog& dialog) { return erp::testing::data_table(dialog); }
    // The totals label is found by how its text begins. The colon and space matter: the caption
    // "Liste Fiyatı:" must not match. Without such a label the result is an empty string, which
    // fails the comparisons made with it.
    static QString totals(QuoteDialog& dialog)
    {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (erp::testing::read_text(*label).startsWith("Liste: ")) {
                return erp::testing::read_text(*label);
            }
        }
        return {};
    }

    // The create-party callable does not append to this list, so a new customer can reach the
    // dialog's combo box only through the summary the callable returns.
    std::vector<erp::application::parties::PartySummary> parties = samples::customers();
    std::vector<cq::ServiceCatalogItemSummary> services = samples::catalogue();
    std::vector<PartyFormData> created;
    std::function<void()> refuse;
    ScriptedDialogService boxes;
};

TEST_F(QuoteDialogTest, StartsOnTheFirstLiveCustomerByNameWithTodayAndAWeek)
{
    // The clock is fixed before the dialog opens, because the dates checked below are the ones the
    // dialog starts with.
    erp::testing::FixedClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    auto dialog = open();
    auto* customer = form_field<QComboBox>(*dialog, "Müşteri:");
    ASSERT_EQ(customer->count(), 3); // passive and deleted cards are not offered
    EXPECT_EQ(customer->itemText(0), "CR-000001 · Ağaoğlu Gıda Sanayi ve Ticaret A.Ş.");
    EXPECT_EQ(customer->itemText(1), "CR-000002 · İstanbul Özel Eğitim Kurumları");
    EXPECT_EQ(customer->currentIndex(), 0);
    EXPECT_EQ(form_field<QDateEdit>(*dialog, "Teklif Tarihi:")->date(), QDate(2026, 3, 10));
    // Seven days after the quote date: 10 March gives 17 March.
    EXPECT_EQ(form_field<QDateEdit>(*dialog, "Son Geçerlilik:")->date(), QDate(2026, 3, 17));
    // Moving the quote date moves the end of validity with it, again by seven days: 1 April gives
    // 8 April in place of 17 March.
    form_field<QDateEdit>(*dialog, "Teklif Tarihi:")->setDate(QDate(2026, 4, 1));
    EXPECT_EQ(form_field<QDateEdit>(*dialog, "Son Geçerlilik:")->date(), QDate(2026, 4, 8));
    EXPECT_EQ(form_field<QPlainTextEdit>(*dialog, "Teklif Şartları:")->toPlainText(),
        QString::fromUtf8(cq::DEFAULT_TERMS));
    // The picker lists the active items, by name; the passive one is left out.
    auto* picker = labelled<QComboBox>(*dialog, "Hizmet / Paket:");
    // Four active items plus the prompt at index 0, so real items begin at index 1.
    ASSERT_EQ(picker->count(), 5);
    EXPECT_EQ(picker->itemText(0), "Hizmet / paket seçin...");
    EXPECT_EQ(picker->itemText(1), "HZM-0201 · Google Ads Kampanya Yönetimi (Aylık)");
}

// Compares the table with calculate_line run on the very command the dialog would send, so the
// editor's figures cannot drift from the service's. Literal texts then pin the formatting, which a
// comparison through money() alone would not.
TEST_F(QuoteDialogTest, TheLinesShowWhatTheServiceStores)
{
    auto dialog = open();
    // Quantity 1 at 10.125 with 20 % VAT: the service rounds the price half up first.
    type_line(*dialog, "Banner Tasarımı", 1, 10.125);
    press(*dialog, "+ Satır Ekle");
    // 3 × 1,250.50 less 7.5 %, and 2 × 99.99 less a fixed 10 at 10 % VAT.
    type_line(*dialog, "Ürün Çekimi", 3, 1250.5, 7.5);
    press(*dialog, "+ Satır Ekle");
    // 2 × 99.99 is 199.98; less 10 that leaves 189.98 net, and 10 % VAT on it is 18.998 before
    // rounding.
    type_line(*dialog, "Sosyal Medya Postu", 2, 99.99, 0, 10, 10);
    press(*dialog, "+ Satır Ekle");

    const cq::CreateSalesQuoteCommand command = dialog->data();
    // Asserted, like the row count below, because the loop indexes both lists with the same i.
    ASSERT_EQ(command.lines.size(), 3u);
    const auto rows = visible_rows(lines(*dialog));
    ASSERT_EQ(rows.size(), 3u);
    // Adds up the calculated lines for the totals text. The net total is not summed; the text
    // derives it as list total less discount.
    cq::CalculatedQuoteLine sum;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row i must belong to command line i, so this also checks that the table keeps the order
        // of the lines. Columns 7, 8 and 9 are "KDV Hariç", "KDV" and "Genel Toplam" in the header
        // list below.
        const cq::CalculatedQuoteLine stored = cq::calculate_line(command.lines[i]);
        EXPECT_EQ(rows[i][7], money(stored.net_total)) << i;
        EXPECT_EQ(rows[i][8], money(stored.vat_amount)) << i;
        EXPECT_EQ(rows[i][9], money(stored.gross_total)) << i;
        sum.list_total += stored.list_total;
        sum.discount_amount += stored.discount_amount;
        sum.vat_amount += stored.vat_amount;
        sum.gross_total += stored.gross_total;
    }
    EXPECT_EQ(header_texts(lines(*dialog)),
        QStringList({ "Kod", "Hizmet", "Not / Kapsam", "Miktar", "Birim", "Liste", "İndirim",
            "KDV Hariç", "KDV", "Genel Toplam", "İşlemler", "" }));
    // 10.125 becomes 10.13; 20 % of that is 2.026, shown as 2.03, and the gross is 10.13 + 2.03 =
    // 12.16. A line typed by hand has no catalogue code and shows "ÖZEL"; an empty note shows a
    // dash.
    EXPECT_EQ(rows[0],
        QStringList({ "ÖZEL", "Banner Tasarımı", "—", "1", "İş", "₺10,13", "-", "₺10,13", "₺2,03",
            "₺12,16", "", "" }));
    // The discount column tells the two kinds apart: a percentage has a leading percent sign, a
    // fixed amount is money, and no discount is "-" as in the first row.
    EXPECT_EQ(rows[1][6], "%7,50");
    EXPECT_EQ(rows[2][6], "₺10,00");
    // The figures are separated by three spaces. The low-screen test below passes the same
    // separator when it looks for figures broken across lines, so a change here has to be made
    // there as well.
    EXPECT_EQ(totals(*dialog),
        QStringLiteral("Liste: %1   İndirim: %2   Hizmet Bedeli: %3   KDV: %4   Genel Toplam: %5")
            .arg(money(sum.list_total), money(sum.discount_amount),
                money(sum.list_total - sum.discount_amount), money(sum.vat_amount),
                money(sum.gross_total)));
}

TEST_F(QuoteDialogTest, TheLineFormRefusesWhatTheServiceWouldRefuse)
{
    auto dialog = open();
    struct Case {
        const char* description;
        double price;
        double amount;
        const char* warning;
    };
    // Three spaces count as no description. 100.01 is one hundredth above the list total of 1 ×
    // 100, the smallest excess at two decimals; the exact 100 is accepted at the end of the test.
    const Case cases[] = {
        { "   ", 100, 0, "Hizmet açıklaması girin." },
        { "Afiş", 100, 100.01, "İndirim tutarı satır toplamını aşamaz." },
    };
    for (const Case& c : cases) {
        // The cases share one dialog and one set of boxes, so the record is emptied for the count
        // of one warning to hold in each case.
        boxes.clear();
        type_line(*dialog, c.description, 1, c.price, 0, c.amount);
        press(*dialog, "+ Satır Ekle");
        ASSERT_EQ(boxes.calls_of("warning").size(), 1u) << c.warning;
        EXPECT_EQ(boxes.calls_of("warning")[0].title, "Fiyat Teklifi");
        EXPECT_EQ(boxes.calls_of("warning")[0].text, QString::fromUtf8(c.warning));
        EXPECT_EQ(row_count(lines(*dialog)), 0);
        // What was typed stays.
        EXPECT_EQ(
            labelled<QLineEdit>(*dialog, "Hizmet:")->text(), QString::fromUtf8(c.description));
    }
    // An amount equal to the list total is a line of net 0.
    type_line(*dialog, "Afiş", 1, 100, 0, 100);
    press(*dialog, "+ Satır Ekle");
    EXPECT_EQ(visible_rows(lines(*dialog))[0][7], "₺0,00");
}

TEST_F(QuoteDialogTest, OneKindOfDiscountPerLine)
{
    auto dialog = open();
    auto* percent_box = labelled<QDoubleSpinBox>(*dialog, "İndirim %:");
    auto* amount_box = labelled<QDoubleSpinBox>(*dialog, "İndirim TL:");
    // Follow the values: 10 % is entered, then 25 as an amount clears it to 0, then 5 % clears the
    // 25.
    percent_box->setValue(10);
    amount_box->setValue(25);
    EXPECT_EQ(percent_box->value(), 0);
    percent_box->setValue(5);
    EXPECT_EQ(amount_box->value(), 0);
    // Setting the percentage back to 0 does not bring the earlier 25 back.
    percent_box->setValue(0);
    EXPECT_EQ(amount_box->value(), 0);
}

TEST_F(QuoteDialogTest, TheCatalogueFillsTheLineAndTheFirstItemTheCurrency)
{
    auto dialog = open();
    auto* picker = labelled<QComboBox>(*dialog, "Hizmet / Paket:");
    auto* currency = form_field<QComboBox>(*dialog, "Para Birimi:");
    auto* price = labelled<QDoubleSpinBox>(*dialog, "Liste Fiyatı:");
    // The dialog has more than one plain text editor, the quote's terms being another, so the
    // line's scope field is picked out by its placeholder.
    QPlainTextEdit* scope = nullptr;
    for (QPlainTextEdit* edit : dialog->findChildren<QPlainTextEdit*>()) {
        if (edit->placeholderText().startsWith("Paket kapsamı")) {
            scope = edit;
        }
    }
    ASSERT_NE(scope, nullptr);
    // findText gives -1 when no entry has exactly this text, which would select nothing, and the
    // currency check below would fail. With no lines yet, the item's currency becomes the quote's.
    picker->setCurrentIndex(picker->findText("HZM-0201 · Google Ads Kampanya Yönetimi (Aylık)"));
    EXPECT_EQ(currency->currentText(), "USD");
    EXPECT_EQ(price->value(), 1200);
    press(*dialog, "+ Satır Ekle");
    ASSERT_EQ(dialog->data().lines.size(), 1u);
    EXPECT_EQ(dialog->data().lines[0].item_code, "HZM-0201");
    // The price keeps the Turkish grouping and decimal comma; the currency changes just the
    // symbol.
    EXPECT_EQ(visible_rows(lines(*dialog))[0][5], "$1.200,00");

    // With lines present an item of another currency comes without a price, its price noted.
    picker->setCurrentIndex(
        picker->findText("HZM-0101 · Kurumsal Kimlik Paketi (Logo, Kartvizit, Antetli)"));
    EXPECT_EQ(currency->currentText(), "USD");
    // The item is priced at 18500 TRY and the quote is already in USD. Taking over the number
    // would offer it as dollars, so the price stays 0 and the original goes into the scope text as
    // a note.
    EXPECT_EQ(price->value(), 0);
    EXPECT_EQ(scope->toPlainText(),
        "Logo, üç alternatif, iki revizyon hakkı\nKatalog fiyatı: 18500 TRY.");
    // A manual-price item leaves the price to the user.
    picker->setCurrentIndex(picker->findText("HZM-0301 · Kurumsal Web Sitesi Şablon Uyarlama"));
    EXPECT_EQ(price->value(), 0);

    // A category narrows the picker.
    auto* category = labelled<QComboBox>(*dialog, "Kategori:");
    EXPECT_EQ(category->itemText(0), "Tüm Kategoriler");
    category->setCurrentIndex(category->findText("Grafik Tasarım"));
    // Down from the five entries the picker starts with.
    EXPECT_EQ(picker->count(), 3);
}

// Walks one dialog through add, edit and remove. Loading a row into the form turns the add button
// into "Satırı Güncelle", and updating turns it back.
TEST_F(QuoteDialogTest, EditAndRemoveALine)
{
    auto dialog = open();
    type_line(*dialog, "Logo", 1, 1000);
    press(*dialog, "+ Satır Ekle");
    type_line(*dialog, "Kartvizit", 2, 150);
    press(*dialog, "+ Satır Ekle");
    type_line(*dialog, "Antetli Kağıt", 1, 80);
    press(*dialog, "+ Satır Ekle");
    // "Düzenle" of the second row.
    press_row_button(lines(*dialog), "Düzenle", 1);
    EXPECT_EQ(labelled<QLineEdit>(*dialog, "Hizmet:")->text(), "Kartvizit");
    labelled<QDoubleSpinBox>(*dialog, "Miktar:")->setValue(4);
    press(*dialog, "Satırı Güncelle");
    // The rows are a snapshot of the table, so they are read again after the removal below.
    auto rows = visible_rows(lines(*dialog));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][3], "4");
    // 4 × 150 is 600 before VAT.
    EXPECT_EQ(rows[1][7], "₺600,00");
    // The command carries an exact decimal, although the box it was typed in works with a double.
    EXPECT_EQ(dialog->data().lines[1].quantity, dec("4"));
    EXPECT_NE(erp::testing::find_button(*dialog, "+ Satır Ekle"), nullptr);
    // Removing row 0 shifts the others up: "Kartvizit" moves from row 1 to row 0 and "Antetli
    // Kağıt" from row 2 to row 1. A button that kept its old row number would now reach the wrong
    // line or none.
    press_row_button(lines(*dialog), "Sil", 0);
    rows = visible_rows(lines(*dialog));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1], "Kartvizit");
    // After the removal each row's buttons act on the line the row shows.
    press_row_button(lines(*dialog), "Düzenle", 1);
    EXPECT_EQ(labelled<QLineEdit>(*dialog, "Hizmet:")->text(), "Antetli Kağıt");
    // Row 1 is still loaded in the form while row 0 is removed. The edit is dropped and the form
    // cleared, so no later update can land on a row number that has shifted.
    press_row_button(lines(*dialog), "Sil", 0);
    ASSERT_EQ(dialog->data().lines.size(), 1u);
    EXPECT_EQ(dialog->data().lines[0].description, "Antetli Kağıt");
    EXPECT_EQ(labelled<QLineEdit>(*dialog, "Hizmet:")->text(), "") << "the form is cleared";
}

// A change of the currency alone redraws nothing: the table and the totals keep the symbol
// they were drawn with until a line is added, edited or removed.
TEST_F(QuoteDialogTest, TheCurrencyShowsAtTheNextRedraw)
{
    auto dialog = open();
    type_line(*dialog, "Logo", 1, 1000);
    press(*dialog, "+ Satır Ekle");
    form_field<QComboBox>(*dialog, "Para Birimi:")->setCurrentText("USD");
    // Shown and settled before the check, so a redraw that was merely still pending would not pass
    // for one that never comes.
    dialog->show();
    erp::testing::settle();
    EXPECT_EQ(visible_rows(lines(*dialog))[0][9], "₺1.200,00");
    EXPECT_TRUE(totals(*dialog).endsWith("Genel Toplam: ₺1.200,00"));
    type_line(*dialog, "Kartvizit", 1, 100);
    press(*dialog, "+ Satır Ekle");
    // The new line redraws the old one too. Its symbol changes and its number does not, for
    // nothing is converted: 1,200 plus 100 with 20 % VAT makes the 1,320 of the totals.
    EXPECT_EQ(visible_rows(lines(*dialog))[0][9], "$1.200,00");
    EXPECT_TRUE(totals(*dialog).endsWith("Genel Toplam: $1.320,00"));
}

// A fresh dialog is opened for each case, so one case's bad field cannot trip the next. No case
// adds a line, so the first three also break the last rule; the single warning they get shows that
// the check for lines comes after theirs.
TEST_F(QuoteDialogTest, SavingChecksInOrderAndKeepsTheDialog)
{
    struct Case {
        std::function<void(QuoteDialog&)> set_up;
        const char* warning;
    };
    const Case cases[] = {
        { [](QuoteDialog& d) { form_field<QComboBox>(d, "Müşteri:")->setCurrentIndex(-1); },
            "Müşteri seçin." },
        { [](QuoteDialog& d) { form_field<QLineEdit>(d, "Teklif No:")->setText("  "); },
            "Teklif numarası zorunludur." },
        { [](QuoteDialog& d) {
             // The end of validity is moved and not the quote date, since changing the quote date
             // would carry the validity along and the two would never cross. Working from the
             // dialog's own date keeps the case independent of the day it runs.
             auto* valid = form_field<QDateEdit>(d, "Son Geçerlilik:");
             valid->setDate(form_field<QDateEdit>(d, "Teklif Tarihi:")->date().addDays(-1));
         },
            "Son geçerlilik tarihi teklif tarihinden önce olamaz." },
        { [](QuoteDialog&) {}, "En az bir hizmet satırı ekleyin." },
    };
    for (const Case& c : cases) {
        boxes.clear();
        auto dialog = open();
        // isVisible is false for a dialog that was never shown, so without this the check that it
        // stays open would mean nothing.
        dialog->show();
        c.set_up(*dialog);
        press(*dialog, "Kaydet");
        ASSERT_EQ(boxes.calls_of("warning").size(), 1u) << c.warning;
        EXPECT_EQ(boxes.calls_of("warning")[0].text, QString::fromUtf8(c.warning));
        EXPECT_TRUE(dialog->isVisible()) << c.warning;
    }
}

TEST_F(QuoteDialogTest, ANewCustomerComesFromThePartyDialogAndIsSelected)
{
    auto dialog = open();
    DialogAnswers answers;
    // Queued before the button is pressed, because the party dialog opens and is answered during
    // that press.
    answers.answer_as<PartyDialog>([](PartyDialog& party) {
        // The code is proposed by the editor and left as it is; just the name is typed.
        EXPECT_EQ(form_field<QLineEdit>(party, "Cari Kodu *")->text(), "CR-000006");
        form_field<QLineEdit>(party, "Ünvan / Ad Soyad *")->setText("Yeni Açılan Kırtasiye");
        press(party, "Kaydet");
    });
    press(*dialog, "+ Yeni Müşteri");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(form_field<QComboBox>(*dialog, "Müşteri:")->currentText(),
        "CR-000006 · Yeni Açılan Kırtasiye");

    // Any failed creation, of the family or not, is the warning "Yeni Müşteri" with the
    // failure's text, and the card comes back as it was typed; the list stays.
    const std::pair<std::function<void()>, const char*> failures[] = {
        { [] {
             throw erp::core::BusinessRuleError(
                 "Bu cari kodu, vergi numarası veya IBAN daha önce kullanılmış.");
         },
            "Bu cari kodu, vergi numarası veya IBAN daha önce kullanılmış." },
        { [] { throw std::runtime_error("bağlantı kesildi"); }, "bağlantı kesildi" },
    };
    for (const auto& [failure, text] : failures) {
        SCOPED_TRACE(text);
        // Stays set for the rest of the pass, so saving the card again would fail again. That is
        // why the second answer cancels.
        refuse = failure;
        // Two answers are queued for one press. The first saves and is refused; the second meets
        // the reopened card. The proposed code is CR-000007 in both passes, as a refused creation
        // uses up no code.
        answers.answer_as<PartyDialog>([](PartyDialog& party) {
            EXPECT_EQ(form_field<QLineEdit>(party, "Cari Kodu *")->text(), "CR-000007");
            form_field<QLineEdit>(party, "Ünvan / Ad Soyad *")->setText("Kopya");
            press(party, "Kaydet");
        });
        answers.answer_as<PartyDialog>([](PartyDialog& party) {
            EXPECT_EQ(form_field<QLineEdit>(party, "Ünvan / Ad Soyad *")->text(), "Kopya");
            press(party, "Vazgeç");
        });
        press(*dialog, "+ Yeni Müşteri");
        EXPECT_EQ(boxes.take_summaries(),
            QStringList { QStringLiteral("warning|Yeni Müşteri|") + QString::fromUtf8(text) });
        // The three customers offered at the start plus the one created above.
        EXPECT_EQ(form_field<QComboBox>(*dialog, "Müşteri:")->count(), 4);
    }
}

} // namespace

namespace {

// On a low screen (the editor fitted to 1366 × 768 less a task bar) the lines and their totals
// are in sight without scrolling, every column of the table in view; at the smallest width the
// totals break between two figures, never inside one.
TEST_F(QuoteDialogTest, TheLinesAndTheirTotalsStayInSightOnALowScreen)
{
    ThemeManager themes(nullptr, QStringLiteral("corporate"));
    // The source quote brings two lines of its own; with the four added below the table holds six.
    auto dialog = open(samples::details("sent"));
    for (int i = 0; i < 4; ++i) {
        type_line(*dialog, "Sosyal Medya Yönetimi — Aylık İçerik Takvimi", 3, 1250.5, 0, 150);
        press(*dialog, "+ Satır Ekle");
    }
    // 728 is the 768 of the screen less 40 for the task bar.
    ResponsiveWindowManager::fit_to_area(dialog.get(), QRect(0, 0, 1366, 728));
    // Asserted because the sight checks below hold for this size alone.
    ASSERT_EQ(dialog->size(), QSize(1280, 684));
    dialog->show();
    erp::testing::settle();
    QLabel* totals_label = nullptr;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (erp::testing::read_text(*label).startsWith("Liste: ")) {
            totals_label = label;
        }
    }
    ASSERT_NE(totals_label, nullptr);
    // The search matches QScrollArea itself. The table is a scrolling view too, but of another
    // class, so it cannot be picked by mistake.
    QWidget* viewport = dialog->findChild<QScrollArea*>()->viewport();
    // The widget's rectangle is moved into the viewport's coordinates and must lie wholly inside
    // it; a widget cut at the edge is not in sight. mapTo needs the viewport to be an ancestor of
    // the widget.
    const auto in_sight = [viewport](QWidget* widget) {
        const QRect shown(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        return viewport->rect().contains(shown);
    };
    QTableView& table = lines(*dialog);
    EXPECT_TRUE(in_sight(&table));
    EXPECT_TRUE(in_sight(totals_label));
    // A scroll bar with a maximum of 0 has nowhere to go, so the columns fit the width.
    EXPECT_EQ(table.horizontalScrollBar()->maximum(), 0) << "the table scrolls sideways";
    EXPECT_EQ(erp::testing::shown_lines(*totals_label).size(), 1);

    // The same dialog is now squeezed, so the totals have to wrap and the place of the break can
    // be checked.
    dialog->resize(dialog->minimumSize());
    erp::testing::settle();
    EXPECT_GT(erp::testing::shown_lines(*totals_label).size(), 1);
    EXPECT_EQ(erp::testing::cut_pieces(*totals_label, "   "), QStringList());
}

// "Kaydet" is pressed on purpose: Enter in a field of the quote's head saves nothing (the line
// form's Enter is the line-entry rule's).
TEST_F(QuoteDialogTest, EnterInAFieldNeverSaves)
{
    auto dialog = open();
    dialog->show();
    // With a line present the quote could be saved. On an empty quote a save set off by Enter
    // would stop at the missing-line warning and leave the dialog open as well.
    type_line(*dialog, "Afiş", 1, 100);
    press(*dialog, "+ Satır Ekle");
    for (const char* caption : { "Teklif No:", "Teklif Tarihi:" }) {
        // Taken as a plain QWidget because one field is a line edit and the other a date edit.
        QWidget* field = form_field<QWidget>(*dialog, caption);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible()) << caption;
        // A QDialog's result is 0 until it is accepted, so this catches an accept as well as the
        // visibility check does.
        EXPECT_EQ(dialog->result(), 0) << caption;
    }
    // The key added no second line and raised no message.
    EXPECT_EQ(row_count(lines(*dialog)), 1);
    EXPECT_TRUE(boxes.calls().empty());
}

} // namespace
