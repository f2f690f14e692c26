// The finance pages over the real local adapters and a test database: what a user does and
// reads, end to end. Skipped when no test server is given.
#include "core/exceptions.h"
#include "presentation/qt/adapters/bank_local.h"
#include "presentation/qt/adapters/cash_local.h"
#include "presentation/qt/bank/bank_account_dialog.h"
#include "presentation/qt/bank/bank_page.h"
#include "presentation/qt/bank/bank_transaction_dialog.h"
#include "presentation/qt/cash/cash_account_dialog.h"
#include "presentation/qt/cash/cash_page.h"
#include "presentation/qt/cash/cash_transaction_dialog.h"
#include "presentation/qt/finance_page.h"
#include "support/form_field.h"
#include "support/local_round_trip.h"
#include "support/screen_harness.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace erp::presentation;
using erp::testing::DialogAnswers;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::ScriptedDialogService;
using erp::testing::select_row;
using erp::testing::settle;
using erp::testing::visible_rows;

// The cash and bank scenarios queue their dialog answers first, select a row where the action
// needs one, press a button, then compare shown() with the expected messages and read table cells
// back. The answers have to be queued before the press, because that press opens the dialog which
// uses them up. A refused save brings the dialog back, so it needs a second answer. The checks
// count on shown() giving just the messages since it was last called. The last scenario writes a
// box through the callables and then builds both tabs over one adapter.
class FinanceLocalTest : public erp::testing::LocalRoundTrip { };

// Queues one filled-in dialog; the caller still has to press the button that opens it. The code is
// typed exactly as given, spaces included, while the name is built from a trimmed copy.
void new_cash_box(DialogAnswers& answers, const char* code, double opening)
{
    // The captures are copied because the lambda runs after this function has returned. For code
    // that copies just the pointer, so its text must still exist at the press, as a string literal
    // does.
    answers.answer_as<CashAccountDialog>([=](CashAccountDialog& dialog) {
        form_field<QLineEdit>(dialog, "Kasa Kodu *")->setText(QString::fromUtf8(code));
        form_field<QLineEdit>(dialog, "Kasa Adı *")
            ->setText(QStringLiteral("Kasa ") + QString::fromUtf8(code).trimmed());
        form_field<QDoubleSpinBox>(dialog, "Devir Bakiyesi")->setValue(opening);
        press(dialog, "Kaydet");
    });
}

TEST_F(FinanceLocalTest, CashRoundTrip)
{
    CashPage page(adapters::cash_local_callables(local()));
    settle();
    auto& table = *page.findChild<QTableView*>(QStringLiteral("dataTable"));
    // Taken after settle(), so that boxes already in the database are in the count and the check
    // below can ask for exactly one more.
    const int before = erp::testing::row_count(table);

    new_cash_box(answers, " kasa-rt ", 100);
    press(page, "+ Yeni Kasa");
    EXPECT_EQ(shown(), QStringList { "information|Kasa|Kasa kartı başarıyla oluşturuldu." });
    ASSERT_EQ(erp::testing::row_count(table), before + 1);
    // Searches the table afresh at each call, since adding or removing a box can shift the rows.
    // It gives -1 when the code is not listed.
    const auto row_of = [&](const QString& code) {
        for (int row = 0; row < erp::testing::row_count(table); ++row) {
            if (erp::testing::cell(table, row, 0) == code) {
                return row;
            }
        }
        return -1;
    };
    // The code was typed as " kasa-rt " and is listed trimmed and in capitals.
    const int row = row_of("KASA-RT");
    ASSERT_GE(row, 0);
    EXPECT_EQ(erp::testing::cell(table, row, 6), "₺100,00");

    // 150.25 is more than the 100 the box opened with, so this outflow is refused and the dialog
    // needs the second answer queued below.
    answers.answer_as<CashTransactionDialog>([](CashTransactionDialog& dialog) {
        form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(150.25);
        press(dialog, "Kaydet");
    });
    // The refused dialog comes back with the amount typed; the user gives up.
    answers.answer_as<CashTransactionDialog>([](CashTransactionDialog& dialog) {
        EXPECT_EQ(form_field<QDoubleSpinBox>(dialog, "Tutar *")->text(), "150,25");
        dialog.reject();
    });
    select_row(table, row);
    press(page, "Çıkış");
    EXPECT_EQ(shown(), QStringList { "warning|Kasa|Kasa bakiyesi bu çıkış işlemi için yetersiz." });

    answers.answer_as<CashTransactionDialog>([](CashTransactionDialog& dialog) {
        form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(50.25);
        press(dialog, "Kaydet");
    });
    select_row(table, row);
    press(page, "Giriş");
    EXPECT_EQ(shown(), QStringList { "information|Kasa|Kasa hareketi başarıyla kaydedildi." });
    // The refused outflow left no trace: 100 + 50.25 = 150.25 as the balance, and 50.25 alone as
    // the inflow.
    EXPECT_EQ(erp::testing::cell(table, row_of("KASA-RT"), 6), "₺150,25");
    EXPECT_EQ(erp::testing::cell(table, row_of("KASA-RT"), 4), "₺50,25");

    // Says yes to the confirmation, so that the refusal comes from the balance of 150.25 and not
    // from the user backing out.
    boxes.answers = { true };
    select_row(table, row_of("KASA-RT"));
    press(page, "Kaldır");
    // The confirmation is recorded as well as the refusal, so only the last entry is compared.
    EXPECT_EQ(shown().last(), "warning|Kasa|Bakiyesi sıfır olmayan kasa kaldırılamaz.");

    // Small letters do not make a new code: it clashes with the existing box, and the message
    // quotes it in capitals.
    new_cash_box(answers, "kasa-rt", 0);
    answers.cancel();
    press(page, "+ Yeni Kasa");
    EXPECT_EQ(shown(), QStringList { "warning|Kasa|'KASA-RT' kasa kodu daha önce kullanılmış." });

    // A removed box's code is held by the database's unique key.
    new_cash_box(answers, "KASA-SIL", 0);
    press(page, "+ Yeni Kasa");
    // Drops the message of the creation, so that the count after the removal covers that step
    // alone.
    shown();
    boxes.answers = { true };
    select_row(table, row_of("KASA-SIL"));
    press(page, "Kaldır");
    // The single entry is the confirmation; a refusal would have added a second one.
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(row_of("KASA-SIL"), -1);
    new_cash_box(answers, "KASA-SIL", 0);
    answers.cancel();
    press(page, "+ Yeni Kasa");
    EXPECT_EQ(shown(), QStringList { "warning|Kasa|Bu kasa kodu daha önce kullanılmış." });

    // A user without write access is refused before anything is written.
    read_only_ = true;
    // The flag changed after the page and its callables were built, so it must be looked at when
    // the action runs, not when local() was called.
    select_row(table, row_of("KASA-RT"));
    press(page, "Pasife Al");
    EXPECT_EQ(shown(), QStringList { "warning|Kasa|Görüntüleyici rolünde bu işlem kullanılamaz." });
    EXPECT_EQ(erp::testing::cell(table, row_of("KASA-RT"), 7), "Aktif");
}

TEST_F(FinanceLocalTest, BankRoundTrip)
{
    BankPage page(adapters::bank_local_callables(local()));
    settle();
    auto& table = *page.findChild<QTableView*>(QStringLiteral("dataTable"));
    // A refused account's dialog comes back; the user then gives up.
    const auto new_account = [&](const char* iban, double opening, bool refused = false) {
        answers.answer_as<BankAccountDialog>([=](BankAccountDialog& dialog) {
            form_field<QLineEdit>(dialog, "Banka Adı *")->setText(" Ova Bankası ");
            form_field<QLineEdit>(dialog, "IBAN *")->setText(QString::fromLatin1(iban));
            form_field<QDoubleSpinBox>(dialog, "Devir Bakiyesi")->setValue(opening);
            press(dialog, "Kaydet");
        });
        if (refused) {
            answers.cancel();
        }
        press(page, "+ Yeni Banka Hesabı");
    };
    new_account("tr33 0006 1005 1978 6457 8413 26", 101);
    EXPECT_EQ(shown(), QStringList { "information|Banka|Banka hesabı başarıyla oluşturuldu." });
    int row = -1;
    for (int r = 0; r < erp::testing::row_count(table); ++r) {
        // The IBAN was typed in small letters; the table shows it in capitals and in groups of
        // four.
        if (erp::testing::cell(table, r, 3) == "TR33 0006 1005 1978 6457 8413 26") {
            row = r;
        }
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(erp::testing::cell(table, row, 0), "Ova Bankası");
    EXPECT_EQ(erp::testing::cell(table, row, 9), "₺101,00");

    // The same IBAN without spaces counts as a duplicate, so spacing and letter case play no part
    // in the comparison.
    new_account("TR330006100519786457841326", 0, true);
    EXPECT_EQ(shown(), QStringList { "warning|Banka|Bu IBAN daha önce kullanılmış." });
    new_account("TR12", 0, true);
    EXPECT_EQ(shown(), QStringList { "warning|Banka|IBAN formatı geçersizdir." });

    // The amount of 100 alone would fit into the balance of 101, but with the fee it comes to
    // 102.5. The refusal therefore proves that the fee is counted.
    answers.answer_as<BankTransactionDialog>([](BankTransactionDialog& dialog) {
        form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(100);
        form_field<QDoubleSpinBox>(dialog, "Banka Masrafı")->setValue(2.5);
        press(dialog, "Kaydet");
    });
    answers.cancel();
    select_row(table, row);
    press(page, "Para Çıkışı");
    EXPECT_EQ(shown(),
        QStringList { "warning|Banka|Banka bakiyesi bu çıkış ve masraf işlemi için yetersiz." });

    answers.answer_as<BankTransactionDialog>([](BankTransactionDialog& dialog) {
        form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(90);
        form_field<QDoubleSpinBox>(dialog, "Banka Masrafı")->setValue(1.5);
        press(dialog, "Kaydet");
    });
    select_row(table, row);
    press(page, "Para Çıkışı");
    EXPECT_EQ(shown(), QStringList { "information|Banka|Banka hareketi başarıyla kaydedildi." });
    EXPECT_EQ(erp::testing::cell(table, row, 8), "₺1,50");
    // 101 - 90 - 1.5 = 9.5, so the fee lowers the balance on top of the amount.
    EXPECT_EQ(erp::testing::cell(table, row, 9), "₺9,50");
}

TEST_F(FinanceLocalTest, OpeningFinanceListsBothTabs)
{
    const adapters::LocalAdapter adapter = local();
    const auto cash = adapters::cash_local_callables(adapter);
    // Written before the page is built, so the first read of the cash tab has at least this box to
    // list.
    cash.create_account({ "FIN-K", "Finans Kasası", "TRY", erp::core::Decimal(5), true });
    // Each factory holds its own copy of the adapter and makes its own callables from it, so
    // neither depends on this function's locals.
    FinancePage page([adapter] { return new CashPage(adapters::cash_local_callables(adapter)); },
        [adapter] { return new BankPage(adapters::bank_local_callables(adapter)); });
    settle();
    auto* cash_page = page.findChild<CashPage*>();
    auto* bank_page = page.findChild<BankPage*>();
    ASSERT_NE(cash_page, nullptr);
    ASSERT_NE(bank_page, nullptr);
    EXPECT_GE(erp::testing::row_count(*cash_page->findChild<QTableView*>(QStringLiteral("dataTable"))), 1);
    // The bank tab has read its list too, though it is not on show.
    EXPECT_NE(erp::testing::list_footer(*bank_page), "0 banka hesabı");
}

} // namespace
