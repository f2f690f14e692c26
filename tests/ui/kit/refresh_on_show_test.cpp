// A page that reads again when it comes into view: one read for its construction and first
// show, one more for each later show, none while it stays hidden.
#include "presentation/qt/widgets/refresh_on_show.h"
#include "support/screen_harness.h"

#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(RefreshOnShowTest, ReadsOnceForTheFirstShowAndAgainEachTimeThePageComesBack)
{
    erp::testing::ui_app();
    QTabWidget tabs;
    auto* page = new QWidget;
    int reads = 0;
    new erp::presentation::RefreshOnShow(page, [&] { ++reads; });
    tabs.addTab(page, "Kasa");
    tabs.addTab(new QWidget, "Banka");
    tabs.show();
    erp::testing::settle();
    EXPECT_EQ(reads, 1) << "the construction and the first show share one read";

    tabs.setCurrentIndex(1);
    erp::testing::settle();
    EXPECT_EQ(reads, 1) << "a hidden page reads nothing";
    tabs.setCurrentIndex(0);
    erp::testing::settle();
    EXPECT_EQ(reads, 2);
}

} // namespace
