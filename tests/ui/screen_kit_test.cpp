/*
 * Checks the text helpers and widget builders that screens share, from search keys and amount
 * texts to wrapping header buttons and fitted list columns. The text tests compare return values
 * alone. Tests that create widgets call ui_app() first, because a QWidget needs an application
 * object, and the layout tests then show the page and settle() before they read any size. The
 * column tests build their two-column list through pair_list, and each layout test has a page of
 * its own.
 */
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "presentation/qt/widgets/widget_builders.h"
#include "support/refusals.h"
#include "support/screen_harness.h"

#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace erp::presentation;
using erp::testing::dec;

namespace {

TEST(ScreenKitTest, SearchFoldsFullUnicodeCase)
{
    // The key is trimmed at both ends as well as folded, so stray blanks around the typed text do
    // not spoil a search.
    EXPECT_EQ(search_key(QStringLiteral("  USD  ")), QStringLiteral("usd"));
    // Full folding: the sharp s matches "ss", the capital dotted I its folded form.
    EXPECT_TRUE(
        matches_search(search_key(QStringLiteral("STRASSE")), { QStringLiteral("Straße") }));
    // The shown text is a small i followed by a combining dot, two characters, while the typed
    // capital is one.
    EXPECT_TRUE(matches_search(search_key(QStringLiteral("İ")), { QStringLiteral("i̇") }));
    // Turkish i in either case and with or without its dot: the search a Turkish user types.
    const struct {
        // Narrow literals hold UTF-8 bytes here, hence fromUtf8 below; fromLatin1 would break the
        // Turkish letters.
        const char* typed;
        const char* shown;
    } turkish[] = {
        { "istanbul", "İSTANBUL" },
        { "ISTANBUL", "İstanbul" },
        { "İZMİR", "izmir" },
        { "ışık", "IŞIK" },
        { "işık", "Işık Ltd." },
    };
    for (const auto& c : turkish) {
        EXPECT_TRUE(matches_search(search_key(QString::fromUtf8(c.typed)),
            { QString::fromUtf8(c.shown) }))
            << c.typed;
    }
    // Merging the forms of i must not merge other letters: the keys "işik" and "işlek" part at the
    // third letter.
    EXPECT_FALSE(matches_search(search_key(QStringLiteral("ışık")), { QStringLiteral("İŞLEK") }));
    // An empty key filters nothing, so a cleared search box shows the full list.
    EXPECT_TRUE(matches_search(QString(), { QStringLiteral("anything") }));
    // Cells are joined by a blank, so a search across two cells matches only with it.
    EXPECT_TRUE(matches_search(
        search_key("kasa-01 merkez"), { QStringLiteral("KASA-01"), QStringLiteral("Merkez") }));
    EXPECT_FALSE(matches_search(search_key("eur"), { QStringLiteral("TRY"), QStringLiteral("X") }));
}

// The Latin letters are folded one by one for speed: each folds as the full mappings fold it.
TEST(ScreenKitTest, LatinLettersFoldAsTheFullMappingsFoldThem)
{
    // Starts after the blank (0x20) and ends with U+017F, the last letter of Latin Extended-A.
    for (char16_t c = 0x21; c < 0x180; ++c) {
        const QString letter(QChar { c });
        QString full = full_case_fold(letter);
        // The full folding of İ is i plus the combining dot U+0307, and ı folds to itself.
        // Dropping the dot and replacing ı brings I, İ, ı and i to the one key "i", which the
        // search test relies on.
        full.remove(QChar(0x0307));
        full.replace(QChar(0x0131), QLatin1Char('i'));
        // The expected side is trimmed because the range holds the no-break space U+00A0, which
        // search_key trims away to nothing.
        EXPECT_EQ(search_key(letter), full.trimmed()) << "U+" << std::hex << int(c);
    }
}

TEST(ScreenKitTest, SpinValuesBecomeDecimalsThroughTheirShortestText)
{
    // The sum 0.1 + 0.2 has the shortest text 0.30000000000000004 and rounds to 0.30. The double
    // nearest 2.675 lies slightly below it, so rounding the binary value would give 2.67; its
    // shortest text is an exact tie and goes to the even 2.68. By the same rule 0.125 goes down to
    // 0.12.
    const struct {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        { 0.1, 2, "0.10" },
        { 0.1 + 0.2, 2, "0.30" },
        { 1234.5, 2, "1234.50" },
        { 999999999999.99, 2, "999999999999.99" },
        { 2.675, 2, "2.68" }, // shortest text 2.675, half to even on the decimal
        { 0.125, 2, "0.12" },
        { 1.23456789, 4, "1.2346" },
    };
    for (const auto& c : cases) {
        // Compared as text, so the trailing zero in "0.10" counts too.
        EXPECT_EQ(spin_decimal(c.value, c.decimals).to_string(), QString::fromLatin1(c.expected))
            << c.value;
    }
    erp::testing::ui_app();
    QDoubleSpinBox box;
    box.setDecimals(2);
    // The range has to be widened before the value is set: a spin box stops at 99.99 by default
    // and would clamp 1250.1 to that.
    box.setRange(0, 1e12);
    box.setValue(1250.1);
    EXPECT_EQ(spin_decimal(box), dec("1250.10"));
}

TEST(ScreenKitTest, HtmlEscapesAllFiveCharacters)
{
    // The ampersands of the entities are not escaped again: "<" gives "&lt;" and not "&amp;lt;".
    EXPECT_EQ(html_escaped(QStringLiteral("<a href=\"x\">Tom & 'Jerry'</a>")),
        QStringLiteral("&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;Jerry&#39;&lt;/a&gt;"));
    EXPECT_EQ(html_escaped(QStringLiteral("Şirket")), QStringLiteral("Şirket"));
}

TEST(ScreenKitTest, SafeFileNamePart)
{
    EXPECT_EQ(safe_file_name_part(QStringLiteral("TEK-2024/001")), QStringLiteral("TEK-2024_001"));
    // Each refused character becomes one underscore, so the length stays and neighbouring parts do
    // not run together.
    EXPECT_EQ(safe_file_name_part(QStringLiteral("a:b*c?d\"e<f>g|h\\i")),
        QStringLiteral("a_b_c_d_e_f_g_h_i"));
    // Blanks and dots go from both ends, while the null character and the tab become underscores.
    // QStringLiteral takes its length from the array, so the text does not end at the null.
    EXPECT_EQ(safe_file_name_part(QStringLiteral(" ..\u0000x\ty.. ")), QStringLiteral("_x_y"));
    // Nothing is left after trimming, so the fallback name steps in, here the default one.
    EXPECT_EQ(safe_file_name_part(QStringLiteral("..")), QStringLiteral("dosya"));
    EXPECT_EQ(
        safe_file_name_part(QString(), 80, QStringLiteral("teklif")), QStringLiteral("teklif"));
    EXPECT_EQ(safe_file_name_part(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    // Windows reserves CON and COM1 as device names in either case; an underscore makes them
    // ordinary names. Only the whole name counts, so "console" stays as it is.
    EXPECT_EQ(safe_file_name_part(QStringLiteral("con")), QStringLiteral("con_"));
    EXPECT_EQ(safe_file_name_part(QStringLiteral("COM1")), QStringLiteral("COM1_"));
    EXPECT_EQ(safe_file_name_part(QStringLiteral("console")), QStringLiteral("console"));
    EXPECT_EQ(
        safe_file_name_part(QStringLiteral("Müşteri Ünvanı")), QStringLiteral("Müşteri Ünvanı"));
}

TEST(ScreenKitTest, AmountTexts)
{
    // The symbol stands before the minus sign, thousands are grouped by a dot, and 1234.5 is
    // padded to two decimals after a comma.
    EXPECT_EQ(amount_text(dec("-1234.5"), QStringLiteral("₺")), QStringLiteral("₺-1.234,50"));
    EXPECT_EQ(
        amount_text(dec("10.5"), QString(), QStringLiteral(" gr")), QStringLiteral("10,50 gr"));
    // Text of blanks alone counts as no value, not as an empty one.
    EXPECT_EQ(optional_text(QStringLiteral("   ")), std::nullopt);
    EXPECT_EQ(optional_text(QStringLiteral(" A-1 ")), QStringLiteral("A-1"));
}

TEST(ScreenKitTest, ClockSeam)
{
    const QDateTime fixed(QDate(2024, 3, 5), QTime(14, 30), Qt::LocalTime);
    {
        // The fixed time holds only for this scope; the check after the brace proves that the real
        // clock is back.
        erp::testing::FixedClock clock(fixed);
        EXPECT_EQ(screen_now(), fixed);
    }
    EXPECT_NE(screen_now(), fixed);
}

} // namespace

namespace {

TEST(ScreenKitTest, HeaderButtonsWrapInsteadOfBeingCut)
{
    erp::testing::ui_app();
    QWidget page;
    auto* root = new QVBoxLayout(&page);
    const PageHeader header = page_header(QStringLiteral("Banka Yönetimi"), QStringLiteral("Alt"));
    QList<QPushButton*> buttons;
    for (const char* text : { "Detay / Ekstre", "Para Girişi", "Para Çıkışı", "Havale / Virman",
             "Kredi Kartları", "Pasife Al", "Kaldır", "+ Yeni Banka Hesabı" }) {
        // The buttons start without a parent and pass to the page once the header layout joins
        // root.
        buttons.append(normal_button(QString::fromUtf8(text)));
        header.actions->addWidget(buttons.back());
    }
    root->addLayout(header.header);
    // The stretch takes the spare height, so the header keeps its own.
    root->addStretch();

    // The same page goes from wide to narrow, so the buttons have to wrap again after having stood
    // on one line.
    for (const int width : { 1800, 700 }) {
        page.resize(width, 400);
        page.show();
        erp::testing::settle();
        // The distinct y positions give the number of lines the buttons occupy.
        QSet<int> lines;
        for (int i = 0; i < buttons.size(); ++i) {
            // A button narrower than its size hint would have its text cut.
            EXPECT_GE(buttons[i]->width(), buttons[i]->sizeHint().width()) << width;
            lines.insert(buttons[i]->y());
            // Compared only within a line, since x falls back when a new line begins.
            if (i > 0 && buttons[i]->y() == buttons[i - 1]->y()) {
                EXPECT_GT(buttons[i]->x(), buttons[i - 1]->x()); // order kept on a line
            }
        }
        // One check for both widths: exactly one line at 1800, more than one at 700.
        EXPECT_EQ(lines.size() == 1, width == 1800) << width;
        // Right-aligned: the last button ends at the header's right edge.
        EXPECT_NEAR(buttons.back()->geometry().right(),
            page.contentsRect().right() - root->contentsMargins().right(), 2);
    }
}

// Two text columns of a list, the first one stretching.
struct Pair {
    QString first;
    QString second;
};

RecordList<Pair>* pair_list(QWidget* page, const QString& first, const QString& second,
    std::optional<int> stretch = 0)
{
    // The getters turn a record into the texts of its row; stretch is the index of the column that
    // takes the spare width.
    return new RecordList<Pair>(
        { { first, [](const Pair& p) { return p.first; } },
            { second, [](const Pair& p) { return p.second; } } },
        stretch, page);
}

TEST(ScreenKitTest, AStretchColumnTakesTheSpareWidthAndGivesWayWhenNarrow)
{
    erp::testing::ui_app();
    QWidget page;
    page.resize(1600, 600);
    page.show();
    RecordList<Pair>* list = pair_list(&page, QStringLiteral("Banka"), QStringLiteral("IBAN"));
    list->fill({ { QStringLiteral("Anadolu Kalkınma ve Yatırım Bankası"),
        QStringLiteral("TR33 0006 1005 1978 6457 8413 26") } });
    QTableView* table = list->table();
    QHeaderView* header = table->horizontalHeader();
    table->resize(1200, 300);
    table->show();
    erp::testing::settle();
    // Wide: the stretch column takes what the other leaves, the other keeps its contents' width.
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1), table->viewport()->width());
    EXPECT_GE(header->sectionSize(1), table->sizeHintForIndex(table->model()->index(0, 1)).width());
    // Well under half of the 1200 pixels: the spare width is not shared between the columns.
    EXPECT_LT(header->sectionSize(1), 600);
    table->resize(200, 300);
    erp::testing::settle();
    // Narrow: the stretch column gives way to its floor first, then the other.
    EXPECT_EQ(header->sectionSize(0), 90);
    // The first column holds 90 of at most 200 pixels and the second takes exactly the rest, so
    // nothing scrolls yet.
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1), table->viewport()->width());
    // Narrower than both floors: the table scrolls.
    table->resize(150, 300);
    erp::testing::settle();
    EXPECT_EQ(header->sectionSize(1), 90);
    // Two floors of 90 make 180, more than the 150 the table has.
    EXPECT_GT(header->sectionSize(0) + header->sectionSize(1), table->viewport()->width());
    // In Fixed mode the header neither stretches sections by itself nor lets the user drag them,
    // so the widths checked above are those the list sets.
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST(ScreenKitTest, AColumnShownLaterFitsItsTexts)
{
    erp::testing::ui_app();
    QWidget page;
    page.resize(1600, 600);
    page.show();
    RecordList<Pair>* list = pair_list(&page, QStringLiteral("Kod"), QStringLiteral("Tutar"));
    QTableView* table = list->table();
    // Hidden before the fill, so the width of the column has to be found when it is shown, not
    // when the rows arrive.
    table->setColumnHidden(1, true);
    const QString amount = QStringLiteral("₺1.234.567.890,00");
    list->fill({ { QStringLiteral("K1"), amount } });
    table->resize(900, 200);
    table->show();
    erp::testing::settle();
    table->setColumnHidden(1, false);
    erp::testing::settle();
    // The bare text width is a lower bound; cell margins come on top of it.
    EXPECT_GE(table->horizontalHeader()->sectionSize(1),
        QFontMetrics(table->font()).horizontalAdvance(amount));
}

TEST(ScreenKitTest, ColumnsFitTheWidestTextOfManyRows)
{
    erp::testing::ui_app();
    QWidget page;
    page.resize(1600, 600);
    page.show();
    // The second column stretches here, so the first has to fit its own texts.
    RecordList<Pair>* list = pair_list(&page, QStringLiteral("Kod"), QStringLiteral("Ad"), 1);
    std::vector<Pair> rows;
    for (int row = 0; row < 5000; ++row) {
        rows.push_back({ QStringLiteral("K%1").arg(row), QStringLiteral("Ad") });
    }
    // Far below the first rows, and not the longest text by far.
    const QString wide = QStringLiteral("WWWWWWWWWWWW");
    // One wide text among 5000 rows: measuring only the visible or the first rows would leave it
    // cut.
    rows[4321].first = wide;
    list->fill(std::move(rows));
    QTableView* table = list->table();
    table->resize(900, 300);
    table->show();
    erp::testing::settle();
    EXPECT_GE(table->horizontalHeader()->sectionSize(0),
        QFontMetrics(table->font()).horizontalAdvance(wide));
    EXPECT_EQ(table->horizontalHeader()->sectionSize(0) + table->horizontalHeader()->sectionSize(1),
        table->viewport()->width());
}

} // namespace
