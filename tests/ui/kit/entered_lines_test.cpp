// The kit's line table of entered lines and its row of figure cards.
#include "presentation/qt/widgets/card_row.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/line_table.h"
#include "support/refusals.h"
#include "support/screen_harness.h"

#include <QGridLayout>
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace erp::presentation;
using erp::testing::cell;
using erp::testing::cell_data;
using erp::testing::dec;
using erp::testing::header_texts;
using erp::testing::press_row_button;
using erp::testing::visible_rows;

// Feeds LineTable and CardRow small sets of data and reads back what they show. A LineTable gets
// its cells from text functions and its rows from show_lines, and reports a pressed button with
// the button's number and the index of its line. The test keeps its own lines, so a change shows
// only after another show_lines. CardRow is resized step by step to see on which line each card
// lands.
struct Line {
    QString name;
    int amount;
};

TEST(LineTableTest, RowsFollowTheLinesAndEachButtonNamesItsOwnLine)
{
    erp::testing::ui_app();
    QWidget parent;
    std::vector<Line> lines { { "Afiş", 10 }, { "Broşür", 20 }, { "Katalog", 30 } };
    LineTable<Line> table(
        { { "Ürün", [](const Line& l) { return l.name; } },
            { "Tutar", [](const Line& l) { return QString::number(l.amount); }, true } },
        { 0 }, { "Düzenle", "Sil" }, &parent);
    std::vector<std::pair<int, std::size_t>> clicks;
    table.on_button([&](int button, std::size_t line) {
        // Noted before the erase, so the index is the one the line had when its button was
        // pressed.
        clicks.emplace_back(button, line);
        if (button == 1) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
            // Shown again at once, so the next press gives an index into the shortened list.
            table.show_lines(lines);
        }
    });
    table.show_lines(lines);
    QTableView& view = *table.table();
    // Each row button takes a column of its own with an empty header: two text columns and two
    // buttons make four.
    EXPECT_EQ(header_texts(view), (QStringList { "Ürün", "Tutar", "", "" }));
    EXPECT_EQ(cell_data(view, 0, 1, Qt::TextAlignmentRole).toInt(),
        int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(table.lines().size(), 3U);

    press_row_button(view, "Sil", 0);
    press_row_button(view, "Düzenle", 1); // "Katalog", second after the removal
    press_row_button(view, "Sil", 1);
    // Removing row 0 leaves Broşür and Katalog; the edit and the second removal then both name
    // index 1, Katalog, and Broşür is left.
    EXPECT_EQ(clicks, (std::vector<std::pair<int, std::size_t>> { { 1, 0 }, { 0, 1 }, { 1, 1 } }));
    EXPECT_EQ(visible_rows(view), (std::vector<QStringList> { { "Broşür", "20", "", "" } }));
}

// The cells are the screen's own functions of a typed line (the engine's arithmetic among
// them): a line shown again with a new quantity shows its new amount, and the lines come back
// as they were given.
TEST(LineTableTest, CellsComeFromTheScreensFunctions)
{
    erp::testing::ui_app();
    QWidget parent;
    struct Priced {
        QString name;
        erp::core::Decimal quantity;
        erp::core::Decimal price;
    };
    // Must outlive the table, whose amount column holds it by reference.
    const auto amount = [](const Priced& l) { return l.quantity * l.price; };
    LineTable<Priced> table(
        { { "Açıklama", [](const Priced& l) { return l.name; } },
            { "Miktar", [](const Priced& l) { return quantity(l.quantity); }, true },
            { "Tutar", [&](const Priced& l) { return money(amount(l)); }, true } },
        { 0 }, {}, &parent);
    std::vector<Priced> lines { { "Tasarım hizmeti", dec("1"), dec("1234.5") },
        { "Baskı", dec("2"), dec("0.25") } };
    table.show_lines(lines);
    QTableView& view = *table.table();
    EXPECT_EQ(visible_rows(view),
        (std::vector<QStringList> {
            { "Tasarım hizmeti", "1", "₺1.234,50" }, { "Baskı", "2", "₺0,50" } }));

    lines[1].quantity = dec("3");
    // The new quantity reaches the cells only through this call; 3 * 0.25 then shows as ₺0,75.
    table.show_lines(lines);
    EXPECT_EQ(cell(view, 1, 2), "₺0,75");
    ASSERT_EQ(table.lines().size(), 2U);
    EXPECT_EQ(table.lines()[1].quantity, dec("3"));
    table.show_lines({});
    EXPECT_EQ(erp::testing::row_count(view), 0);
}

TEST(CardRowTest, CardsGoTwoToALineWhenTheyDoNotFit)
{
    erp::testing::ui_app();
    CardRow row;
    std::vector<QLabel*> cards;
    for (int i = 0; i < 4; ++i) {
        cards.push_back(new QLabel(QStringLiteral("₺30.534.083,75 kart %1").arg(i)));
        row.add(cards.back());
    }
    // The widths below are multiples of a card's own size hint, so the test doesn't depend on the
    // font.
    const int card = cards[0]->sizeHint().width();
    auto* grid = static_cast<QGridLayout*>(row.layout());
    const auto line_of = [&](QLabel* label) {
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(grid->indexOf(label), &r, &c, &rs, &cs);
        return r;
    };
    row.resize(card * 4 + 60, 80);
    row.show();
    erp::testing::settle();
    EXPECT_EQ(line_of(cards[3]), 0);
    row.resize(card * 3, 80);
    erp::testing::settle();
    EXPECT_EQ(line_of(cards[1]), 0);
    EXPECT_EQ(line_of(cards[2]), 1);
    row.resize(card + 5, 200);
    erp::testing::settle();
    EXPECT_EQ(line_of(cards[1]), 1);
    // The minimum must not exceed one card, or a window could never shrink the row to a single
    // column.
    EXPECT_LE(row.minimumSizeHint().width(), card);
}

} // namespace
