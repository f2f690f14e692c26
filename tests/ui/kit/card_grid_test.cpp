// The card grid: as many equal columns as the widest card allows, never more than asked.
#include "presentation/qt/widgets/card_grid.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "support/screen_harness.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

using erp::presentation::CardGrid;

// Lays out ten cards at widths on both sides of a column step and checks the column count and that
// no figure label is narrower than its text.
TEST(CardGridTest, ANarrowGridTakesFewerColumnsSoNoFigureIsCut)
{
    erp::testing::ui_app();
    CardGrid grid(5);
    for (int i = 0; i < 10; ++i) {
        grid.add(erp::presentation::metric_card(
            QStringLiteral("Kart %1").arg(i), QStringLiteral("₺1.284.500,75"), nullptr));
    }
    const int card = grid.minimumSizeHint().width();
    struct Case {
        int width;
        int columns;
    };
    // With a gap of 10, n columns need n * card + 10 * (n - 1): 3 * card + 19 is one pixel short
    // and stays at two, 3 * card + 20 gives three. The last width is held at five by the
    // constructor's limit.
    for (const Case c : { Case { card, 1 }, Case { 2 * card + 10, 2 }, Case { 3 * card + 19, 2 },
             Case { 3 * card + 20, 3 }, Case { 20 * card, 5 } }) {
        grid.resize(c.width, grid.heightForWidth(c.width));
        grid.show();
        erp::testing::settle();
        EXPECT_EQ(grid.columns_shown(), c.columns) << c.width;
        for (auto* value : grid.findChildren<QLabel*>(QStringLiteral("metricValue"))) {
            EXPECT_GE(value->width(), value->sizeHint().width()) << c.width;
        }
    }
}

} // namespace
