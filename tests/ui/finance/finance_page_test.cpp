// The page "Finans": two tabs over the cash and bank page factories.
#include "presentation/qt/finance_page.h"
#include "support/screen_harness.h"

#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using erp::presentation::FinancePage;

// Builds the page over stub factories that note their calls, then checks the order of the tabs and
// that both are built at once, not on first view. A second case lets one factory throw and expects
// the exception to leave the constructor.
TEST(FinancePageTest, BothFactoriesBuildTheirTabOnceCashFirst)
{
    erp::testing::ui_app();
    QStringList calls;
    FinancePage page(
        [&] {
            calls.append("cash");
            return new QLabel("kasa");
        },
        [&] {
            calls.append("bank");
            return new QLabel("banka");
        });
    EXPECT_EQ(calls, (QStringList { "cash", "bank" }));
    EXPECT_EQ(page.findChild<QLabel*>("pageTitle")->text(), "Finans Merkezi");
    EXPECT_EQ(page.findChild<QLabel*>("pageSubtitle")->text(),
        "Kasa, banka hesapları ve virmanları tek ekrandan yönetin.");
    auto* tabs = page.findChild<QTabWidget*>();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Kasa");
    EXPECT_EQ(tabs->tabText(1), "Banka");
    EXPECT_EQ(tabs->currentIndex(), 0);
    tabs->setCurrentIndex(1);
    // Still two calls: showing the bank tab reuses the widget built at the start.
    EXPECT_EQ(calls.size(), 2);
}

TEST(FinancePageTest, AFailingFactoryReachesWhoeverBuildsThePage)
{
    erp::testing::ui_app();
    // The return type is spelled out because a lambda that only throws would otherwise return
    // void, which does not convert to a widget pointer.
    EXPECT_THROW(FinancePage([] { return new QLabel; },
                     []() -> QWidget* { throw std::runtime_error("banka yok"); }),
        std::runtime_error);
}

} // namespace
