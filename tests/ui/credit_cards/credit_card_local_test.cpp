// The card management over the real local adapters and a test database: what a user does and
// reads, end to end. Skipped when no test server is given.
#include "core/exceptions.h"
#include "presentation/qt/adapters/credit_card_local.h"
#include "presentation/qt/credit_cards/credit_card_dialog.h"
#include "presentation/qt/credit_cards/credit_card_management_dialog.h"
#include "support/form_field.h"
#include "support/local_round_trip.h"
#include "support/screen_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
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

// Drives the management dialog as a user would. Helpers fill the modal form through answers queued
// beforehand, and find rows by card name. They use dialog_, so the test has to create it before
// calling them.
class CreditCardLocalTest : public erp::testing::LocalRoundTrip {
protected:
    // Fills the new card dialog and presses "Kartı Ekle"; a refused card's form comes back, and
    // the user then gives up.
    void new_card(const char* bank, const char* name, const char* last_four, double limit,
        double opening_debt, int currency = 0, bool refused = false)
    {
        // The answer is queued first because the press at the end opens a modal form and returns
        // after it has closed. The lambda copies the pointers, not the text, so the strings must
        // live until new_card returns.
        answers.answer_as<CreditCardDialog>([=](CreditCardDialog& form) {
            form_field<QLineEdit>(form, "Banka Adı *")->setText(QString::fromUtf8(bank));
            form_field<QLineEdit>(form, "Kart Adı *")->setText(QString::fromUtf8(name));
            form_field<QLineEdit>(form, "Kart Son 4 Hanesi *")
                ->setText(QString::fromUtf8(last_four));
            form_field<QComboBox>(form, "Para Birimi *")->setCurrentIndex(currency);
            form_field<QDoubleSpinBox>(form, "Kart Limiti *")->setValue(limit);
            form_field<QDoubleSpinBox>(form, "Devir Kart Borcu")->setValue(opening_debt);
            press(form, "Kartı Ekle");
        });
        if (refused) {
            // A refused save opens the form a second time, and that second form needs its own
            // queued answer.
            answers.cancel();
        }
        press(*dialog_, "+ Yeni Kredi Kartı");
    }

    int row_of(const QString& card_name) const
    {
        // Rows are looked up by name after changes, since a refresh may place a card elsewhere.
        // The result is -1 when the card is not listed.
        for (int row = 0; row < erp::testing::row_count(table()); ++row) {
            if (erp::testing::cell(table(), row, 1) == card_name) {
                return row;
            }
        }
        return -1;
    }
    QTableView& table() const { return *dialog_->findChild<QTableView*>(QStringLiteral("dataTable")); }
    QString summary() const
    {
        return dialog_->findChild<QLabel*>(QStringLiteral("cardSummary"))->text();
    }

    // Empty until the test body builds it. As a member of the derived fixture it is destroyed
    // before the members of LocalRoundTrip.
    std::unique_ptr<CreditCardManagementDialog> dialog_;
};

// One long scenario on one database: later steps need the cards, the zero debts and the passive
// state left by earlier ones, so the blocks cannot be reordered freely.
TEST_F(CreditCardLocalTest, RoundTrip)
{
    dialog_ = std::make_unique<CreditCardManagementDialog>(
        adapters::credit_card_local_callables(local()));
    EXPECT_EQ(erp::testing::row_count(table()), 0);
    EXPECT_EQ(summary(), "0 kart · Toplam TRY kart borcu: ₺0,00");

    // The outer spaces must be gone when the row is read back. The limit leaves 50000 - 1234.5 =
    // 48765.5 available.
    new_card(" Yıldız Bank ", " Gezgin ", "1234", 50000, 1234.5);
    EXPECT_EQ(shown(), QStringList {});
    // The leading zeros of 0042 must survive storage, so the digits are handled as text. The
    // second card's currency also keeps its 250 out of the TRY total below.
    new_card("Kuzey", "Artı", "0042", 1000, 250, 1); // USD
    EXPECT_EQ(shown(), QStringList {});
    ASSERT_EQ(erp::testing::row_count(table()), 2);
    const int gezgin = row_of("Gezgin");
    ASSERT_GE(gezgin, 0);
    EXPECT_EQ(erp::testing::cell(table(), gezgin, 0), "Yıldız Bank");
    EXPECT_EQ(erp::testing::cell(table(), gezgin, 2), "**** 1234");
    EXPECT_EQ(erp::testing::cell(table(), gezgin, 6), "₺1.234,50");
    EXPECT_EQ(erp::testing::cell(table(), gezgin, 7), "₺48.765,50");
    EXPECT_EQ(erp::testing::cell(table(), row_of("Artı"), 2), "**** 0042");
    EXPECT_EQ(erp::testing::cell(table(), row_of("Artı"), 6), "$250,00");
    EXPECT_EQ(summary(), "2 kart · Toplam TRY kart borcu: ₺1.234,50");

    // The area's refusals, as the warning box shows them.
    new_card("Yıldız Bank", "Gezgin", "1234", 100, 0, 0, true);
    EXPECT_EQ(shown(), QStringList { "warning|Kredi Kartları|Bu kredi kartı daha önce eklenmiş." });
    // Four characters long, but one is a space: the length alone does not make it valid.
    new_card("Yıldız Bank", "Kanat", "12 3", 100, 0, 0, true);
    EXPECT_EQ(
        shown(), QStringList { "warning|Kredi Kartları|Kartın son dört hanesi girilmelidir." });
    // One hundredth above the limit, the smallest step the form's two decimals allow.
    new_card("Yıldız Bank", "Kanat", "5555", 100, 100.01, 0, true);
    EXPECT_EQ(shown(),
        QStringList {
            "warning|Kredi Kartları|Devir kart borcu sıfır ile kart limiti arasında olmalıdır." });
    // The temporary byte array lives until the end of this full statement, so the pointer is still
    // valid while the form is being filled inside new_card.
    new_card("Yıldız Bank", QString(161, QLatin1Char('x')).toUtf8().constData(), "5555", 100, 0, 0,
        true);
    EXPECT_EQ(shown().size(), 1); // the area's length sentence, no database refusal
    // None of the four refused cards was written.
    EXPECT_EQ(erp::testing::row_count(table()), 2);

    boxes.answers = { true };
    select_row(table(), row_of("Gezgin"));
    press(*dialog_, "Kaldır");
    // The confirmation question is recorded before the warning, so the last entry is the one to
    // compare.
    EXPECT_EQ(
        shown().last(), "warning|Kredi Kartları|Borcu sıfır olmayan kredi kartı kaldırılamaz.");
    EXPECT_EQ(erp::testing::row_count(table()), 2);

    select_row(table(), row_of("Gezgin"));
    press(*dialog_, "Pasife Al");
    EXPECT_EQ(shown(), QStringList {});
    EXPECT_EQ(erp::testing::cell(table(), row_of("Gezgin"), 8), "Pasif");

    // A removed card's key stays taken by the database's unique key.
    new_card("Yıldız Bank", "Sil", "0000", 100, 0);
    // The opening debt is 0, so this time the removal passes the rule that stopped Gezgin.
    boxes.answers = { true };
    select_row(table(), row_of("Sil"));
    press(*dialog_, "Kaldır");
    EXPECT_EQ(shown().size(), 1); // the question only
    EXPECT_EQ(row_of("Sil"), -1);
    new_card("Yıldız Bank", "Sil", "0000", 100, 0, 0, true);
    EXPECT_EQ(shown(), QStringList { "warning|Kredi Kartları|Bu kredi kartı daha önce eklenmiş." });

    // A user without write access is refused before anything is written.
    read_only_ = true;
    // Gezgin was made passive above, which is why its button now reads "Aktifleştir".
    select_row(table(), row_of("Gezgin"));
    press(*dialog_, "Aktifleştir");
    EXPECT_EQ(shown(),
        QStringList { "warning|Kredi Kartları|Görüntüleyici rolünde bu işlem kullanılamaz." });
    // The status is still the one from before the refused change.
    EXPECT_EQ(erp::testing::cell(table(), row_of("Gezgin"), 8), "Pasif");
}

} // namespace
