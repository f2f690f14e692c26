// The cash page with fake callables: what it calls, what it shows, the refusals it shows.
#include "core/exceptions.h"
#include "presentation/qt/cash/cash_account_dialog.h"
#include "presentation/qt/cash/cash_detail_dialog.h"
#include "presentation/qt/cash/cash_page.h"
#include "presentation/qt/cash/cash_transaction_dialog.h"
#include "presentation/qt/cash/cash_transfer_dialog.h"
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
#include <QDateTimeEdit>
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
using erp::application::cash::CashAccountDetails;
using erp::application::cash::CashAccountSummary;
using erp::application::cash::CashTransactionRow;
using erp::testing::dec;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::ScriptedDialogService;
using erp::testing::settle;
using erp::testing::visible_rows;
namespace core = erp::core;

// Each call makes a fresh random id, so a test finds a box again through the element it stored,
// not by its code. The opening balance is fixed at 100 and both flows at 0, whatever balance is
// passed. A box of 1250 therefore does not add up, and the page must show the balance it was given
// rather than work one out.
CashAccountSummary box(const char* code, const char* name, const char* currency,
    const char* balance, bool active = true)
{
    return { .id = QUuid::createUuid(),
        .code = QString::fromUtf8(code),
        .name = QString::fromUtf8(name),
        .currency = QString::fromLatin1(currency),
        .opening_balance = dec("100"),
        .total_inflow = dec("0"),
        .total_outflow = dec("0"),
        .balance = dec(balance),
        .is_active = active };
}

// Binds the shared fake to the cash types. A test fills accounts, details or refuse beforehand and
// afterwards reads what the page asked for from list_calls, created, deleted, activations,
// transactions, transfers and detail_calls.
struct FakeCash : erp::testing::FakeAccountCallables<CashAccountSummary, CashAccountDetails,
                      CashAccountFormData, CashTransactionFormData, CashTransferFormData> {
    CashPage::Callables callables() { return account_callables<CashPage::Callables>(); }
};

// The base gives each test the fake, the recorded message boxes and open(). Opening the page
// already reads the list, so fake.accounts has to be filled before open(). A later change reaches
// the table only through another read, such as refresh().
class CashPageTest : public erp::testing::PageTest<CashPage, FakeCash> {
protected:
    CashPageTest()
        : PageTest({ 1200, 700 })
    {
    }
};

TEST_F(CashPageTest, LayoutTextsAndAnEmptyList)
{
    auto page = open();
    EXPECT_EQ(page->findChild<QLabel*>("pageTitle")->text(), "Kasa Yönetimi");
    EXPECT_EQ(page->findChild<QLabel*>("pageSubtitle")->text(),
        "TL, USD, EUR ve altın kasalarını; giriş, çıkış, devir ve virman hareketleriyle "
        "yönetin.");
    EXPECT_EQ(erp::testing::header_texts(table(*page)),
        (QStringList { "Kod", "Kasa Adı", "Para Birimi", "Devir", "Toplam Giriş", "Toplam Çıkış",
            "Bakiye", "Durum" }));
    EXPECT_EQ(table(*page).objectName(), "dataTable");
    EXPECT_EQ(page->findChild<QLineEdit*>()->placeholderText(), "Kasa kodu veya adı ara...");
    QStringList order;
    // findChildren follows the object tree, not screen coordinates, so the expected list pins the
    // order in which the buttons sit under their parents.
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        // The object name after the last slash tells the single primary button from the secondary
        // ones, so the list pins the text, role and order of each button at once.
        order.append(button->text() + "/" + button->objectName());
        EXPECT_GE(button->minimumHeight(), 38);
    }
    EXPECT_EQ(order,
        (QStringList { "Detay / Ekstre/secondary", "Giriş/secondary", "Çıkış/secondary",
            "Virman/secondary", "Pasife Al/secondary", "Kaldır/secondary", "+ Yeni Kasa/primary",
            "Yenile/secondary" }));
    // These six act on a selected box. With an empty list nothing can be selected, so they must
    // start disabled, while creating a box needs no selection.
    for (const char* text :
        { "Detay / Ekstre", "Giriş", "Çıkış", "Virman", "Pasife Al", "Kaldır" }) {
        EXPECT_FALSE(enabled(*page, text)) << text;
    }
    EXPECT_TRUE(enabled(*page, "+ Yeni Kasa"));
    EXPECT_EQ(erp::testing::row_count(table(*page)), 0);
    EXPECT_EQ(footer(*page), "0 kasa");
    // Exactly one read for opening. A page that read both when built and when first shown would
    // give 2 here.
    EXPECT_EQ(fake.list_calls, 1);
}

// A collection posted on another page moves a box's balance: the tab reads again each time it
// comes into view, once for the first view together with its construction.
TEST_F(CashPageTest, ComingIntoViewReadsTheBoxesAgain)
{
    fake.accounts = { box("KASA-TL", "Merkez TL", "TRY", "1250") };
    QTabWidget tabs;
    // Built by hand instead of through open(), because the page has to live inside a tab. addTab
    // hands it to the tab widget, which deletes it, so the raw pointer must not be deleted here.
    auto* page = new CashPage(fake.callables());
    tabs.addTab(page, QStringLiteral("Kasa"));
    tabs.addTab(new QWidget, QStringLiteral("Banka"));
    tabs.resize(1200, 700);
    tabs.show();
    settle();
    EXPECT_EQ(fake.list_calls, 1);
    // Columns count from 0, so 6 is "Bakiye" in the header order checked in the layout test.
    EXPECT_EQ(visible_rows(table(*page)).front()[6], "₺1.250,00");

    // The page is hidden before the balance changes. The count staying at 1 then shows that
    // leaving the tab causes no read, and the new 1750 can only arrive with the return below.
    tabs.setCurrentIndex(1);
    fake.accounts.front().balance = dec("1750");
    settle();
    EXPECT_EQ(fake.list_calls, 1) << "a hidden tab does not read";
    tabs.setCurrentIndex(0);
    settle();
    EXPECT_EQ(fake.list_calls, 2);
    EXPECT_EQ(visible_rows(table(*page)).front()[6], "₺1.750,00");
}

TEST_F(CashPageTest, RowsFooterTotalsAndSearch)
{
    // Four boxes in four currencies, one with a negative balance and the last one inactive, so
    // formatting, totals and the status column are covered by one list.
    fake.accounts
        = { box("KASA-TL", "Merkez TL", "TRY", "1250"), box("ALTIN", "Altın Kasası", "XAU", "10.5"),
              box("K-USD", "Dolar Kasası", "USD", "-5"), box("K-EUR", "Avro", "EUR", "7", false) };
    auto page = open();
    EXPECT_EQ(visible_rows(table(*page)).front(),
        (QStringList {
            "KASA-TL", "Merkez TL", "TRY", "₺100,00", "₺0,00", "₺0,00", "₺1.250,00", "Aktif" }));
    // Gold is shown as a weight: the unit follows the number, and 10.5 is filled up to two
    // decimals.
    EXPECT_EQ(visible_rows(table(*page))[1][6], "10,50 gr");
    // The minus sign stands between the currency symbol and the digits.
    EXPECT_EQ(visible_rows(table(*page))[2][6], "$-5,00");
    EXPECT_EQ(visible_rows(table(*page))[3][7], "Pasif");
    EXPECT_EQ(erp::testing::cell_data(table(*page), 0, 6, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(erp::testing::visible_ids(table(*page)).front(), fake.accounts.front().id);
    // There is one total per currency, ordered by currency code and not by row: the rows run TRY,
    // XAU, USD, EUR, the footer EUR, TRY, USD, XAU. The inactive euro box is counted and summed
    // like the others.
    EXPECT_EQ(footer(*page), "4 kasa · EUR: €7,00 · TRY: ₺1.250,00 · USD: $-5,00 · XAU: 10,50 gr");

    auto* search = page->findChild<QLineEdit*>();
    // The outer blanks and the mixed case must not matter: "uSd" still finds the code K-USD.
    search->setText("  uSd ");
    ASSERT_EQ(visible_rows(table(*page)).size(), 1U);
    EXPECT_EQ(visible_rows(table(*page))[0][0], "K-USD");
    // Count and totals follow the filtered rows, so the other three currencies disappear from the
    // footer.
    EXPECT_EQ(footer(*page), "1 kasa · USD: $-5,00");
    search->setText("ALTIN KASASI"); // full case folding of "ı" and "I" alike
    EXPECT_EQ(footer(*page), "1 kasa · XAU: 10,50 gr");
    search->setText("yok");
    // Without a matching row the footer is the bare count, with no separator and no zero totals.
    EXPECT_EQ(footer(*page), "0 kasa");
}

TEST_F(CashPageTest, SelectionDecidesTheButtons)
{
    fake.accounts
        = { box("A", "Aktif Kasa", "TRY", "0"), box("P", "Pasif Kasa", "TRY", "0", false) };
    auto page = open();
    // The inactive box is selected first. Its toggle button must then read "Aktifleştir", and
    // since buttons are looked up by their text, finding it also proves the label. Money cannot
    // move through an inactive box, but it can still be viewed and removed.
    erp::testing::select_row(table(*page), 1);
    EXPECT_TRUE(enabled(*page, "Detay / Ekstre"));
    EXPECT_TRUE(enabled(*page, "Aktifleştir"));
    EXPECT_TRUE(enabled(*page, "Kaldır"));
    EXPECT_FALSE(enabled(*page, "Giriş"));
    EXPECT_FALSE(enabled(*page, "Çıkış"));
    EXPECT_FALSE(enabled(*page, "Virman"));
    erp::testing::select_row(table(*page), 0);
    EXPECT_TRUE(enabled(*page, "Giriş"));
    EXPECT_TRUE(enabled(*page, "Pasife Al"));

    press(*page, "Pasife Al");
    ASSERT_EQ(fake.activations.size(), 1U);
    // The flag handed over is the state wanted, not the present one: an active box is sent false.
    EXPECT_EQ(fake.activations[0], std::pair(fake.accounts[0].id, false));
    EXPECT_EQ(fake.list_calls, 2);
    // The list read again keeps its row selected.
    EXPECT_TRUE(enabled(*page, "Detay / Ekstre"));
    // Switching a box on or off neither asks for confirmation nor reports success, unlike removing
    // or creating one.
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(CashPageTest, NewCashBoxHandsTheTypedValuesOverAndReportsSuccess)
{
    fake.accounts = { box("A", "Kasa", "TRY", "0") };
    auto page = open();
    DialogAnswers answers;
    // The answer is queued before the press that opens the dialog. When press returns, the dialog
    // has been filled in and closed and the fake holds the result.
    answers.answer_as<CashAccountDialog>([](CashAccountDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Yeni Kasa");
        EXPECT_GE(dialog.minimumWidth(), 520);
        // The blanks and small letters are deliberate. The dialog hands the code over exactly as
        // typed, as the expected " kasa-usd " below shows.
        form_field<QLineEdit>(dialog, "Kasa Kodu *")->setText(" kasa-usd ");
        form_field<QLineEdit>(dialog, "Kasa Adı *")->setText("Döviz Kasası");
        auto* currency = dialog.findChild<QComboBox*>();
        QStringList labels;
        for (int i = 0; i < currency->count(); ++i) {
            labels.append(currency->itemText(i));
        }
        EXPECT_EQ(labels,
            (QStringList {
                "Türk Lirası (TL)", "Amerikan Doları (USD)", "Euro (EUR)", "Altın (Gram)" }));
        // Index 1 is "Amerikan Doları (USD)". The form data must carry the code USD, not this
        // label.
        currency->setCurrentIndex(1);
        dialog.findChild<QDoubleSpinBox*>()->setValue(1234.5);
        dialog.findChild<QCheckBox*>()->setChecked(false);
        press(dialog, "Kaydet");
    });
    press(*page, "+ Yeni Kasa");
    ASSERT_EQ(fake.created.size(), 1U);
    // The spin box's 1234.5 has to arrive as the decimal 1234.50, and the cleared check box as
    // false.
    EXPECT_EQ(fake.created[0],
        (CashAccountFormData { " kasa-usd ", "Döviz Kasası", "USD", dec("1234.50"), false }));
    EXPECT_EQ(fake.list_calls, 2);
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].kind, "information");
    EXPECT_EQ(boxes.calls()[0].title, "Kasa");
    EXPECT_EQ(boxes.calls()[0].text, "Kasa kartı başarıyla oluşturuldu.");

    // Cancelling changes nothing.
    answers.cancel();
    press(*page, "+ Yeni Kasa");
    // Both counts are those left by the first dialog: one box created, and two reads, one from
    // opening and one after saving.
    EXPECT_EQ(fake.created.size(), 1U);
    EXPECT_EQ(fake.list_calls, 2);
}

TEST_F(CashPageTest, RefusalsShowTheirTextAndLeaveTheListAsItWas)
{
    fake.accounts = { box("A", "Merkez", "TRY", "5") };
    auto page = open();
    DialogAnswers answers;
    // Two refusals from the application's own exception family, whose text is meant for the user,
    // and one plain standard exception, which the page does not put into a box here.
    const struct {
        std::function<void()> refusal;
        const char* shown; // the warning's text, or nothing for a failure outside the family
    } cases[] = {
        { [] { throw core::BusinessRuleError("Bakiyesi sıfır olmayan kasa kaldırılamaz."); },
            "Bakiyesi sıfır olmayan kasa kaldırılamaz." },
        { [] { throw core::AuthorizationError("Görüntüleyici rolünde bu işlem kullanılamaz."); },
            "Görüntüleyici rolünde bu işlem kullanılamaz." },
        { [] { throw std::runtime_error("bağlantı koptu"); }, nullptr },
    };
    for (const auto& c : cases) {
        // Cleared in each round so that index 0 is this round's question and not a box from the
        // round before.
        boxes.clear();
        fake.refuse = c.refusal;
        erp::testing::select_row(table(*page), 0);
        boxes.answers = { true };
        press(*page, "Kaldır");
        ASSERT_GE(boxes.calls().size(), 1U);
        EXPECT_EQ(boxes.calls()[0].kind, "question");
        EXPECT_EQ(boxes.calls()[0].title, "Kasayı Kaldır");
        EXPECT_EQ(boxes.calls()[0].text,
            "'Merkez' kasası kaldırılsın mı?\n\nBakiyesi sıfır olmalıdır; geçmiş hareketler "
            "denetim için korunur.");
        // A refusal adds one warning after the question. For the failure outside the family the
        // question stays the only box.
        if (c.shown) {
            ASSERT_EQ(boxes.calls().size(), 2U);
            EXPECT_EQ(boxes.calls()[1].kind, "warning");
            EXPECT_EQ(boxes.calls()[1].title, "Kasa");
            EXPECT_EQ(boxes.calls()[1].text, QString::fromUtf8(c.shown));
        } else {
            EXPECT_EQ(boxes.calls().size(), 1U);
        }
        // Still the one read from opening: a failed removal neither reads the list again nor takes
        // the row out.
        EXPECT_EQ(fake.list_calls, 1);
        EXPECT_EQ(erp::testing::row_count(table(*page)), 1);
    }

    // "No" goes no further.
    fake.refuse = {};
    boxes.clear();
    boxes.answers = { false };
    // The row selected in the last round of the loop is still selected, and this press depends on
    // it.
    press(*page, "Kaldır");
    // Empty although the question was answered with yes in three rounds above: a refused call is
    // not recorded, and "No" does not make the call at all.
    EXPECT_TRUE(fake.deleted.empty());
    boxes.answers = { true };
    press(*page, "Kaldır");
    EXPECT_EQ(fake.deleted, std::vector<QUuid> { fake.accounts[0].id });
    EXPECT_EQ(fake.list_calls, 2);
}

TEST_F(CashPageTest, AFailedRefreshKeepsTheTable)
{
    fake.accounts = { box("A", "Merkez", "TRY", "5") };
    auto page = open();
    auto list = fake.accounts;
    CashPage::Callables failing = fake.callables();
    int calls = 0;
    // The lambda holds list and calls by reference. Both are declared before the page that uses
    // it, so they are destroyed after it.
    failing.list_accounts = [&]() -> std::vector<CashAccountSummary> {
        // Call 1 is the read made when the page is built and must succeed, so that there is a row
        // to keep. Calls 2 and 3 are the two presses of "Yenile", one for each kind of failure.
        if (++calls == 1) {
            return list;
        }
        if (calls == 2) {
            throw core::NotFoundError("Kasa hesabı bulunamadı.");
        }
        throw std::runtime_error("sunucu yanıt vermedi");
    };
    CashPage other(failing);
    settle();
    press(other, "Yenile");
    press(other, "Yenile");
    ASSERT_EQ(boxes.calls().size(), 2U);
    EXPECT_EQ(boxes.calls()[0].kind, "warning");
    EXPECT_EQ(boxes.calls()[0].title, "Kasa");
    EXPECT_EQ(boxes.calls()[0].text, "Kasa hesabı bulunamadı.");
    // Unlike a removal, a failed read also reports an exception from outside the family: as
    // critical, with its text on a second line under a fixed heading.
    EXPECT_EQ(boxes.calls()[1].kind, "critical");
    EXPECT_EQ(boxes.calls()[1].text, "Kasa kayıtları yüklenemedi:\nsunucu yanıt vermedi");
    // The single row comes from call 1, so neither failed read emptied the table.
    EXPECT_EQ(erp::testing::row_count(*other.findChild<QTableView*>(QStringLiteral("dataTable"))), 1);
}

TEST_F(CashPageTest, InflowAndOutflowDialogs)
{
    // The dialog takes its starting date from the clock. The test never sets a date, so the 14:30
    // of 5 March expected below can only come from here.
    const erp::testing::FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    fake.accounts = { box("A", "Merkez", "USD", "5") };
    auto page = open();
    DialogAnswers answers;
    for (const char* type : { "inflow", "outflow" }) {
        answers.answer_as<CashTransactionDialog>([type](CashTransactionDialog& dialog) {
            const QString title
                = QString::fromLatin1(type) == "inflow" ? "Kasa Girişi" : "Kasa Çıkışı";
            EXPECT_EQ(dialog.windowTitle(), title);
            QStringList labels;
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                labels.append(label->text());
            }
            EXPECT_TRUE(labels.contains(title));
            EXPECT_TRUE(labels.contains("Kasa: Merkez · USD"));
            EXPECT_EQ(dialog.findChild<QDateTimeEdit*>()->displayFormat(), "dd.MM.yyyy HH:mm");
            auto* amount = dialog.findChild<QDoubleSpinBox*>();
            // With 0.01 as the smallest value, a movement of zero cannot be entered at all,
            // whereas the transfer dialog does let a zero through to its callable.
            EXPECT_EQ(amount->minimum(), 0.01);
            amount->setValue(12.3);
            // A line of blanks only must come out as no value, not as an empty or blank string.
            // The note in the next field loses its outer blanks and its line break and becomes
            // "ödeme".
            dialog.findChild<QLineEdit*>()->setText("   ");
            dialog.findChild<QPlainTextEdit*>()->setPlainText("  ödeme \n");
            press(dialog, "Kaydet");
        });
        erp::testing::select_row(table(*page), 0);
        press(*page, type[0] == 'i' ? "Giriş" : "Çıkış");
    }
    ASSERT_EQ(fake.transactions.size(), 2U);
    const CashTransactionFormData expected { "inflow",
        QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::LocalTime), dec("12.30"), std::nullopt,
        QStringLiteral("ödeme") };
    // The whole record is compared for the inflow. The outflow went through the same steps, so
    // only its type is checked.
    EXPECT_EQ(fake.transactions[0], std::pair(fake.accounts[0].id, expected));
    EXPECT_EQ(fake.transactions[1].second.transaction_type, "outflow");
    // Checked on its own because QDateTime's equality compares moments: the same instant held in
    // UTC would pass the comparison above.
    EXPECT_EQ(fake.transactions[0].second.transaction_date.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(boxes.calls().back().text, "Kasa hareketi başarıyla kaydedildi.");
}

TEST_F(CashPageTest, TransferOffersActiveBoxesOfTheSameCurrencyOnly)
{
    // Only D can be a target for A: B is inactive, C holds dollars, and A itself is the source.
    // That leaves a single entry in the combo box.
    fake.accounts = { box("A", "Kaynak", "TRY", "1234.5"), box("B", "Pasif", "TRY", "1", false),
        box("C", "Dolar", "USD", "9"), box("D", "Hedef", "TRY", "10") };
    auto page = open();
    DialogAnswers answers;
    answers.answer_as<CashTransferDialog>([](CashTransferDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Kasalar Arası Virman");
        QStringList labels;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            labels.append(label->text());
        }
        // This dialog writes amounts with a comma for thousands, a dot for decimals and the
        // currency code, where the table would show ₺1.234,50.
        EXPECT_TRUE(labels.contains("Kaynak: A · Kaynak · Bakiye: 1,234.50 TRY"));
        auto* target = dialog.findChild<QComboBox*>();
        // A failing ASSERT leaves only this lambda, not the test, so the checks after the press
        // would still run.
        ASSERT_EQ(target->count(), 1);
        EXPECT_EQ(target->itemText(0), "D · Hedef · 10.00 TRY");
        auto* amount = dialog.findChild<QDoubleSpinBox*>();
        EXPECT_EQ(amount->maximum(), 1234.5);
        amount->setValue(99999); // held at the balance
        press(dialog, "Virmanı Kaydet");
    });
    erp::testing::select_row(table(*page), 0);
    press(*page, "Virman");
    ASSERT_EQ(fake.transfers.size(), 1U);
    EXPECT_EQ(fake.transfers[0].first, fake.accounts[0].id);
    EXPECT_EQ(fake.transfers[0].second.target_cash_account_id, fake.accounts[3].id);
    // The 99999 typed above was cut to the source's balance of 1234.5 before it was handed over.
    EXPECT_EQ(fake.transfers[0].second.amount, dec("1234.50"));
    EXPECT_EQ(boxes.calls().back().title, "Virman");
    EXPECT_EQ(boxes.calls().back().text, "Virman işlemi başarıyla kaydedildi.");

    // The only active TRY box left has no target.
    boxes.clear();
    // The braces copy both elements before the vector is replaced, so the boxes keep their ids. B
    // is inactive, which leaves A without a partner.
    fake.accounts = { fake.accounts[0], fake.accounts[1] };
    page->refresh();
    erp::testing::select_row(table(*page), 0);
    press(*page, "Virman");
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].title, "Virman");
    EXPECT_EQ(boxes.calls()[0].text, "Aynı para biriminde başka aktif kasa bulunamadı.");
    // Still the one dialog from the first transfer: with no target the page shows its message and
    // opens nothing.
    EXPECT_EQ(answers.seen().size(), 1);

    // A refused transfer is titled "Virman".
    fake.accounts = { box("A", "Kaynak", "TRY", "0"), box("D", "Hedef", "TRY", "10") };
    page->refresh();
    fake.refuse = [] { throw core::ValidationError("Virman tutarı sıfırdan büyük olmalıdır."); };
    answers.answer_as<CashTransferDialog>([](CashTransferDialog& dialog) {
        // The source holds 0, so the amount is 0 too. The dialog still lets it be saved, and the
        // refusal comes from the callable.
        EXPECT_EQ(dialog.findChild<QDoubleSpinBox*>()->value(), 0.0);
        EXPECT_EQ(dialog.data().amount, dec("0.00"));
        press(dialog, "Virmanı Kaydet");
    });
    answers.cancel(); // the refused dialog comes back; the user gives up
    boxes.clear();
    erp::testing::select_row(table(*page), 0);
    press(*page, "Virman");
    // Only the refusal is shown. Giving up on the dialog that came back adds no box of its own.
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].kind, "warning");
    EXPECT_EQ(boxes.calls()[0].title, "Virman");
    EXPECT_EQ(boxes.calls()[0].text, "Virman tutarı sıfırdan büyük olmalıdır.");
}

TEST_F(CashPageTest, StatementShowsTheRecordAsItIs)
{
    const erp::testing::LocalZone istanbul("Europe/Istanbul"); // UTC+3 all year
    fake.accounts = { box("KASA-01", "Merkez", "TRY", "150") };
    fake.details.account = fake.accounts[0];
    // Times are given in UTC. With the zone set above, 09:05 has to appear as 12:05 in the
    // statement. Without a counter box the cell stays blank.
    const auto row = [](const char* type, const char* in, const char* out, const char* balance,
                         std::optional<QString> counter = {}) {
        return CashTransactionRow { .id = QUuid::createUuid(),
            .transaction_date = QDateTime(QDate(2026, 3, 1), QTime(9, 5), Qt::UTC),
            .transaction_type = QString::fromLatin1(type),
            .document_no = QStringLiteral("F-1"),
            .inflow = dec(in),
            .outflow = dec(out),
            .running_balance = dec(balance),
            .currency = QStringLiteral("TRY"),
            .counter_cash_account_name = counter };
    };
    // The running balances are handed in, not worked out by the dialog: the opening 100 plus 100
    // gives 200, less 50 gives 150, and the last row moves nothing. The type "legacy" has no label
    // of its own.
    fake.details.transactions = { row("inflow", "100", "0", "200"),
        row("transfer_out", "0", "50", "150", QStringLiteral("Şube Kasası")),
        row("legacy", "0", "0", "150") };
    auto page = open();
    DialogAnswers answers;
    answers.answer_as<CashDetailDialog>([](CashDetailDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Kasa Ekstresi - Merkez");
        EXPECT_EQ(dialog.size(), QSize(1100, 650));
        const auto rows = visible_rows(*dialog.table());
        ASSERT_EQ(rows.size(), 3U);
        // A zero flow is left blank in the statement, while the list of boxes writes it as ₺0,00.
        EXPECT_EQ(rows[0],
            (QStringList { "01.03.2026 12:05", "Giriş", "F-1", "", "", "₺100,00", "", "₺200,00" }));
        EXPECT_EQ(rows[1][1], "Virman Çıkış");
        EXPECT_EQ(rows[1][4], "Şube Kasası");
        EXPECT_EQ(rows[1][6], "₺50,00");
        // A type without a label is shown as stored, so the row is neither dropped nor left
        // without a type.
        EXPECT_EQ(rows[2][1], "legacy");
        press(dialog, "Kapat");
    });
    erp::testing::select_row(table(*page), 0);
    press(*page, "Detay / Ekstre");
    EXPECT_EQ(fake.detail_calls, std::vector<QUuid> { fake.accounts[0].id });
    // Nothing left in the queue means the dialog did open and the checks inside the lambda ran.
    EXPECT_EQ(answers.pending(), 0U);
}

TEST_F(CashPageTest, ReadOnlyModeLeavesOnlyTheReadingButtons)
{
    fake.accounts = { box("A", "Merkez", "TRY", "5") };
    auto page = open();
    // The mode is applied before a row is selected. Selecting an active box normally enables the
    // movement buttons, and that must not undo the mode.
    apply_read_only_mode(page.get());
    erp::testing::select_row(table(*page), 0);
    settle();
    EXPECT_TRUE(enabled(*page, "Detay / Ekstre"));
    EXPECT_TRUE(enabled(*page, "Yenile"));
    for (const char* text : { "Giriş", "Çıkış", "Virman", "Pasife Al", "Kaldır", "+ Yeni Kasa" }) {
        EXPECT_FALSE(enabled(*page, text)) << text;
    }
}

TEST_F(CashPageTest, RenderedInTheCorporateDesign)
{
    ThemeManager themes(nullptr, QStringLiteral("corporate"));
    fake.accounts = { box("KASA-TL", "Merkez TL", "TRY", "1250") };
    auto page = open();
    page->show();
    settle();
    QPushButton* create = erp::testing::find_button(*page, "+ Yeni Kasa");
    // The point lies 4 pixels in from the button's left edge at half its height, to hit the fill
    // rather than the text. It is mapped to the page because the pixel is read from the page's
    // picture.
    const QPoint centre = create->mapTo(page.get(), QPoint(4, create->height() / 2));
    EXPECT_EQ(erp::testing::pixel_at(*page, centre), QColor(THEMES.at("corporate").accent));
    // Saves a picture for people to look at. The pixel above is the only thing compared.
    erp::testing::save_screenshot(*page, "cash-page-corporate");
}

} // namespace
