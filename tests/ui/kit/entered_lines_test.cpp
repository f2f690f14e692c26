// The kit's line table of entered lines and its row of figure cards.
#include "presentation/qt/widgets/card_row.h"
#include "presentation/qt/widgets/line_table.h"
#include "support/screen_harness.h"

#include <QGridLayout>
#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace erp::presentation;
using erp::testing::press;
using erp::testing::visible_rows;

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
        clicks.emplace_back(button, line);
        if (button == 1) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
            table.show_lines(lines);
        }
    });
    table.show_lines(lines);
    EXPECT_EQ(erp::testing::header_texts(*table.table()), (QStringList { "Ürün", "Tutar", "" }));
    EXPECT_EQ(table.table()->item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

    press(*table.table()->cellWidget(0, 2), "Sil");
    press(*table.table()->cellWidget(1, 2), "Düzenle"); // "Katalog", second after the removal
    press(*table.table()->cellWidget(1, 2), "Sil");
    EXPECT_EQ(clicks, (std::vector<std::pair<int, std::size_t>> { { 1, 0 }, { 0, 1 }, { 1, 1 } }));
    EXPECT_EQ(visible_rows(*table.table()), (std::vector<QStringList> { { "Broşür", "20", "" } }));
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
    EXPECT_LE(row.minimumSizeHint().width(), card);
}

} // namespace
