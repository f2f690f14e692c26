// The bank page with fake callables: what it calls, what it shows, the refusals it shows.
#include "core/exceptions.h"
#include "presentation/qt/bank/bank_account_dialog.h"
#include "presentation/qt/bank/bank_detail_dialog.h"
#include "presentation/qt/bank/bank_page.h"
#include "presentation/qt/bank/bank_transaction_dialog.h"
#include "presentation/qt/bank/bank_transfer_dialog.h"
#include "presentation/qt/credit_cards/credit_card_management_dialog.h"
#include "presentation/qt/read_only_mode.h"
#include "presentation/qt/theme_manager.h"
#include "presentation/qt/themes.h"
#include "support/form_field.h"
#include "support/local_zone.h"
#include "support/page_test.h"
#include "support/refusals.h"
#include "support/screen_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using namespace erp::presentation;
using erp::application::bank::BankAccountDetails;
using erp::application::bank::BankAccountSummary;
using erp::application::bank::BankTransactionRow;
using erp::testing::dec;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::ScriptedDialogService;
using erp::testing::settle;
using erp::testing::visible_rows;
namespace core = erp::core;

// Drives a real bank page and its dialogs against in-memory callables, checking both what the page
// shows and what it hands back. A test fills the fake with accounts, opens the page, selects a row
// and presses buttons by caption. Dialogs are filled in by answers queued before the press,
// because the checks right after the press already expect the dialog to be finished. Requests land
// in the fake's lists and message boxes in a recorder, and the tests compare both. This builder
// supplies the account rows the tests start from.
BankAccountSummary account(const char* bank, const char* iban, const char* currency,
    const char* balance, bool active = true, std::optional<QString> branch = {})
{
    // The totals are fixed and the balance is whatever the caller passes, so the figures need not
    // add up: 10 + 0 - 0 - 1.5 is 8.5, while a test may ask for 1000.25. The page is therefore
    // expected to print the balance it was given, not one it worked out. A fresh id per call keeps
    // two otherwise equal accounts apart.
    return { .id = QUuid::createUuid(),
        .bank_name = QString::fromUtf8(bank),
        .bank_branch = branch,
        .account_number = QStringLiteral("123"),
        .iban = QString::fromLatin1(iban),
        .currency = QString::fromLatin1(currency),
        .opening_balance = dec("10"),
        .total_inflow = dec("0"),
        .total_outflow = dec("0"),
        .total_fees = dec("1.5"),
        .balance = dec(balance),
        .is_active = active };
}

// Stored without spaces. The table shows it in groups of four, and dialog labels show just its
// last four digits, as ****1326, so changing it changes several expected texts below.
const char* const kIban = "TR330006100519786457841326";

// The shared base provides the account callables and their recorders; what is added here is the
// credit card read that this page also needs.
struct FakeBank : erp::testing::FakeAccountCallables<BankAccountSummary, BankAccountDetails,
                      BankAccountFormData, BankTransactionFormData, BankTransferFormData> {
    // Counted apart from the account reads, so a test can tell opening the cards dialog from
    // refreshing the bank list.
    int card_reads = 0;

    // The added lambda captures this fake by pointer, so the fake has to outlive the page built
    // from it. Later changes to the fake are seen by the page on its next call.
    BankPage::Callables callables()
    {
        auto callables = account_callables<BankPage::Callables>();
        callables.list_credit_cards = [this] {
            ++card_reads;
            return std::vector<erp::application::credit_cards::CreditCardSummary> {};
        };
        return callables;
    }
};

class BankPageTest : public erp::testing::PageTest<BankPage, FakeBank> {
protected:
    BankPageTest()
        : PageTest({ 1400, 800 })
    {
    }

    // Values of the summary cards in screen order: number of accounts, total TRY balance, number
    // of active accounts.
    static QStringList metrics(QWidget& page) { return erp::testing::metric_values(page); }
};

// A payment posted on another page moves an account's balance: the tab reads again each time
// it comes into view, once for the first view together with its construction.
TEST_F(BankPageTest, ComingIntoViewReadsTheAccountsAgain)
{
    fake.accounts = { account("Ova", kIban, "TRY", "1000.25", true, QStringLiteral("Merkez")) };
    QTabWidget tabs;
    // The tab widget takes ownership through addTab, so the raw pointer stays valid until tabs
    // goes out of scope.
    auto* page = new BankPage(fake.callables());
    tabs.addTab(page, QStringLiteral("Banka"));
    tabs.addTab(new QWidget, QStringLiteral("Kasa"));
    tabs.resize(1400, 800);
    tabs.show();
    // Pending events must run before counting. Construction and first showing both happen above,
    // and together they may cost one read, not two.
    settle();
    EXPECT_EQ(fake.list_calls, 1);
    tabs.setCurrentIndex(1);
    // The balance changes while the tab is hidden, so the new figure can reach the table solely
    // through the read made on return.
    fake.accounts.front().balance = dec("1750");
    settle();
    EXPECT_EQ(fake.list_calls, 1) << "a hidden tab does not read";
    tabs.setCurrentIndex(0);
    settle();
    EXPECT_EQ(fake.list_calls, 2);
    // The row is a list of cell texts and contains() compares whole cells, so the amount must
    // match exactly, grouping and decimals included.
    EXPECT_TRUE(visible_rows(table(*page)).front().contains("₺1.750,00"));
}

TEST_F(BankPageTest, LayoutCardsAndAnEmptyList)
{
    auto page = open();
    EXPECT_EQ(page->findChild<QLabel*>("pageTitle")->text(), "Banka Yönetimi");
    EXPECT_EQ(page->findChild<QLabel*>("pageSubtitle")->text(),
        "Banka hesaplarını, para giriş-çıkışlarını, masrafları ve hesaplar arası transferleri "
        "yönetin.");
    QStringList captions;
    for (QLabel* label : page->findChildren<QLabel*>("metricTitle")) {
        captions.append(label->text());
    }
    EXPECT_EQ(captions, (QStringList { "Banka Hesabı", "Toplam TRY Bakiye", "Aktif Hesap" }));
    EXPECT_EQ(page->findChildren<QFrame*>("metricCard").size(), 3);
    EXPECT_EQ(metrics(*page), (QStringList { "0", "₺0,00", "0" }));
    EXPECT_EQ(footer(*page), "0 gösteriliyor · Toplam 0 banka hesabı");
    EXPECT_EQ(erp::testing::header_texts(table(*page)),
        (QStringList { "Banka", "Şube", "Hesap No", "IBAN", "Para Birimi", "Devir", "Toplam Giriş",
            "Toplam Çıkış", "Masraf", "Bakiye", "Durum" }));
    // Caption and object name are joined to check order and role in one comparison: one button is
    // primary, the others secondary.
    QStringList order;
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        order.append(button->text() + "/" + button->objectName());
    }
    EXPECT_EQ(order,
        (QStringList { "Detay / Ekstre/secondary", "Para Girişi/secondary", "Para Çıkışı/secondary",
            "Havale / Virman/secondary", "Kredi Kartları/secondary", "Pasife Al/secondary",
            "Kaldır/secondary", "+ Yeni Banka Hesabı/primary", "Yenile/secondary" }));
    // These six act on a selected account, and an empty list offers none. The cards button works
    // without a selection, so it stays enabled.
    for (const char* text : { "Detay / Ekstre", "Para Girişi", "Para Çıkışı", "Havale / Virman",
             "Pasife Al", "Kaldır" }) {
        EXPECT_FALSE(enabled(*page, text)) << text;
    }
    EXPECT_TRUE(enabled(*page, "Kredi Kartları"));
    DialogAnswers answers;
    // The answer runs while the cards dialog is open and has to close it, here by rejecting, so
    // that press() can return. The parent check ties the dialog to the page that opened it.
    answers.answer_as<CreditCardManagementDialog>([&page](CreditCardManagementDialog& cards) {
        EXPECT_EQ(cards.parentWidget(), page.get());
        cards.reject();
    });
    press(*page, "Kredi Kartları");
    EXPECT_EQ(answers.seen(), QStringList { "Kredi Kartları" });
    EXPECT_EQ(fake.card_reads, 1);
    EXPECT_EQ(fake.list_calls, 1); // cards change no bank balance: no refresh
}

TEST_F(BankPageTest, RowsCardsSearchAndFooter)
{
    // Four accounts chosen to differ: one TRY account with a branch, a passive one with a negative
    // balance, and two in other currencies. The passive and foreign ones show which accounts enter
    // which card.
    fake.accounts = { account("Ova", kIban, "TRY", "1000.25", true, QStringLiteral("Merkez")),
        account("Kuzey", "TR000000000000000000000001", "TRY", "-0.25", false),
        account("Yakın Bank", "TR000000000000000000000002", "USD", "50"),
        account("HSBC", "GB29NWBK60161331926819", "GBP", "3") };
    auto page = open();
    const auto rows = visible_rows(table(*page));
    EXPECT_EQ(rows[0],
        (QStringList { "Ova", "Merkez", "123", "TR33 0006 1005 1978 6457 8413 26", "TRY", "₺10,00",
            "₺0,00", "₺0,00", "₺1,50", "₺1.000,25", "Aktif" }));
    // An account without a branch gives an empty cell rather than a placeholder.
    EXPECT_EQ(rows[1][1], "");
    EXPECT_EQ(rows[1][10], "Pasif");
    EXPECT_EQ(rows[2][9], "$50,00");
    EXPECT_EQ(rows[3][9], "£3,00");
    // The TRY total takes in the passive account and leaves out USD and GBP: 1000.25 + (-0.25) =
    // 1000.00. The last card counts active accounts, 3 of the 4.
    EXPECT_EQ(metrics(*page), (QStringList { "4", "₺1.000,00", "3" }));
    EXPECT_EQ(footer(*page), "4 gösteriliyor · Toplam 4 banka hesabı");

    auto* search = page->findChild<QLineEdit*>();
    // Lower case finds the upper-case IBAN, and the space matches because the search looks at the
    // text as displayed.
    search->setText("tr33 0006");
    EXPECT_EQ(visible_rows(table(*page)).size(), 1U);
    search->setText("TR330006"); // the grouped form is what is searched
    EXPECT_EQ(visible_rows(table(*page)).size(), 0U);
    search->setText("YAKIN");
    EXPECT_EQ(footer(*page), "1 gösteriliyor · Toplam 4 banka hesabı");
    // The cards keep describing all accounts while a search narrows the rows; the footer is what
    // reports the narrowed count.
    EXPECT_EQ(metrics(*page), (QStringList { "4", "₺1.000,00", "3" }));
}

TEST_F(BankPageTest, NewAccountKeepsTheIbanAsTyped)
{
    fake.accounts = { account("Ova", kIban, "TRY", "0") };
    auto page = open();
    DialogAnswers answers;
    answers.answer_as<BankAccountDialog>([](BankAccountDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Yeni Banka Hesabı");
        // Spaces are typed around several values to show which ones the dialog trims. The bank
        // name keeps them, the account number loses them, and a branch of nothing but spaces
        // becomes no branch at all.
        form_field<QLineEdit>(dialog, "Banka Adı *")->setText(" Ova ");
        form_field<QLineEdit>(dialog, "Şube")->setText("  ");
        form_field<QLineEdit>(dialog, "Hesap No")->setText(" 42 ");
        auto* iban = form_field<QLineEdit>(dialog, "IBAN *");
        // The grouped IBAN typed below is 32 characters long, 26 plus 6 spaces, so the limit must
        // leave room for the spaces as well.
        EXPECT_EQ(iban->maxLength(), 42);
        iban->setText("tr33 0006 1005 1978 6457 8413 26");
        auto* currency = dialog.findChild<QComboBox*>();
        EXPECT_EQ(currency->itemText(3), "İngiliz Sterlini (GBP)");
        currency->setCurrentIndex(3);
        // In binary floating point this sum is slightly more than 0.3. The form data must still
        // carry exactly 0.30, so the value has to be rounded to two places before it becomes a
        // decimal.
        dialog.findChild<QDoubleSpinBox*>()->setValue(0.1 + 0.2);
        press(dialog, "Kaydet");
    });
    press(*page, "+ Yeni Banka Hesabı");
    ASSERT_EQ(fake.created.size(), 1U);
    EXPECT_EQ(fake.created[0],
        (BankAccountFormData { " Ova ", std::nullopt, QStringLiteral("42"),
            "tr33 0006 1005 1978 6457 8413 26", "GBP", dec("0.30"), true }));
    EXPECT_EQ(boxes.calls().back().text, "Banka hesabı başarıyla oluşturuldu.");

    // From here on the fake throws on a write. The second dialog is saved without filling anything
    // in, so the warning text can come from nowhere but this exception.
    fake.refuse = [] { throw core::BusinessRuleError("Bu IBAN daha önce kullanılmış."); };
    boxes.clear();
    answers.answer_as<BankAccountDialog>(
        [](BankAccountDialog& dialog) { press(dialog, "Kaydet"); });
    answers.cancel(); // the refused dialog comes back with what was typed; the user gives up
    press(*page, "+ Yeni Banka Hesabı");
    // Both queued answers must be used up: one for the first attempt and one for the dialog that
    // returns after the refusal. A leftover would mean it never came back.
    EXPECT_EQ(answers.pending(), 0U);
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].kind, "warning");
    EXPECT_EQ(boxes.calls()[0].title, "Banka");
    EXPECT_EQ(boxes.calls()[0].text, "Bu IBAN daha önce kullanılmış.");
    // One read on opening and one after the successful creation; the refused attempt adds none.
    EXPECT_EQ(fake.list_calls, 2);
}

TEST_F(BankPageTest, AnInflowNeverCarriesAFee)
{
    fake.accounts = { account("Ova", kIban, "TRY", "1234.5", true, QStringLiteral("Merkez")) };
    auto page = open();
    DialogAnswers answers;
    // The same answer serves both directions, so the two results can differ through nothing but
    // the button pressed.
    for (const char* button : { "Para Girişi", "Para Çıkışı" }) {
        answers.answer_as<BankTransactionDialog>([](BankTransactionDialog& dialog) {
            QStringList labels;
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                labels.append(label->text());
            }
            // The label uses a comma for thousands and the currency code, 1,234.50 TRY, whereas
            // the table writes such amounts as ₺1.234,50.
            EXPECT_TRUE(labels.contains(
                "Hesap: Ova · Merkez · ****1326 · Kullanılabilir bakiye: 1,234.50 TRY"));
            form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(100);
            auto* fee = form_field<QDoubleSpinBox>(dialog, "Banka Masrafı");
            // setValue works on a disabled field too, so the inflow dialog really holds 2.5 here.
            // The zero fee checked below shows that the form data does not simply copy the field.
            fee->setValue(2.5);
            EXPECT_EQ(fee->isEnabled(), dialog.windowTitle() == "Banka Para Çıkışı");
            // findChild prefers the nearest match, so the dialog's own text field is found before
            // the editors inside the spin boxes. The reference is stored without its outer spaces.
            dialog.findChild<QLineEdit*>()->setText(" DK-1 ");
            press(dialog, "Kaydet");
        });
        erp::testing::select_row(table(*page), 0);
        press(*page, button);
    }
    ASSERT_EQ(fake.transactions.size(), 2U);
    EXPECT_EQ(fake.transactions[0].second.transaction_type, "inflow");
    EXPECT_EQ(fake.transactions[0].second.fee_amount, dec("0.00"));
    EXPECT_EQ(fake.transactions[1].second.transaction_type, "outflow");
    EXPECT_EQ(fake.transactions[1].second.fee_amount, dec("2.50"));
    EXPECT_EQ(fake.transactions[1].second.reference_no, QStringLiteral("DK-1"));
    EXPECT_EQ(answers.seen(), (QStringList { "Banka Para Girişi", "Banka Para Çıkışı" }));
    EXPECT_EQ(boxes.calls().back().text, "Banka hareketi başarıyla kaydedildi.");
}

TEST_F(BankPageTest, TransferTargetsLimitsAndTitles)
{
    fake.accounts = { account("Ova", kIban, "TRY", "500"),
        account("Kuzey", "TR000000000000000000000001", "TRY", "7", false),
        account("Yıldız Bank", "TR000000000000000000000002", "TRY", "1"),
        account("Liman Bank", "TR000000000000000000000003", "USD", "50") };
    auto page = open();
    DialogAnswers answers;
    answers.answer_as<BankTransferDialog>([](BankTransferDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Banka Hesapları Arası Transfer");
        auto* target = dialog.findChild<QComboBox*>();
        // Of four accounts one qualifies as target: the source itself, the passive account and the
        // USD account are left out. A failed ASSERT inside this lambda leaves the lambda, not the
        // test.
        ASSERT_EQ(target->count(), 1);
        EXPECT_EQ(target->itemText(0), "Yıldız Bank · ****0002 · 1.00 TRY");
        const auto boxes = dialog.findChildren<QDoubleSpinBox*>();
        // Amount and fee are each capped at the source balance on their own. 500 plus a fee of 3
        // therefore passes the dialog although it comes to 503; whether the sum is covered is
        // decided by the callable, whose refusal is tested further down.
        EXPECT_EQ(boxes[0]->maximum(), 500.0);
        EXPECT_EQ(boxes[1]->maximum(), 500.0);
        boxes[0]->setValue(500);
        boxes[1]->setValue(3);
        press(dialog, "Transferi Kaydet");
    });
    erp::testing::select_row(table(*page), 0);
    press(*page, "Havale / Virman");
    ASSERT_EQ(fake.transfers.size(), 1U);
    // Index 2 is the one account offered, which ties the combo box entry to the id that is sent.
    EXPECT_EQ(fake.transfers[0].second.target_bank_account_id, fake.accounts[2].id);
    EXPECT_EQ(fake.transfers[0].second.fee_amount, dec("3.00"));
    EXPECT_EQ(boxes.calls().back().title, "Banka Transferi");
    EXPECT_EQ(boxes.calls().back().text, "Transfer başarıyla kaydedildi.");

    boxes.clear();
    // This is the sole USD account, so there is no possible target. No answer is queued because a
    // message appears in place of the dialog.
    erp::testing::select_row(table(*page), 3);
    press(*page, "Havale / Virman");
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].title, "Banka Transferi");
    EXPECT_EQ(boxes.calls()[0].text, "Aynı para biriminde başka aktif banka hesabı bulunamadı.");

    boxes.clear();
    fake.refuse = [] {
        throw core::BusinessRuleError(
            "Kaynak banka hesabı bakiyesi transfer ve masraf için yetersiz.");
    };
    answers.answer_as<BankTransferDialog>(
        [](BankTransferDialog& dialog) { press(dialog, "Transferi Kaydet"); });
    answers.cancel(); // the refused dialog comes back; the user gives up
    erp::testing::select_row(table(*page), 0);
    press(*page, "Havale / Virman");
    // Exactly one box: the refusal, with no success message after it and no second message when
    // the returned dialog is cancelled.
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].kind, "warning");
    EXPECT_EQ(boxes.calls()[0].title, "Banka Transferi");
}

TEST_F(BankPageTest, RemovalAsksWithTheBankName)
{
    fake.accounts = { account("Ova", kIban, "TRY", "5") };
    auto page = open();
    fake.refuse = [] {
        throw core::BusinessRuleError("Bakiyesi sıfır olmayan banka hesabı kaldırılamaz.");
    };
    // Says yes to the question. The reply must be in place before the press, since the question is
    // asked during it.
    boxes.answers = { true };
    erp::testing::select_row(table(*page), 0);
    press(*page, "Kaldır");
    // Question first, then the refusal. The two carry different titles, so their order is checked
    // as well.
    ASSERT_EQ(boxes.calls().size(), 2U);
    EXPECT_EQ(boxes.calls()[0].title, "Hesabı Kaldır");
    EXPECT_EQ(boxes.calls()[0].text,
        "'Ova' hesabı kaldırılsın mı?\n\nBakiyesi sıfır olmalıdır; geçmiş hareketler korunur.");
    EXPECT_EQ(boxes.calls()[1].title, "Banka");
    EXPECT_EQ(boxes.calls()[1].text, "Bakiyesi sıfır olmayan banka hesabı kaldırılamaz.");
    // A refused removal leaves the row on screen.
    EXPECT_EQ(erp::testing::row_count(table(*page)), 1);
}

TEST_F(BankPageTest, StatementWithFees)
{
    // Set before any date is built or shown, because the statement prints local time.
    const erp::testing::LocalZone istanbul("Europe/Istanbul"); // UTC+3 all year
    fake.accounts = { account("Ova", kIban, "EUR", "80", true, QStringLiteral("Merkez")) };
    // The statement is served from the fake's details, apart from the account list, so the account
    // has to be put in both.
    fake.details.account = fake.accounts[0];
    fake.details.transactions = { BankTransactionRow { .id = QUuid::createUuid(),
        .transaction_date = QDateTime(QDate(2026, 2, 3), QTime(23, 59), Qt::UTC),
        .transaction_type = QStringLiteral("transfer_out"),
        .reference_no = QStringLiteral("EFT-9"),
        .inflow = dec("0"),
        .outflow = dec("20"),
        .fee_amount = dec("1.5"),
        .running_balance = dec("80"),
        .currency = QStringLiteral("EUR"),
        .counter_bank_account_name = QStringLiteral("Yıldız Bank · ****0002") } };
    auto page = open();
    DialogAnswers answers;
    answers.answer_as<BankDetailDialog>([](BankDetailDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Banka Ekstresi - Ova");
        QStringList labels;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            labels.append(label->text());
        }
        EXPECT_TRUE(labels.contains("Ova · Merkez · ****1326"));
        EXPECT_TRUE(labels.contains("IBAN: TR33 0006 1005 1978 6457 8413 26"));
        EXPECT_TRUE(labels.contains("Banka Masrafı"));
        // 23:59 UTC on 3 February is 02:59 on the 4th in Istanbul, so a missing conversion would
        // show up in the day too. The inflow of 0 is printed as an empty cell, unlike the account
        // table, where a zero total reads ₺0,00.
        EXPECT_EQ(visible_rows(*dialog.table()).front(),
            (QStringList { "04.02.2026 02:59", "Transfer Çıkış", "EFT-9", "",
                "Yıldız Bank · ****0002", "", "€20,00", "€1,50", "€80,00" }));
        press(dialog, "Kapat");
    });
    erp::testing::select_row(table(*page), 0);
    press(*page, "Detay / Ekstre");
    // The checks above run inside the answer. If the dialog never opened they would be skipped
    // silently, and this line would catch it.
    EXPECT_EQ(answers.pending(), 0U);
}

TEST_F(BankPageTest, ReadOnlyModeLocksTheCardsButtonToo)
{
    fake.accounts = { account("Ova", kIban, "TRY", "5") };
    auto page = open();
    // The lock goes on before the selection. Selecting a row normally enables the row buttons, so
    // this order shows that the lock outlasts that update.
    apply_read_only_mode(page.get());
    erp::testing::select_row(table(*page), 0);
    settle();
    EXPECT_TRUE(enabled(*page, "Detay / Ekstre"));
    EXPECT_TRUE(enabled(*page, "Yenile"));
    // Everything that writes is locked, and so is the cards button, although it merely opens
    // another dialog.
    for (const char* text : { "Para Girişi", "Para Çıkışı", "Havale / Virman", "Kredi Kartları",
             "Pasife Al", "Kaldır", "+ Yeni Banka Hesabı" }) {
        EXPECT_FALSE(enabled(*page, text)) << text;
    }
}

TEST_F(BankPageTest, RenderedInTheModernDesign)
{
    ThemeManager themes(nullptr, QStringLiteral("modern"));
    fake.accounts = { account("Ova", kIban, "TRY", "5") };
    auto page = open();
    page->show();
    settle();
    QPushButton* create = erp::testing::find_button(*page, "+ Yeni Banka Hesabı");
    // Half way down the button but 4 pixels from its left edge, to hit the background rather than
    // the caption. The point is mapped to page coordinates because the pixel is read from the
    // page.
    const QPoint centre = create->mapTo(page.get(), QPoint(4, create->height() / 2));
    EXPECT_EQ(erp::testing::pixel_at(*page, centre), QColor(THEMES.at("modern").accent));
    erp::testing::save_screenshot(*page, "bank-page-modern");
}

} // namespace
