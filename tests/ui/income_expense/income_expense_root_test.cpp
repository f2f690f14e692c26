// The composition root's "Gelir / Gider" and "Ödemeler" factories in local mode: the pages
// over the signed-in user's company, and the payments centre's buttons following the user's
// write access. Skipped when no test server is given.
#include "core/security.h"
#include "infrastructure/bootstrap/first_user.h"
#include "infrastructure/database/database.h"
#include "presentation/qt/application.h"
#include "presentation/qt/income_expense/income_expense_page.h"
#include "presentation/qt/payments/payments_page.h"
#include "presentation/qt/widgets/button_column.h"
#include "support/screen_harness.h"
#include "support/test_database.h"

#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using erp::presentation::QtApplication;

TEST(IncomeExpenseRootTest, LocalFactoriesBuildBothPagesAndFollowWriteAccess)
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
    QtApplication root(erp::testing::ui_app(), db.settings());
    ASSERT_TRUE(root.login("admin", "Velkordin2026", std::nullopt).accepted);

    erp::testing::ScriptedDialogService boxes;
    const erp::presentation::PageFactories factories = root.local_page_factories();
    std::unique_ptr<QWidget> income(factories.income_expense_page_factory());
    std::unique_ptr<QWidget> payments(factories.payments_page_factory());
    ASSERT_NE(qobject_cast<erp::presentation::IncomeExpensePage*>(income.get()), nullptr);
    ASSERT_NE(qobject_cast<erp::presentation::PaymentsPage*>(payments.get()), nullptr);
    erp::testing::settle();
    EXPECT_TRUE(boxes.calls().empty()); // both pages read
    EXPECT_EQ(income->findChild<QTableWidget*>()->rowCount(), 0);

    // Before the start-up road gives the user roles the user may not write: the payments
    // centre's table buttons are off.
    auto* tabs = payments->findChild<QTabWidget*>();
    auto* movements = qobject_cast<QTableView*>(tabs->widget(1));
    auto* collect
        = qobject_cast<erp::presentation::ButtonColumn*>(movements->itemDelegateForColumn(3));
    ASSERT_NE(collect, nullptr);
    EXPECT_FALSE(collect->is_enabled());
}

} // namespace
