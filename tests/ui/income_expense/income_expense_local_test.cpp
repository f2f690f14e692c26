// "Gelir / Gider" and "Ödemeler" through the real local adapters and a test database: a
// personal expense booked, partly paid back from a box, an edit that keeps its time, the
// debt in the payments centre, a collection posted there, and the write check. Skipped when
// no test server is given.
#include "presentation/qt/adapters/income_expense_local.h"
#include "presentation/qt/income_expense/income_expense_entry_dialog.h"
#include "presentation/qt/income_expense/income_expense_page.h"
#include "presentation/qt/income_expense/personal_expense_reimbursement_dialog.h"
#include "presentation/qt/parties/party_transaction_dialog.h"
#include "presentation/qt/payments/payments_page.h"
#include "support/area_fixtures.h"
#include "support/form_field.h"
#include "support/local_round_trip.h"
#include "support/refusals.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
using erp::application::income_expense::IncomeExpenseEntrySummary;
using erp::testing::dec;
using erp::testing::form_field;
using erp::testing::press;
using erp::testing::settle;
using erp::testing::visible_rows;

// Drives the pages as a user would and checks the outcome in the database. Answers to dialogs are
// prepared first, a button is pressed, then the messages and the stored values are compared. The
// helpers ask for new callables on each call, so they report what was saved and not what a page
// still displays.
class IncomeExpenseLocalTest : public erp::testing::LocalRoundTrip {
protected:
    // Returns the first entry with this description, so a test has to give its entries different
    // ones. Without a match the test fails, but an empty summary is returned and the test runs on.
    IncomeExpenseEntrySummary entry_with(const char* description)
    {
        for (const auto& e : income_expense_local_callables(local()).get_overview().entries) {
            if (e.description == QString::fromUtf8(description)) {
                return e;
            }
        }
        ADD_FAILURE() << "no entry " << description;
        return {};
    }
    // Reads the balance through the same list the dialogs choose from; an unknown id fails the
    // test and gives a default value.
    erp::core::Decimal box_balance(const QUuid& id)
    {
        for (const auto& box : income_expense_local_callables(local()).list_cash_accounts()) {
            if (box.id == id) {
                return box.balance;
            }
        }
        ADD_FAILURE() << "no such box";
        return {};
    }
    // Selects the row whose column 6, the description, matches. The page's buttons act on the
    // selected row, so this has to come before each press that needs an entry.
    static void choose(QWidget& page, const char* description)
    {
        auto& table = *page.findChild<QTableView*>(QStringLiteral("dataTable"));
        for (int row = 0; row < erp::testing::row_count(table); ++row) {
            if (erp::testing::cell(table, row, 6) == QString::fromUtf8(description)) {
                erp::testing::select_row(table, row);
                return;
            }
        }
        ADD_FAILURE() << "no row " << description;
    }
    void add_expense(QWidget& page, const char* channel, const char* amount,
        const char* description, const char* person = nullptr)
    {
        // The answer must be registered before the press further down, because that press is what
        // opens the dialog.
        answers.answer_as<IncomeExpenseEntryDialog>([=](IncomeExpenseEntryDialog& dialog) {
            auto* list = form_field<QComboBox>(dialog, "Ödeme Kaynağı *");
            // The channel is set before the other fields, since it decides which of them the
            // dialog shows and records.
            list->setCurrentIndex(list->findData(QString::fromLatin1(channel)));
            if (person) {
                // The first line edit is the person's field; channels without a person leave it
                // alone.
                dialog.findChild<QLineEdit*>()->setText(QString::fromUtf8(person));
            }
            form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(dec(amount).to_double());
            dialog.findChild<QPlainTextEdit*>()->setPlainText(QString::fromUtf8(description));
            press(dialog, "Kaydet");
        });
        press(page, "+ Gider Ekle");
    }
};

TEST_F(IncomeExpenseLocalTest, APersonalExpenseFromBookingToPayingBack)
{
    // Opens at 5000. Every balance below is this figure plus or minus the movements made so far.
    const auto box
        = erp::testing::new_cash_box(*fixture().database, fixture().company, user_, "5000");
    IncomeExpensePage page(income_expense_local_callables(local()));
    page.resize(1440, 900);
    settle();
    // Loading the page must not raise a message, so those checked later come from the actions.
    EXPECT_TRUE(shown().isEmpty());

    add_expense(page, "personal", "1000", "Fuar standı malzemeleri", "Ayşe Yılmaz");
    EXPECT_EQ(shown(),
        QStringList { "information|Gelir / Gider|Gider kaydı oluşturuldu. Şirket kasası "
                      "değişmedi; Ayşe Yılmaz için şirket borcu kaydedildi." });
    // Paid from a person's own pocket, the expense creates a debt but takes nothing from the box.
    EXPECT_EQ(box_balance(box.id), dec("5000"));

    choose(page, "Fuar standı malzemeleri");
    answers.answer_as<PersonalExpenseReimbursementDialog>(
        [&](PersonalExpenseReimbursementDialog& dialog) {
            auto* boxes = form_field<QComboBox>(dialog, "Ödeme Kasası *");
            // Chosen by id, because the company may have other boxes in the list and their order
            // is not given.
            boxes->setCurrentIndex(boxes->findData(box.id));
            form_field<QDoubleSpinBox>(dialog, "Ödenecek Tutar *")->setValue(400);
            press(dialog, "Borcu Öde");
        });
    press(page, "Borcu Öde");
    EXPECT_EQ(shown(),
        QStringList { "information|Gelir / Gider|Borç ödendi ve seçilen hesapta çıkış yapıldı." });
    // Only now does money leave the box: 5000 - 400 = 4600, while 1000 - 400 = 600 stays owed.
    EXPECT_EQ(box_balance(box.id), dec("4600"));
    EXPECT_EQ(entry_with("Fuar standı malzemeleri").personal_outstanding(), dec("600"));
    // The checks inside the loop run only for a matching row; without this flag a missing row
    // would pass unnoticed.
    bool listed = false;
    for (const QStringList& row : visible_rows(*page.findChild<QTableView*>(QStringLiteral("dataTable")))) {
        if (row[6] == "Fuar standı malzemeleri") {
            EXPECT_EQ(row[8], "₺600,00");
            EXPECT_EQ(row[3], "Şahıs cebinden");
            listed = true;
        }
    }
    EXPECT_TRUE(listed);

    // The debt in the payments centre, beside a customer's collection.
    const auto customer
        = erp::testing::new_party_card(*fixture().database, fixture().company, user_);
    PaymentsPage payments(payments_local_callables(local()));
    erp::testing::settle(); // the first read
    auto* tabs = payments.findChild<QTabWidget*>();
    // Tab 2 holds the personal debts and tab 1 the parties. A new tab placed before them would
    // shift both.
    auto* debts = qobject_cast<QTableView*>(tabs->widget(2));
    bool owed = false;
    for (const QStringList& row : visible_rows(*debts)) {
        owed = owed || (row[0] == "Ayşe Yılmaz" && row[2] == "₺600,00");
    }
    EXPECT_TRUE(owed);
    auto* parties = qobject_cast<QTableView*>(tabs->widget(1));
    const int row = erp::testing::row_of(*parties, 0, customer.code);
    // Has to stop the test: a negative row has no button to press below.
    ASSERT_GE(row, 0);
    // A collection brings money in, so the 250 raises the box from 4600 to 4850. This screen shows
    // no message on success.
    answers.answer_as<PartyTransactionDialog>([&](PartyTransactionDialog& dialog) {
        form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(250);
        auto* boxes = form_field<QComboBox>(dialog, "Kasa *");
        boxes->setCurrentIndex(boxes->findData(box.id));
        press(dialog, "Kaydet");
    });
    erp::testing::press_row_button(*parties, "Tahsilat Gir", row);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(box_balance(box.id), dec("4850"));
}

TEST_F(IncomeExpenseLocalTest, AnEditThatLeavesTheTimeKeepsIt)
{
    const auto box
        = erp::testing::new_cash_box(*fixture().database, fixture().company, user_, "1000");
    IncomeExpensePage page(income_expense_local_callables(local()));
    settle();
    // The channel is not set, so the box row being used and the cash message below show that a new
    // expense starts as a cash payment.
    answers.answer_as<IncomeExpenseEntryDialog>([&](IncomeExpenseEntryDialog& dialog) {
        auto* boxes = form_field<QComboBox>(dialog, "Kasa *");
        boxes->setCurrentIndex(boxes->findData(box.id));
        form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(250);
        dialog.findChild<QPlainTextEdit*>()->setPlainText("Kırtasiye alımı");
        press(dialog, "Kaydet");
    });
    press(page, "+ Gider Ekle");
    EXPECT_EQ(shown(),
        QStringList { "information|Gelir / Gider|Gider kaydı ve kasa hareketi oluşturuldu." });
    EXPECT_EQ(box_balance(box.id), dec("750"));
    // Kept from before the edit, because the entry time was taken from the dialog and is not known
    // to the test.
    const IncomeExpenseEntrySummary before = entry_with("Kırtasiye alımı");

    choose(page, "Kırtasiye alımı");
    // Changes nothing but the amount; the time field is left as the dialog filled it.
    answers.answer_as<IncomeExpenseEntryDialog>([](IncomeExpenseEntryDialog& dialog) {
        form_field<QDoubleSpinBox>(dialog, "Tutar *")->setValue(300);
        press(dialog, "Kaydet");
    });
    press(page, "Düzenle");
    EXPECT_EQ(shown(),
        QStringList { "information|Gelir / Gider|Kayıt ve bağlı kasa hareketi güncellendi." });
    const IncomeExpenseEntrySummary after = entry_with("Kırtasiye alımı");
    EXPECT_EQ(after.amount, dec("300"));
    EXPECT_EQ(after.entry_date, before.entry_date);
    EXPECT_EQ(after.cash_account_id, box.id);
    // The edit replaces the old movement: 1000 - 300 = 700. A second movement on top of the first
    // would have left 450.
    EXPECT_EQ(box_balance(box.id), dec("700"));

    // Set while the page is already open, so the right to write has to be checked when the action
    // runs and not just when the page is built.
    read_only_ = true;
    choose(page, "Kırtasiye alımı");
    // Prepares a yes to the confirmation, so that the refusal comes from the write check and not
    // from a declined question.
    boxes.answers = { true };
    press(page, "Yanlış Kaydı Sil");
    EXPECT_EQ(shown().back(), "warning|Gelir / Gider|Görüntüleyici rolünde bu işlem kullanılamaz.");
    read_only_ = false;
    // Finding the row again also shows that the refused deletion left the entry in place.
    choose(page, "Kırtasiye alımı");
    boxes.answers = { true };
    press(page, "Yanlış Kaydı Sil");
    EXPECT_EQ(shown().back(),
        "information|Gelir / Gider|Yanlış kayıt ve bağlı kasa hareketleri silindi.");
    // Deleting the entry takes back its movement as well: 700 + 300 gives the opening 1000.
    EXPECT_EQ(box_balance(box.id), dec("1000"));
}

// In local mode the payments centre reads the personal debts alone, never every entry of the
// overview, and shows the rows the overview's debts give.
TEST_F(IncomeExpenseLocalTest, ThePaymentsCentreReadsThePersonalDebtsAlone)
{
    const IncomeExpensePageCallables income_expense = income_expense_local_callables(local());
    // Stays null if no category has the code; the loop does not stop at a match but carries the id
    // along.
    QUuid category;
    for (const auto& c : income_expense.list_categories()) {
        category = c.code == "YEMEK" ? c.id : category;
    }
    // Books straight through the callable without a dialog, since only the reading side is under
    // test here.
    const auto book
        = [&](const char* amount, const char* currency, const char* channel, const char* person) {
              income_expense.create_entry({ .entry_type = "expense",
                  .category_id = category,
                  .entry_date = QDateTime(QDate(2026, 4, 8), QTime(10, 0)),
                  .amount = dec(amount),
                  .payment_channel = QString::fromLatin1(channel),
                  .currency = QString::fromLatin1(currency),
                  .paid_by_name = QString::fromUtf8(person) });
          };
    // One person owing in two currencies has to remain two rows; a lira and a dollar amount cannot
    // be added up.
    book("120", "TRY", "personal", "Mehmet Kaya");
    book("35.50", "USD", "personal", "Mehmet Kaya");
    book("900", "TRY", "payable", "Deniz Baskı");

    const auto debts_of = [](PaymentsPage& page) {
        return visible_rows(*qobject_cast<QTableView*>(page.findChild<QTabWidget*>()->widget(2)));
    };
    int overview_reads = 0;
    PaymentsPageCallables narrow = payments_local_callables(local());
    // Without this callable the page would read the overview, and the comparison below would set
    // that path against itself.
    ASSERT_TRUE(narrow.list_personal_payables);
    // The capture copies the original callable before the assignment replaces it. Calling
    // narrow.get_overview from inside the wrapper would call the wrapper again without end.
    narrow.get_overview = [&, read = narrow.get_overview] {
        ++overview_reads;
        return read();
    };
    // Copied after the wrapping, so both pages add to the same counter; an empty callable sends
    // this page to the overview for its debts.
    PaymentsPageCallables wide = narrow;
    wide.list_personal_payables = {};
    PaymentsPage through_debts(narrow);
    erp::testing::settle();
    // Checked before the second page exists, since that one raises the shared counter.
    EXPECT_EQ(overview_reads, 0);
    PaymentsPage through_overview(wide);
    erp::testing::settle();
    EXPECT_EQ(overview_reads, 1) << "one read for the construction and the first show";
    // Both ways of reading must give the same rows in the same order.
    const std::vector<QStringList> rows = debts_of(through_debts);
    EXPECT_EQ(rows, debts_of(through_overview));
    const auto listed = [&](const QStringList& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    // Looks for single rows instead of comparing the whole table, so other debts in the test
    // database do no harm.
    EXPECT_TRUE(listed({ "Mehmet Kaya", "Şahıs cebinden yapılan harcama", "₺120,00",
        "Gelir/Gider ekranından kapatılır" }));
    EXPECT_TRUE(listed({ "Mehmet Kaya", "Şahıs cebinden yapılan harcama", "$35,50",
        "Gelir/Gider ekranından kapatılır" }));
    // The payable entry counts as a personal debt too and carries the same description as the
    // out-of-pocket ones.
    EXPECT_TRUE(listed({ "Deniz Baskı", "Şahıs cebinden yapılan harcama", "₺900,00",
        "Gelir/Gider ekranından kapatılır" }));
}

} // namespace
