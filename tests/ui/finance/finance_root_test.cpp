// The composition root's finance factories in local mode: pages over the signed-in user's
// company, writes checked against the user's roles. Skipped when no test server is given.
#include "core/security.h"
#include "infrastructure/bootstrap/first_user.h"
#include "infrastructure/database/database.h"
#include "presentation/qt/application.h"
#include "presentation/qt/bank/bank_page.h"
#include "presentation/qt/cash/cash_account_dialog.h"
#include "presentation/qt/cash/cash_page.h"
#include "support/form_field.h"
#include "support/screen_harness.h"
#include "support/test_database.h"

#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace {

using erp::presentation::QtApplication;

TEST(FinanceRootTest, LocalFactoriesBuildTheTabsAndCheckWriteAccess)
{
    if (qEnvironmentVariableIsEmpty("ERP_TEST_DATABASE_URL")) {
        GTEST_SKIP() << "ERP_TEST_DATABASE_URL is not set";
    }
    erp::testing::ui_app();
    erp::testing::TestDatabase db;
    erp::testing::make_database(db)->run([](erp::infrastructure::database::Session& session) {
        erp::infrastructure::bootstrap::ensure_first_user(
            session, erp::core::BcryptPasswordHasher(10), QStringLiteral("Velkordin2026"));
    });
    const erp::core::Settings settings = db.settings();
    QtApplication root(erp::testing::ui_app(), settings);
    ASSERT_TRUE(root.login("admin", "Velkordin2026", std::nullopt).accepted);

    const erp::presentation::PageFactories factories = root.local_page_factories();
    std::unique_ptr<QWidget> cash(factories.cash_page_factory());
    std::unique_ptr<QWidget> bank(factories.bank_page_factory());
    ASSERT_NE(qobject_cast<erp::presentation::CashPage*>(cash.get()), nullptr);
    ASSERT_NE(qobject_cast<erp::presentation::BankPage*>(bank.get()), nullptr);
    erp::testing::ScriptedDialogService boxes;
    erp::testing::settle();
    EXPECT_TRUE(boxes.calls().empty()); // both lists read

    // Before the start-up road gives the user roles, a write is refused as read-only.
    erp::testing::DialogAnswers answers;
    answers.answer_as<erp::presentation::CashAccountDialog>(
        [](erp::presentation::CashAccountDialog& dialog) {
            erp::testing::form_field<QLineEdit>(dialog, "Kasa Kodu *")->setText("K-ROOT");
            erp::testing::form_field<QLineEdit>(dialog, "Kasa Adı *")->setText("Kök Kasa");
            erp::testing::press(dialog, "Kaydet");
        });
    answers.cancel(); // the refused dialog comes back; the user gives up
    erp::testing::press(*cash, "+ Yeni Kasa");
    ASSERT_EQ(boxes.calls().size(), 1U);
    EXPECT_EQ(boxes.calls()[0].kind, "warning");
    EXPECT_EQ(boxes.calls()[0].title, "Kasa");
    EXPECT_EQ(boxes.calls()[0].text,
        "Bu kullanıcı yalnızca görüntüleme yetkisine sahiptir. Kayıt ekleme, düzenleme ve silme "
        "işlemi yapılamaz.");
    EXPECT_EQ(erp::testing::row_count(*cash->findChild<QTableView*>(QStringLiteral("dataTable"))), 0);
}

} // namespace
