// The card management over the real local adapters and a test database: what a user does and
// reads, end to end. Skipped when no test server is given.
#include "core/exceptions.h"
#include "presentation/qt/adapters/credit_card_local.h"
#include "presentation/qt/credit_cards/credit_card_dialog.h"
#include "presentation/qt/credit_cards/credit_card_management_dialog.h"
#include "support/company_fixture.h"
#include "support/screen_harness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace erp::presentation;
using erp::testing::DialogAnswers;
using erp::testing::press;
using erp::testing::ScriptedDialogService;
using erp::testing::select_row;

class CreditCardLocalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!qEnvironmentVariableIsEmpty("ERP_TEST_DATABASE_URL")) {
            fixture_ = std::make_unique<erp::testing::CompanyFixture>();
        }
    }
    static void TearDownTestSuite() { fixture_.reset(); }

    void SetUp() override
    {
        if (!fixture_) {
            GTEST_SKIP() << "ERP_TEST_DATABASE_URL is not set";
        }
        erp::testing::ui_app();
    }

    adapters::LocalAdapter local()
    {
        return adapters::LocalAdapter(
            *fixture_->database,
            [this] {
                if (read_only_) {
                    throw erp::core::AuthorizationError(
                        "Görüntüleyici rolünde bu işlem kullanılamaz.");
                }
            },
            [] {
                return std::pair { fixture_->company, user_ };
            });
    }

    QStringList shown()
    {
        QStringList texts;
        for (const auto& call : boxes.calls()) {
            texts.append(call.kind + "|" + call.title + "|" + call.text);
        }
        boxes.clear();
        return texts;
    }

    // Fills the new card dialog and presses "Kartı Ekle".
    void new_card(const char* bank, const char* name, const char* last_four, double limit,
        double opening_debt, int currency = 0)
    {
        answers.answer_as<CreditCardDialog>([=](CreditCardDialog& form) {
            const auto edits = form.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
            edits[0]->setText(QString::fromUtf8(bank));
            edits[1]->setText(QString::fromUtf8(name));
            edits[2]->setText(QString::fromUtf8(last_four));
            form.findChild<QComboBox*>()->setCurrentIndex(currency);
            const auto money = form.findChildren<QDoubleSpinBox*>();
            money[0]->setValue(limit);
            money[1]->setValue(opening_debt);
            press(form, "Kartı Ekle");
        });
        press(*dialog_, "+ Yeni Kredi Kartı");
    }

    int row_of(const QString& card_name) const
    {
        for (int row = 0; row < table().rowCount(); ++row) {
            if (table().item(row, 1)->text() == card_name) {
                return row;
            }
        }
        return -1;
    }
    QTableWidget& table() const { return *dialog_->findChild<QTableWidget*>(); }
    QString summary() const { return dialog_->findChildren<QLabel*>()[2]->text(); }

    static inline std::unique_ptr<erp::testing::CompanyFixture> fixture_;
    static inline const QUuid user_ = QUuid::createUuid();
    bool read_only_ = false;
    ScriptedDialogService boxes;
    DialogAnswers answers;
    std::unique_ptr<CreditCardManagementDialog> dialog_;
};

TEST_F(CreditCardLocalTest, RoundTrip)
{
    dialog_ = std::make_unique<CreditCardManagementDialog>(
        adapters::credit_card_local_callables(local()));
    EXPECT_EQ(table().rowCount(), 0);
    EXPECT_EQ(summary(), "0 kart · Toplam TRY kart borcu: ₺0,00");

    new_card(" Akbank ", " Axess ", "1234", 50000, 1234.5);
    EXPECT_EQ(shown(), QStringList {});
    new_card("Garanti", "Bonus", "0042", 1000, 250, 1); // USD
    EXPECT_EQ(shown(), QStringList {});
    ASSERT_EQ(table().rowCount(), 2);
    const int axess = row_of("Axess");
    ASSERT_GE(axess, 0);
    EXPECT_EQ(table().item(axess, 0)->text(), "Akbank");
    EXPECT_EQ(table().item(axess, 2)->text(), "**** 1234");
    EXPECT_EQ(table().item(axess, 6)->text(), "₺1.234,50");
    EXPECT_EQ(table().item(axess, 7)->text(), "₺48.765,50");
    EXPECT_EQ(table().item(row_of("Bonus"), 2)->text(), "**** 0042");
    EXPECT_EQ(table().item(row_of("Bonus"), 6)->text(), "$250,00");
    EXPECT_EQ(summary(), "2 kart · Toplam TRY kart borcu: ₺1.234,50");

    // The area's refusals, as the warning box shows them.
    new_card("Akbank", "Axess", "1234", 100, 0);
    EXPECT_EQ(shown(), QStringList { "warning|Kredi Kartları|Bu kredi kartı daha önce eklenmiş." });
    new_card("Akbank", "Wings", "12 3", 100, 0);
    EXPECT_EQ(
        shown(), QStringList { "warning|Kredi Kartları|Kartın son dört hanesi girilmelidir." });
    new_card("Akbank", "Wings", "5555", 100, 100.01);
    EXPECT_EQ(shown(),
        QStringList {
            "warning|Kredi Kartları|Devir kart borcu sıfır ile kart limiti arasında olmalıdır." });
    new_card("Akbank", QString(161, QLatin1Char('x')).toUtf8().constData(), "5555", 100, 0);
    EXPECT_EQ(shown().size(), 1); // the area's length sentence, no database refusal
    EXPECT_EQ(table().rowCount(), 2);

    boxes.answers = { true };
    select_row(table(), row_of("Axess"));
    press(*dialog_, "Kaldır");
    EXPECT_EQ(
        shown().last(), "warning|Kredi Kartları|Borcu sıfır olmayan kredi kartı kaldırılamaz.");
    EXPECT_EQ(table().rowCount(), 2);

    select_row(table(), row_of("Axess"));
    press(*dialog_, "Pasife Al");
    EXPECT_EQ(shown(), QStringList {});
    EXPECT_EQ(table().item(row_of("Axess"), 8)->text(), "Pasif");

    // A removed card's key stays taken by the database's unique key.
    new_card("Akbank", "Sil", "0000", 100, 0);
    boxes.answers = { true };
    select_row(table(), row_of("Sil"));
    press(*dialog_, "Kaldır");
    EXPECT_EQ(shown().size(), 1); // the question only
    EXPECT_EQ(row_of("Sil"), -1);
    new_card("Akbank", "Sil", "0000", 100, 0);
    EXPECT_EQ(shown(), QStringList { "warning|Kredi Kartları|Bu kredi kartı daha önce eklenmiş." });

    // A user without write access is refused before anything is written.
    read_only_ = true;
    select_row(table(), row_of("Axess"));
    press(*dialog_, "Aktifleştir");
    EXPECT_EQ(shown(),
        QStringList { "warning|Kredi Kartları|Görüntüleyici rolünde bu işlem kullanılamaz." });
    EXPECT_EQ(table().item(row_of("Axess"), 8)->text(), "Pasif");
}

} // namespace
