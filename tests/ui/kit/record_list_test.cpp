// The record list and the page actions over it: columns, search, filters, footer, sorting,
// the selection and the buttons that follow it.
#include "presentation/qt/read_only_mode.h"
#include "presentation/qt/widgets/flow_layout.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/record_model.h"
#include "support/screen_harness.h"

#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using namespace erp::presentation;
using erp::testing::select_row;
using erp::testing::visible_ids;
using erp::testing::visible_rows;

// A default-made Box draws a new id, but copies keep the id of their source. A vector filled with
// copies of one Box therefore has a single id on all its rows, while a copied record list still
// matches the records it came from.
struct Box {
    QUuid id = QUuid::createUuid();
    QString name {};
    QString kind {};
    int amount = 0;
    bool active = true;
};

// Builds the same page for each test: a list of three columns, a search field, a choice of kind
// and a footer that counts and sums. The parts are joined in SetUp, before rows are filled in, so
// a fill finds the search, the filter and the footer already connected.
class RecordListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&page);
        // After the heading and the text, a column says whether it is right-aligned, whether the
        // search looks in it, and what value it sorts by. The amount is right-aligned, left out of
        // the search and sorted by its number, since its text "9 TL" would sort after "100 TL".
        list = new RecordList<Box>(
            { { "Ad", [](const Box& b) { return b.name; }, false, true },
                { "Tür", [](const Box& b) { return b.kind; }, false, true },
                { "Tutar", [](const Box& b) { return QString::number(b.amount) + " TL"; }, true,
                    false, [](const Box& b) { return QVariant(b.amount); } } },
            0, &page);
        kind = new QComboBox(&page);
        // The empty string behind "Tümü" is what the filter below takes as no choice.
        kind->addItem("Tümü", QString());
        kind->addItem("Satış", "sale");
        const ListFrame frame = add_list_frame(
            &page, layout, "Ara...", list->table(), [this] { ++refreshes; }, "0 kayıt", { kind });
        search = frame.search;
        list->set_search(search);
        // Gets a record and the data of the chosen entry, not its text: "Satış" is compared as
        // "sale".
        list->add_filter(kind, [](const Box& b, const QVariant& choice) {
            return choice.toString().isEmpty() || b.kind == choice.toString();
        });
        // The footer receives the rows left by search and filter, and the number of rows filled
        // in. With 5 and -2 shown out of three records it reads "2 / 3 kayıt · 3".
        list->set_footer(frame.footer, [](const std::vector<const Box*>& shown, std::size_t all) {
            int total = 0;
            for (const Box* box : shown) {
                total += box->amount;
            }
            return QString("%1 / %2 kayıt · %3").arg(shown.size()).arg(all).arg(total);
        });
        footer = frame.footer;
    }

    // The comma expression starts the application before the first widget is built; members are
    // initialised before SetUp runs, so starting it there would be too late.
    std::unique_ptr<QWidget> owner = (erp::testing::ui_app(), std::make_unique<QWidget>());
    // Has to stay below owner, because members are initialised in the order they are declared and
    // this reference is taken from it.
    QWidget& page = *owner;
    RecordList<Box>* list = nullptr;
    QComboBox* kind = nullptr;
    QLineEdit* search = nullptr;
    QLabel* footer = nullptr;
    int refreshes = 0;
};

TEST_F(RecordListTest, FillsSearchesFiltersAndSums)
{
    list->fill({ { .name = "Straße", .kind = "sale", .amount = 5 },
        { .name = "İstanbul", .kind = "cost", .amount = 7 },
        { .name = "Ankara", .kind = "sale", .amount = -2 } });
    const QTableView& table = *list->table();
    EXPECT_EQ(erp::testing::header_texts(table), (QStringList { "Ad", "Tür", "Tutar" }));
    EXPECT_EQ(visible_rows(table)[0], (QStringList { "Straße", "sale", "5 TL" }));
    EXPECT_EQ(erp::testing::cell_data(table, 0, 2, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // Tests just the right-align bit, so a cell that gives no alignment at all, read as 0, passes
    // as well.
    EXPECT_EQ(erp::testing::cell_data(table, 0, 0, Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);
    // Until the table is sorted, the shown rows stand in the order of records().
    EXPECT_EQ(visible_ids(table)[1], list->records()[1].id);
    EXPECT_EQ(footer->text(), "3 / 3 kayıt · 10");

    // The blanks at the ends are dropped and case is folded fully, so "ß" and "SS" meet as the
    // same text.
    search->setText("  STRASSE ");
    EXPECT_EQ(footer->text(), "1 / 3 kayıt · 5");
    search->setText("5 TL"); // the amount column is not searched
    EXPECT_EQ(footer->text(), "0 / 3 kayıt · 0");
    search->clear();
    // Picks "sale": Straße with 5 and Ankara with -2 remain, which sum to 3.
    kind->setCurrentIndex(1);
    EXPECT_EQ(visible_rows(table).size(), 2U);
    EXPECT_EQ(footer->text(), "2 / 3 kayıt · 3");
    // Search and filter work together, so a row has to pass both; of the two sales just Ankara
    // matches.
    search->setText("ank");
    EXPECT_EQ(footer->text(), "1 / 3 kayıt · -2");
}

TEST_F(RecordListTest, RowsKeyedOnAnotherThreadAreSearchedAsAFillsRowsAre)
{
    // Typed before there are rows, so the standing search must be applied when the keyed rows
    // arrive.
    search->setText("ank");
    std::vector<Box> boxes(12000, Box { .name = "Bursa", .kind = "cost", .amount = 1 });
    boxes[7].name = "Ankara";
    // Keyed on a worker, as a page's read keys them, then swapped in here.
    KeyedRecords<Box> keyed;
    // The keyer is fetched on this thread, when the lambda is made, and the worker then uses it
    // without touching the list. Joining at once keeps keyed and boxes alive for the worker and
    // ends its writing before they are read here.
    std::thread([&keyed, &boxes, keyer = list->keyer()] { keyed = keyer(boxes); }).join();
    // One search key for each record; fewer would leave rows without a key to search by.
    ASSERT_EQ(keyed.keys.size(), boxes.size());
    list->fill_keyed(std::move(keyed));
    EXPECT_EQ(footer->text(), "1 / 12000 kayıt · 1");
    search->clear();
    EXPECT_EQ(footer->text(), "12000 / 12000 kayıt · 12000");
    // The long list's rows are let go of beside the window; the new ones are searched.
    list->fill(std::vector<Box>(3, Box { .name = "İzmir" }));
    search->setText("izmir");
    EXPECT_EQ(footer->text(), "3 / 3 kayıt · 0");
}

TEST_F(RecordListTest, ARefillUnderANarrowedSearchSearchesTheNewRowsAfresh)
{
    // The search "an" matches the second row and not the first. After the refill it is the other
    // way round, so a list that went on searching the remembered rows would look at Bursa alone
    // and show 0 of 2.
    list->fill({ { .name = "Bursa", .amount = 1 }, { .name = "Ankara", .amount = 2 } });
    search->setText("a");
    search->setText("an"); // narrowed: only the rows "a" matched were searched
    EXPECT_EQ(footer->text(), "1 / 2 kayıt · 2");
    // The first new row matches where the first old one did not.
    list->fill({ { .name = "Antalya", .amount = 3 }, { .name = "Bursa", .amount = 4 } });
    EXPECT_EQ(footer->text(), "1 / 2 kayıt · 3");
    // Narrowing once more must start from what the new rows gave: Antalya, with its amount of 3.
    search->setText("ant");
    EXPECT_EQ(footer->text(), "1 / 2 kayıt · 3");
}

TEST_F(RecordListTest, AFillIsPaintedAndItsColumnsFitTheNewTexts)
{
    // The page is given a size and shown, because column widths are checked and these depend on a
    // table that has been laid out.
    page.resize(900, 500);
    page.show();
    std::vector<Box> boxes(300, Box { .name = "Kısa", .kind = "sale", .amount = 1 });
    list->fill(boxes);
    erp::testing::settle();
    // As many rows again: the table changes only by its cells.
    const QString wide = "Anadolu Kalkınma ve Yatırım Bankası Genel Müdürlüğü";
    boxes[250].name = wide;
    // The number of rows stays 300, so the new width and the new text have to follow from changed
    // cells and not from added rows.
    list->fill(boxes);
    erp::testing::settle();
    QTableView& table = *list->table();
    // Row 250 lies far below what a page 500 pixels high can show, so measuring just the visible
    // rows would leave the column too narrow.
    EXPECT_GE(table.horizontalHeader()->sectionSize(0),
        QFontMetrics(table.font()).horizontalAdvance(wide));
    EXPECT_EQ(erp::testing::cell(table, 250, 0), wide);
    EXPECT_EQ(table.model()->data(table.model()->index(250, 0)).toString(), wide);
}

TEST_F(RecordListTest, SelectionSurvivesSortingAndARefill)
{
    std::vector<QString> seen;
    // Logs each report of the selection, with "-" for none, so that seen.back() tells what the
    // listener was told last.
    list->on_selection([&](const Box* box) { seen.push_back(box ? box->name : "-"); });
    QString opened;
    list->on_open([&](const Box& box) { opened = box.name; });
    list->set_sortable(true);
    list->fill({ { .name = "B", .amount = 10 }, { .name = "A", .amount = 9 },
        { .name = "C", .amount = 100 } });
    // A fill reports the selection even when there is none; buttons that follow the selection
    // depend on this for their first state.
    EXPECT_EQ(seen.back(), "-");
    // By number the order is 9, 10, 100, which is A, B, C. By text it would be "10 TL", "100 TL",
    // "9 TL", which is B, C, A.
    list->table()->sortByColumn(2, Qt::AscendingOrder); // by the number, not the text
    EXPECT_EQ(visible_rows(*list->table())[0][0], "A");
    EXPECT_EQ(visible_rows(*list->table())[2][0], "C");
    select_row(*list->table(), 0);
    ASSERT_NE(list->selected(), nullptr);
    EXPECT_EQ(list->selected()->name, "A");
    EXPECT_EQ(seen.back(), "A");
    // Sorting changes the shown order and leaves records() as filled; C is last in both, so the
    // ids agree at this place.
    EXPECT_EQ(visible_ids(*list->table())[2], list->records()[2].id);
    // Selects by id, wherever the record is shown: B is first in records() but second in the
    // sorted table.
    EXPECT_TRUE(list->select(list->records()[0].id));
    EXPECT_EQ(list->selected()->name, "B");
    erp::testing::double_click_row(*list->table(), 1);
    EXPECT_EQ(opened, "B");

    // A refill keeps the selected record selected, in the sorted place of its new row.
    std::vector<Box> again = list->records();
    // The copy keeps its ids, and the selection is found again by id. With 1000 B now sorts behind
    // A with 9 and C with 100, so it moves from the second row to the third.
    again[0].amount = 1000;
    list->fill(again);
    ASSERT_NE(list->selected(), nullptr);
    EXPECT_EQ(list->selected()->name, "B");
    EXPECT_EQ(list->selected()->amount, 1000);
    EXPECT_EQ(visible_rows(*list->table())[2][0], "B");
    EXPECT_EQ(seen.back(), "B");
    // Gone from the new rows, or hidden by the search: no selection.
    list->fill({ { .name = "D" } });
    EXPECT_EQ(list->selected(), nullptr);
    EXPECT_EQ(seen.back(), "-");
    // An id that is not in the list is answered with false.
    EXPECT_FALSE(list->select(QUuid::createUuid()));
    select_row(*list->table(), 0);
    search->setText("zzz");
    EXPECT_EQ(list->selected(), nullptr);
    EXPECT_EQ(seen.back(), "-");
}

TEST_F(RecordListTest, ARewrittenColumnIsShownAndSearchedAnew)
{
    bool long_names = false;
    // The column's text depends on long_names, which the list cannot see changing; the caller has
    // to ask for the rewrite. This second list shares the page's search field.
    auto* names = new RecordList<Box>(
        { { "Ad", [&](const Box& b) { return long_names ? b.name + " Bankası" : b.name; }, false,
            true } },
        0, &page);
    names->set_search(search);
    names->fill({ { .name = "Ova" }, { .name = "Poyraz" } });
    search->setText("bankası");
    EXPECT_TRUE(visible_rows(*names->table()).empty());
    long_names = true;
    // Writes the column's texts and their search keys again and applies the standing search to
    // them, so both rows appear without any new typing. If just the texts were renewed, the old
    // keys would keep the rows hidden.
    names->rewrite_column(0);
    EXPECT_EQ(visible_rows(*names->table()),
        (std::vector<QStringList> { { "Ova Bankası" }, { "Poyraz Bankası" } }));
}

TEST_F(RecordListTest, RowsTakeTheirColoursAndButtonsFromTheirRecords)
{
    // The second column has neither heading nor text; its last entry decides for each record
    // whether the cell holds a button.
    auto* rows = new RecordList<Box>(
        { { "Ad", [](const Box& b) { return b.name; } },
            { "", {}, false, false, {}, {}, [](const Box& b) { return b.active; } } },
        0, &page);
    // Gives the background and the text colour of a whole row; nullopt leaves the row as the table
    // draws it.
    rows->set_row_colours([](const Box& b) {
        return b.kind == "sale" ? std::optional<RowColours>({ QColor("#163d2a"), QColor("#b8f2c8") })
                                : std::nullopt;
    });
    rows->fill({ { .name = "A", .kind = "sale" }, { .name = "P", .active = false } });
    const QTableView& table = *rows->table();
    using erp::testing::cell_data;
    // The background is read from the first column and the text colour from the second, which
    // shows that the colours reach beyond one cell.
    EXPECT_EQ(cell_data(table, 0, 0, Qt::BackgroundRole).value<QBrush>().color(), QColor("#163d2a"));
    EXPECT_EQ(cell_data(table, 0, 1, Qt::ForegroundRole).value<QBrush>().color(), QColor("#b8f2c8"));
    // No colour has to mean no value at all, since an empty brush would still count as an answer
    // from the model.
    EXPECT_FALSE(cell_data(table, 1, 0, Qt::BackgroundRole).isValid());
    EXPECT_TRUE(cell_data(table, 0, 1, RecordModelBase::kButtonRole).toBool());
    EXPECT_FALSE(cell_data(table, 1, 1, RecordModelBase::kButtonRole).toBool());
    EXPECT_EQ(erp::testing::cell(table, 0, 1), "") << "a button cell has no text to search";
}

// A table narrower than its columns: the long texts give way and elide, the amounts and the
// short texts keep their width, so that nothing but the long texts is cut.
TEST_F(RecordListTest, LongTextsGiveWayWhenTheTableIsNarrow)
{
    page.resize(420, 400);
    page.show();
    const QString description = "Kurumsal kimlik, ambalaj ve katalog tasarımı ile baskı öncesi hazırlık";
    list->fill({ { .name = description, .kind = "sale", .amount = 123456789 } });
    erp::testing::settle();
    QTableView& table = *list->table();
    const QHeaderView& header = *table.horizontalHeader();
    const int used = header.sectionSize(0) + header.sectionSize(1) + header.sectionSize(2);
    // The three columns together must fit the visible width, so nothing has to be scrolled
    // sideways.
    EXPECT_LE(used, table.viewport()->width());
    EXPECT_LT(header.sectionSize(0), QFontMetrics(table.font()).horizontalAdvance(description));
    EXPECT_GE(header.sectionSize(2), QFontMetrics(table.font()).horizontalAdvance("123456789 TL"));
    EXPECT_GE(header.sectionSize(1), QFontMetrics(table.font()).horizontalAdvance("sale"));
    // Wide again: the description is whole.
    page.resize(1400, 400);
    erp::testing::settle();
    // header refers to the live header, so this reads the width after the resize. It shows that
    // the column grows back and does not stay at its narrow width.
    EXPECT_GE(header.sectionSize(0), QFontMetrics(table.font()).horizontalAdvance(description));
}

// What a menu shows of its entries: "text", "text (kapalı)" for a disabled one; a hidden one
// is left out, submenus not opened.
QStringList menu_entries(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* entry : menu.actions()) {
        if (entry->isVisible()) {
            texts.append(entry->text() + (entry->isEnabled() ? "" : " (kapalı)"));
        }
    }
    return texts;
}

// Each action is one QAction: its button and its menu entry read the same text, are enabled
// and shown alike as the selection decides, and read-only mode locks both.
TEST_F(RecordListTest, ActionsFollowTheSelectionInButtonsAndMenusAlike)
{
    auto* row = new FlowLayout;
    // SetUp gave the page a QVBoxLayout, so this cast holds; QLayout itself has no addLayout.
    static_cast<QBoxLayout*>(page.layout())->addLayout(row); // the page owns the row
    int runs = 0;
    auto* actions = new PageActions<Box>(&page);
    // The order matters, since the actions are addressed by index below. Conditions take a pointer
    // that is null when nothing is selected, so they must check it; a label takes a reference and
    // so needs a record. An action without a condition stays shown and enabled until read-only
    // mode.
    const QList<QAction*> all {
        actions->add(
            row, { .text = "Detay", .run = [&] { ++runs; }, .enabled = any_selected<Box> }),
        actions->add(row,
            { .text = "Pasife Al",
                .run = [] {},
                .enabled = any_selected<Box>,
                .label = [](const Box& b) { return b.active ? "Pasife Al" : "Aktifleştir"; } }),
        actions->add(row,
            { .text = "Satış",
                .run = [] {},
                .visible = [](const Box* b) { return b && b->kind == "sale"; } }),
        actions->add(row, { .text = "+ Yeni", .run = [] {}, .primary = true }),
    };
    QMenu menu;
    // The menu gets the very same QAction objects, so a change of text, state or visibility
    // reaches it without further work.
    menu.addActions(all); // as a context menu adds them
    // Connected before the fill, so the report that comes with the fill puts the buttons in their
    // state for no selection.
    list->on_selection([actions](const Box* box) { actions->update(box); });
    list->fill({ { .name = "A", .kind = "sale" }, { .name = "P", .active = false } });
    page.resize(800, 400);
    page.show();
    erp::testing::settle();
    // Writes the buttons in the same form as menu_entries writes the menu, so one expected list
    // serves both. Visibility is true just for widgets on a shown page, hence the show above.
    const auto buttons = [&] {
        QStringList texts;
        for (const QAction* action : all) {
            const QPushButton* button = actions->button_of(action);
            if (button->isVisible()) {
                texts.append(button->text() + (button->isEnabled() ? "" : " (kapalı)"));
            }
        }
        return texts;
    };
    EXPECT_EQ(actions->button_of(all[3])->objectName(), "primary");
    EXPECT_EQ(actions->button_of(all[0])->objectName(), "secondary");

    struct Case {
        const char* what;
        std::function<void()> step;
        QStringList shown;
    };
    // The steps run in order and each starts from the state the one before left. In the fifth step
    // the selected sale disappears, and the text stays "Pasife Al" although the new record is
    // passive, because a label is worked out from a selected record.
    const std::vector<Case> cases {
        { "no selection", [] {}, { "Detay (kapalı)", "Pasife Al (kapalı)", "+ Yeni" } },
        { "a passive record", [&] { select_row(*list->table(), 1); },
            { "Detay", "Aktifleştir", "+ Yeni" } },
        { "a sale", [&] { select_row(*list->table(), 0); },
            { "Detay", "Pasife Al", "Satış", "+ Yeni" } },
        { "a refill keeps the selection", [&] { list->fill(list->records()); },
            { "Detay", "Pasife Al", "Satış", "+ Yeni" } },
        { "the text is kept without a selection",
            [&] { list->fill({ { .name = "Q", .active = false } }); },
            { "Detay (kapalı)", "Pasife Al (kapalı)", "+ Yeni" } },
        { "read-only mode",
            [&] {
                select_row(*list->table(), 0);
                // "Detay" stays usable while the other two close. The text still follows the
                // record, so the locked action reads "Aktifleştir" for the passive Q.
                apply_read_only_mode(&page);
                erp::testing::settle();
            },
            { "Detay", "Aktifleştir (kapalı)", "+ Yeni (kapalı)" } },
    };
    for (const Case& c : cases) {
        c.step();
        EXPECT_EQ(buttons(), c.shown) << c.what;
        EXPECT_EQ(menu_entries(menu), c.shown) << c.what;
    }

    // Runs after read-only mode was applied, which shows as well that "Detay" still works there.
    actions->button_of(all[0])->click();
    all[0]->trigger();
    EXPECT_EQ(runs, 2) << "the button and the entry run the one action";
    select_row(*list->table(), 0);
    // A record is selected, so the action's own condition would allow it; the lock has to win over
    // a direct setEnabled too.
    all[1]->setEnabled(true);
    EXPECT_FALSE(all[1]->isEnabled()) << "a locked action stays locked";
}

// Actions behind a menu button: entries of its menu, as the actions stand when the menu opens;
// read-only mode locks them as it locks any other.
TEST_F(RecordListTest, AMenuButtonOffersItsActionsAsEntries)
{
    auto* row = new FlowLayout;
    static_cast<QBoxLayout*>(page.layout())->addLayout(row);
    int restores = 0;
    auto* actions = new PageActions<Box>(&page);
    // The run is empty because pressing this button opens its menu. Actions are then added to the
    // returned menu in place of the row.
    QMenu* corrections = actions->add_menu(row, { .text = "Düzeltme ▾", .run = {} });
    actions->add(corrections,
        { .text = "Geri Yükle",
            .run = [&] { ++restores; },
            .enabled = [](const Box* b) { return b && !b->active; } });
    actions->add(corrections,
        { .text = "Satış",
            .run = [] {},
            .visible = [](const Box* b) { return b && b->kind == "sale"; } });
    // One update reaches the entries in the menu too, although they have no button of their own.
    list->on_selection([actions](const Box* box) { actions->update(box); });
    list->fill({ { .name = "A", .kind = "sale" }, { .name = "P", .active = false } });
    page.resize(800, 400);
    page.show();
    erp::testing::settle();

    QPushButton* opener = erp::testing::find_button(page, "Düzeltme ▾");
    ASSERT_NE(opener, nullptr);
    ASSERT_EQ(opener->menu(), corrections);
    EXPECT_TRUE(opener->isVisible());
    EXPECT_EQ(erp::testing::find_button(page, "Geri Yükle"), nullptr)
        << "the entries stand behind the menu";
    // With nothing selected both conditions get a null pointer: restoring is shown disabled, and
    // the sale entry is hidden and so left out.
    EXPECT_EQ(menu_entries(*corrections), (QStringList { "Geri Yükle (kapalı)" }));
    // A is active and a sale, so restoring stays disabled and the sale entry appears; P, chosen
    // next, is passive and of no kind, which turns both round.
    select_row(*list->table(), 0);
    EXPECT_EQ(menu_entries(*corrections), (QStringList { "Geri Yükle (kapalı)", "Satış" }));
    select_row(*list->table(), 1);
    EXPECT_EQ(menu_entries(*corrections), (QStringList { "Geri Yükle" }));
    // The first entry is the restore, enabled now that P is selected; triggering a disabled action
    // would run nothing and leave the count at 0.
    corrections->actions().front()->trigger();
    EXPECT_EQ(restores, 1);

    // P is still selected, so the entry's own condition holds and its closing comes from the lock.
    // The opener closes with it.
    apply_read_only_mode(&page);
    EXPECT_FALSE(opener->isEnabled());
    EXPECT_EQ(menu_entries(*corrections), (QStringList { "Geri Yükle (kapalı)" }));
}

} // namespace
