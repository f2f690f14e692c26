// The composition root's stock factory in local mode: it writes the default unit and category
// first, then gives the page over the user's company. Skipped when no test server is given.
#include "core/security.h"
#include "infrastructure/bootstrap/first_user.h"
#include "infrastructure/database/database.h"
#include "presentation/qt/application.h"
#include "presentation/qt/stock/product_dialog.h"
#include "presentation/qt/stock/stock_page.h"
#include "support/screen_harness.h"
#include "support/test_database.h"

#include <QComboBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(StockRootTest, TheLocalFactoryWritesTheDefaultsBeforeThePage)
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
    erp::presentation::QtApplication root(erp::testing::ui_app(), db.settings());
    ASSERT_TRUE(root.login("admin", "Velkordin2026", std::nullopt).accepted);

    std::unique_ptr<QWidget> page(root.local_page_factories().stock_page_factory());
    ASSERT_NE(qobject_cast<erp::presentation::StockPage*>(page.get()), nullptr);
    erp::testing::ScriptedDialogService boxes;
    erp::testing::settle();
    EXPECT_TRUE(boxes.calls().empty()) << "the overview read";

    // The product dialog offers what the factory wrote.
    QStringList offered;
    erp::testing::DialogAnswers answers;
    answers.answer_as<erp::presentation::ProductDialog>(
        [&offered](erp::presentation::ProductDialog& dialog) {
            for (QComboBox* box : dialog.findChildren<QComboBox*>()) {
                offered << box->currentText();
            }
            dialog.reject();
        });
    erp::testing::press(*page, "+ Yeni Stok");
    EXPECT_EQ(offered, (QStringList { "GENEL · Genel", "ADET · Adet" }));
    EXPECT_TRUE(boxes.calls().empty());
}

} // namespace
