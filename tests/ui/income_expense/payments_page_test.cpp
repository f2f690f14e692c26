// The payments centre over fake callables: which parties and debts each tab lists, the sums,
// the search over all three tabs, the collection and payment through the party movement
// dialog, the buttons without write access, and the failures it reports.
#include "core/exceptions.h"
#include "income_expense_samples.h"
#include "presentation/qt/parties/party_transaction_dialog.h"
#include "presentation/qt/payments/payments_page.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "presentation/qt/widgets/button_column.h"
#include "support/form_field.h"
#include "support/page_test.h"
#include "support/screen_harness.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using namespace erp::testing::income_expense;
using erp::testing::dec;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::press_row_button;
using erp::testing::settle;
using erp::testing::visible_rows;

// Stands in for everything the payments page calls, and records what it was asked. The callables
// keep a pointer to this object, so a test can change its fields while the page is open and the
// next call sees the change; for the same reason it must not be moved or copied once callables()
// has been handed out.
struct FakePayments {
    // Tests refer to these by position, so the order is part of the fixture. Together they cover a
    // positive, a negative and a zero balance, a party of both kinds, an inactive one, a deleted
    // one, and a type for which the page has no Turkish label.
    std::vector<PartySummary> parties {
        party("C000001", "Anadolu Yapı Malzemeleri A.Ş.", "18250.75"),
        party("S000014", "Karadeniz Matbaacılık Ltd. Şti.", "-2500", "supplier"),
        party("C000002", "Çiğdem Özkan Mimarlık", "0"),
        party("B000003", "Ege Dijital Medya", "-100.5", "both"),
        party("C000009", "Pasif Müşteri", "500", "customer", false),
        party("C000010", "Silinmiş Tedarikçi", "-800", "supplier", true, true),
        party("X000001", "Ortak Girişim", "75", "partner"),
    };
    // One person owed in two currencies, which has to give two rows and not one.
    IncomeExpenseOverview overview { .entries = {},
        .totals = {},
        .personal_payables
        = { { "Ayşe Yılmaz", "TRY", dec("100") }, { "Ayşe Yılmaz", "USD", dec("50") } } };
    Book book;
    // Empty means the call succeeds. A test puts in a function that throws to make the posting, or
    // with the one below the reading of parties, fail.
    std::function<void()> refuse;
    std::function<void()> refuse_read;
    // Counts the reads of the party list only, so one load of the page adds one.
    int reads = 0;
    // Counts the reads of the cash boxes; the bank accounts are handed out uncounted.
    int account_reads = 0;
    std::vector<std::pair<QUuid, PartyTransactionFormData>> movements;

    PaymentsPageCallables callables()
    {
        return {
            .list_parties =
                [this] {
                    // Counted before the refusal, so a read that fails is counted too.
                    ++reads;
                    if (refuse_read) {
                        refuse_read();
                    }
                    return parties;
                },
            .get_overview = [this] { return overview; },
            .list_cash_accounts =
                [this] {
                    ++account_reads;
                    return book.boxes();
                },
            .list_bank_accounts = [this] { return book.banks(); },
            .add_party_transaction =
                [this](const QUuid& id, const PartyTransactionFormData& form) {
                    if (refuse) {
                        refuse();
                    }
                    // Reached only when the posting was not refused, so this list holds the
                    // accepted movements alone.
                    movements.emplace_back(id, form);
                    // The first party, whichever one was posted to. The tests judge the page by
                    // the movement recorded and by its reading again, not by this value.
                    return parties.front();
                },
        };
    }
};

class PaymentsPageTest : public erp::testing::PageTest<PaymentsPage, FakePayments> {
protected:
    PaymentsPageTest()
        : PageTest({ 1200, 800 })
    {
    }

    std::unique_ptr<PaymentsPage> open(bool can_write = true) { return PageTest::open(can_write); }

    // Tab 0 holds what parties owe, 1 every kept party and 2 the debts. The index has to be one of
    // these, since the result of the cast is dereferenced unchecked.
    static QTableView& tab(PaymentsPage& page, int index)
    {
        return *qobject_cast<QTableView*>(page.findChild<QTabWidget*>()->widget(index));
    }
    // The buttons are drawn by the column's delegate and are not widgets of their own, so they are
    // reached through the table. The column must be one that has buttons.
    static ButtonColumn& buttons(QTableView& table, int column)
    {
        return *qobject_cast<ButtonColumn*>(table.itemDelegateForColumn(column));
    }
    static QString summary(PaymentsPage& page)
    {
        return erp::testing::read_text(*page.findChild<QLabel*>(QStringLiteral("heroValue")));
    }

    // Hands over the messages and forgets them, so each check sees just what was shown since the
    // last one.
    QStringList shown() { return boxes.take_summaries(); }

    DialogAnswers answers;
};

TEST_F(PaymentsPageTest, EachTabListsItsPartiesAndDebts)
{
    auto page = open();
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("pageTitle"))->text(), "Ödeme Merkezi");
    // Only active, undeleted parties count: 18,250.75 + 75 owed to us; 2,500 + 100.50 we owe;
    // 100 TRY and 50 USD added without conversion.
    EXPECT_EQ(summary(*page),
        "Cari alacak: ₺18.325,75   •   Cari borç: ₺2.600,50   •   Şahıs/tedarikçi borcu: ₺150,00");
    {
        // Too narrow for one line, the summary breaks between its figures, never before one.
        const QSize was = page->size();
        page->resize(420, was.height());
        page->show();
        erp::testing::settle();
        const QLabel& line = *page->findChild<QLabel*>(QStringLiteral("heroValue"));
        EXPECT_GT(erp::testing::shown_lines(line).size(), 1);
        EXPECT_EQ(erp::testing::cut_pieces(line, "   •   "), QStringList());
        // Back to the old size, so that the narrow window does not affect the checks that follow.
        page->resize(was);
    }
    // The receivables hold positive balances alone; zero and negative ones are left out. The last
    // cell is empty text because a button is painted there. An unknown type is shown as it is
    // stored, here "partner".
    EXPECT_EQ(visible_rows(tab(*page, 0)),
        (std::vector<QStringList> {
            { "C000001", "Anadolu Yapı Malzemeleri A.Ş.", "Müşteri", "₺18.250,75", "" },
            { "X000001", "Ortak Girişim", "partner", "₺75,00", "" } }));
    EXPECT_EQ(erp::testing::header_texts(tab(*page, 1)),
        (QStringList { "Cari Kodu", "Firma / Ünvan", "Bakiye", "Tahsilat", "Ödeme" }));
    EXPECT_EQ(visible_rows(tab(*page, 1)).size(), 5U); // every kept party, zero balance included
    // The parties keep the order in which they were delivered, so the third is the one with the
    // zero balance.
    EXPECT_EQ(visible_rows(tab(*page, 1))[2],
        (QStringList { "C000002", "Çiğdem Özkan Mimarlık", "₺0,00", "", "" }));
    // Debts are shown as positive amounts, the parties with a negative balance first and the
    // personal debts after them. Each personal debt keeps its own currency here, unlike in the
    // summary line.
    EXPECT_EQ(visible_rows(tab(*page, 2)),
        (std::vector<QStringList> {
            { "Karadeniz Matbaacılık Ltd. Şti.", "Cari tedarikçi borcu", "₺2.500,00", "" },
            { "Ege Dijital Medya", "Cari tedarikçi borcu", "₺100,50", "" },
            { "Ayşe Yılmaz", "Şahıs cebinden yapılan harcama", "₺100,00",
                "Gelir/Gider ekranından kapatılır" },
            { "Ayşe Yılmaz", "Şahıs cebinden yapılan harcama", "$50,00",
                "Gelir/Gider ekranından kapatılır" } }));
    // Buttons on the party rows only.
    QTableView& debts = tab(*page, 2);
    // Row 0 is a party and can be paid from here. Row 2 is a person, whose cell says in text that
    // the debt is closed on the income and expense screen.
    EXPECT_TRUE(ButtonColumn::has_button(debts, 0, 3));
    EXPECT_FALSE(ButtonColumn::has_button(debts, 2, 3));
    EXPECT_EQ(buttons(debts, 3).text(), "Borcu Öde");
    EXPECT_EQ(buttons(tab(*page, 0), 4).text(), "Tahsilat Gir");
    EXPECT_EQ(buttons(tab(*page, 1), 4).text(), "Ödeme Gir");
}

TEST_F(PaymentsPageTest, ASupplierDebtIsPaidThroughTheMovementDialogInLira)
{
    auto page = open();
    // Taken after the page has opened, so the reads of its constructor do not count.
    const int reads = fake.reads;
    // The answer is queued before the click, because the click does not return until the dialog it
    // opens has been dealt with.
    answers.answer_as<PartyTransactionDialog>([](PartyTransactionDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Ödeme — S000014");
        EXPECT_EQ(form_field<QComboBox>(dialog, "Para Birimi")->currentText(), "TRY");
        form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(2500);
        press(dialog, "Kaydet");
    });
    press_row_button(tab(*page, 2), "Borcu Öde", 0);
    EXPECT_EQ(fake.account_reads, 1);
    ASSERT_EQ(fake.movements.size(), 1U);
    // The first debt row is the second party of the fake: the first one has a positive balance and
    // is not listed among the debts.
    EXPECT_EQ(fake.movements[0].first, fake.parties[1].id);
    EXPECT_EQ(fake.movements[0].second.transaction_type, "payment");
    EXPECT_EQ(fake.movements[0].second.amount, dec("2500"));
    // No account was picked in the dialog, so this is the one it offers by default, the book's
    // first cash box, held in TRY.
    EXPECT_EQ(fake.movements[0].second.cash_account_id, fake.book.main_box.id);
    EXPECT_EQ(fake.reads, reads + 1); // read again
    EXPECT_TRUE(shown().isEmpty()); // no success message

    // Which button posts what for whom. On the tab of all parties both directions are offered
    // whatever the balance: a collection from a supplier the agency owes, and a payment to a party
    // whose balance is zero.
    const struct {
        int tab;
        int row;
        const char* button;
        const char* type;
        QUuid party;
    } cases[] = {
        { 0, 0, "Tahsilat Gir", "collection", fake.parties[0].id },
        { 1, 1, "Tahsilat Gir", "collection", fake.parties[1].id },
        { 1, 2, "Ödeme Gir", "payment", fake.parties[2].id },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Emptied for every case, so that the single movement found afterwards is this case's own.
        fake.movements.clear();
        // Saved just as it opens, which shows that the amount it is pre-filled with or starts from
        // is accepted.
        answers.answer_as<PartyTransactionDialog>(
            [](PartyTransactionDialog& dialog) { press(dialog, "Kaydet"); });
        press_row_button(tab(*page, c.tab), QString::fromUtf8(c.button), c.row);
        ASSERT_EQ(fake.movements.size(), 1U);
        EXPECT_EQ(fake.movements[0].first, c.party);
        EXPECT_EQ(fake.movements[0].second.transaction_type, c.type);
    }

    // Closed without a record: nothing is posted or read.
    fake.movements.clear();
    answers.cancel();
    press_row_button(tab(*page, 0), "Tahsilat Gir", 0);
    EXPECT_TRUE(fake.movements.empty());
}

TEST_F(PaymentsPageTest, AClickOnTheDrawnButtonOpensTheDialog)
{
    auto page = open();
    // Cells have no usable position until the page is shown and laid out, and the tab has to be
    // the current one to receive the mouse.
    page->show();
    page->findChild<QTabWidget*>()->setCurrentIndex(2);
    settle();
    QTableView& debts = tab(*page, 2);
    const QRect cell = debts.visualRect(debts.model()->index(0, 3));
    answers.cancel();
    // The offset from the cell's corner lands inside the painted button. Mouse events of a table
    // go to its viewport, while the key press further down goes to the table itself.
    QTest::mouseClick(debts.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(20, 12));
    settle();
    EXPECT_EQ(answers.seen(), QStringList { "Ödeme — S000014" });

    // From the keyboard: Space on the button's cell.
    debts.setCurrentIndex(debts.model()->index(1, 3));
    answers.cancel();
    QTest::keyClick(&debts, Qt::Key_Space);
    settle();
    EXPECT_EQ(answers.seen().back(), "Ödeme — B000003");
}

TEST_F(PaymentsPageTest, WithoutWriteAccessEveryTableButtonIsDisabled)
{
    auto page = open(false);
    // Every button column of the three tabs, as tab and column. Only the middle tab has two, one
    // for collections and one for payments.
    for (const auto& [index, column] : { std::pair { 0, 4 }, { 1, 3 }, { 1, 4 }, { 2, 3 } }) {
        EXPECT_FALSE(buttons(tab(*page, index), column).is_enabled()) << index << column;
    }
    // Goes straight to the delegate, past the mouse, and must still open nothing.
    buttons(tab(*page, 2), 3).click(0);
    EXPECT_TRUE(answers.seen().isEmpty());
    // Reading is not restricted: refreshing and searching keep working without write access.
    EXPECT_TRUE(erp::testing::find_button(*page, "Yenile")->isEnabled());
    page->findChild<QLineEdit*>()->setText("C000001");
    EXPECT_EQ(visible_rows(tab(*page, 0)).size(), 1U);
}

TEST_F(PaymentsPageTest, TheSearchFiltersAllThreeTabs)
{
    auto page = open();
    auto* search = page->findChild<QLineEdit*>();
    EXPECT_EQ(search->placeholderText(), "Cari kodu veya firma adı ara...");
    // The rows expected on each tab, in tab order. Case and surrounding blanks do not matter, and
    // every text column is searched: the note on personal debts finds the two rows that carry it.
    // The empty text comes last and must bring back all rows, 2, 5 and 4.
    const struct {
        const char* text;
        std::size_t tabs[3];
    } cases[] = {
        { "s000014", { 0, 1, 0 } }, // the debts tab shows names, not codes
        { "  ANADOLU ", { 1, 1, 0 } },
        { "ekranından kapatılır", { 0, 0, 2 } },
        { "tahsilat gir", { 0, 0, 0 } }, // buttons are not text
        { "", { 2, 5, 4 } },
    };
    for (const auto& c : cases) {
        search->setText(QString::fromUtf8(c.text));
        for (int index = 0; index < 3; ++index) {
            EXPECT_EQ(visible_rows(tab(*page, index)).size(), c.tabs[index]) << c.text << index;
        }
    }
    // A refresh fills the tables anew, and without the filter being applied again all five parties
    // would be back.
    search->setText("ege");
    page->refresh();
    EXPECT_EQ(visible_rows(tab(*page, 1)).size(), 1U); // applied again after a refill
}

TEST_F(PaymentsPageTest, EveryShowTheApplicationMakesReadsAgain)
{
    // Opening the fixture's page does not show it, so the one read counted here is the
    // constructor's and the two that follow come from the page being shown.
    auto page = open();
    EXPECT_EQ(fake.reads, 1); // the constructor
    page->show();
    settle();
    EXPECT_EQ(fake.reads, 2);
    page->hide();
    page->show();
    settle();
    EXPECT_EQ(fake.reads, 3);
}

TEST_F(PaymentsPageTest, FailuresAreShownAndWhatIsShownStays)
{
    auto page = open();
    const QString before = summary(*page);
    // Both an error of the application's own family and a plain standard exception must reach the
    // user with their text, under the same heading.
    for (const auto& [fail, text] : std::vector<std::pair<std::function<void()>, const char*>> {
             { [] { throw erp::core::BusinessRuleError("Sunucuya ulaşılamadı."); },
                 "critical|Ödeme Merkezi|Bilgiler yüklenemedi.\n\nSunucuya ulaşılamadı." },
             { [] { throw std::runtime_error("bağlantı koptu"); },
                 "critical|Ödeme Merkezi|Bilgiler yüklenemedi.\n\nbağlantı koptu" } }) {
        fake.refuse_read = fail;
        page->refresh();
        // Exactly one message for each failed refresh, and the summary and rows loaded earlier
        // remain on the screen.
        EXPECT_EQ(shown(), QStringList { QString::fromUtf8(text) });
        EXPECT_EQ(summary(*page), before);
        EXPECT_EQ(visible_rows(tab(*page, 1)).size(), 5U);
    }
    // Reading works again from here on, so the failures below can come from the posting alone.
    fake.refuse_read = {};

    // A posting's failure, of the family or not, is the warning "Cari Hareketi" with its text.
    for (const auto& [fail, text] : std::vector<std::pair<std::function<void()>, const char*>> {
             { [] {
                  throw erp::core::BusinessRuleError("Seçilen kasa bakiyesi ödeme için yetersiz.");
              },
                 "warning|Cari Hareketi|Seçilen kasa bakiyesi ödeme için yetersiz." },
             { [] { throw std::runtime_error("bağlantı koptu"); },
                 "warning|Cari Hareketi|bağlantı koptu" } }) {
        fake.refuse = fail;
        // Two answers are queued for one click: the first saves and is refused, the second closes
        // the dialog that then returns. Without the second the returning dialog would have no
        // answer waiting.
        answers.answer_as<PartyTransactionDialog>(
            [](PartyTransactionDialog& dialog) { press(dialog, "Kaydet"); });
        answers.cancel(); // the dialog comes back as typed; the user gives up
        const int reads = fake.reads;
        press_row_button(tab(*page, 2), "Borcu Öde", 0);
        EXPECT_EQ(shown(), QStringList { QString::fromUtf8(text) });
        // After a refused posting nothing has changed, so the page has no cause to load again.
        EXPECT_EQ(fake.reads, reads); // nothing read again
    }
}

TEST_F(PaymentsPageTest, RenderedInTheCorporateDesign)
{
    // The theme is set before the page is opened, so the page is drawn in it from the start.
    ThemeManager themes(nullptr, QStringLiteral("corporate"));
    auto page = open();
    page->show();
    settle();
    QTableView& receivables = tab(*page, 0);
    const QRect cell = receivables.visualRect(receivables.model()->index(0, 4));
    // The cell is measured in the table's viewport but the pixel is read from the whole page, so
    // the point has to be translated. The small offset aims at the button's fill, near its corner
    // and away from the caption.
    const QPoint inside = receivables.viewport()->mapTo(page.get(), cell.topLeft() + QPoint(14, 8));
    // The page was opened with write access, so this is the colour of an enabled button.
    EXPECT_EQ(erp::testing::pixel_at(*page, inside), QColor(THEMES.at("corporate").accent));
}

} // namespace
