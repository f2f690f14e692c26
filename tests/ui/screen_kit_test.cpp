#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/screen_kit.h"
#include "support/refusals.h"
#include "support/screen_harness.h"

#include <QDoubleSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace erp::presentation;
using erp::testing::dec;

namespace {

TEST(ScreenKitTest, SearchFoldsFullUnicodeCase)
{
    EXPECT_EQ(search_key(QStringLiteral("  USD  ")), QStringLiteral("usd"));
    // Full folding: the sharp s matches "ss", the capital dotted I its folded form.
    EXPECT_TRUE(
        matches_search(search_key(QStringLiteral("STRASSE")), { QStringLiteral("Straße") }));
    EXPECT_TRUE(matches_search(search_key(QStringLiteral("İ")), { QStringLiteral("i̇") }));
    EXPECT_TRUE(matches_search(QString(), { QStringLiteral("anything") }));
    // Cells are joined by a blank, so a search across two cells matches only with it.
    EXPECT_TRUE(matches_search(
        search_key("kasa-01 merkez"), { QStringLiteral("KASA-01"), QStringLiteral("Merkez") }));
    EXPECT_FALSE(matches_search(search_key("eur"), { QStringLiteral("TRY"), QStringLiteral("X") }));
}

TEST(ScreenKitTest, SpinValuesBecomeDecimalsThroughTheirShortestText)
{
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
        EXPECT_EQ(spin_decimal(c.value, c.decimals).to_string(), QString::fromLatin1(c.expected))
            << c.value;
    }
    erp::testing::ui_app();
    QDoubleSpinBox box;
    box.setDecimals(2);
    box.setRange(0, 1e12);
    box.setValue(1250.1);
    EXPECT_EQ(spin_decimal(box), dec("1250.10"));
}

TEST(ScreenKitTest, HtmlEscapesAllFiveCharacters)
{
    EXPECT_EQ(html_escaped(QStringLiteral("<a href=\"x\">Tom & 'Jerry'</a>")),
        QStringLiteral("&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;Jerry&#39;&lt;/a&gt;"));
    EXPECT_EQ(html_escaped(QStringLiteral("Şirket")), QStringLiteral("Şirket"));
}

TEST(ScreenKitTest, SafeFileNamePart)
{
    EXPECT_EQ(safe_file_name_part(QStringLiteral("TEK-2024/001")), QStringLiteral("TEK-2024_001"));
    EXPECT_EQ(safe_file_name_part(QStringLiteral("a:b*c?d\"e<f>g|h\\i")),
        QStringLiteral("a_b_c_d_e_f_g_h_i"));
    EXPECT_EQ(safe_file_name_part(QStringLiteral(" ..\u0000x\ty.. ")), QStringLiteral("_x_y"));
    EXPECT_EQ(safe_file_name_part(QStringLiteral("..")), QStringLiteral("dosya"));
    EXPECT_EQ(
        safe_file_name_part(QString(), 80, QStringLiteral("teklif")), QStringLiteral("teklif"));
    EXPECT_EQ(safe_file_name_part(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(
        safe_file_name_part(QStringLiteral("Müşteri Ünvanı")), QStringLiteral("Müşteri Ünvanı"));
}

TEST(ScreenKitTest, AmountTexts)
{
    EXPECT_EQ(amount_text(dec("-1234.5"), QStringLiteral("₺")), QStringLiteral("₺-1.234,50"));
    EXPECT_EQ(
        amount_text(dec("10.5"), QString(), QStringLiteral(" gr")), QStringLiteral("10,50 gr"));
    EXPECT_EQ(plain_amount(dec("1234.5")), QStringLiteral("1,234.50"));
    EXPECT_EQ(plain_amount(dec("-1234567.125")), QStringLiteral("-1,234,567.12"));
    EXPECT_EQ(plain_amount(dec("0")), QStringLiteral("0.00"));
    EXPECT_EQ(optional_text(QStringLiteral("   ")), std::nullopt);
    EXPECT_EQ(optional_text(QStringLiteral(" A-1 ")), QStringLiteral("A-1"));
}

TEST(ScreenKitTest, ClockSeamAndRowFilter)
{
    const QDateTime fixed(QDate(2024, 3, 5), QTime(14, 30), Qt::LocalTime);
    {
        erp::testing::FixedClock clock(fixed);
        EXPECT_EQ(screen_now(), fixed);
    }
    EXPECT_NE(screen_now(), fixed);

    erp::testing::ui_app();
    QTableWidget table(3, 2);
    const char* cells[3][2] = { { "A", "Kasa Bir" }, { "B", "ikinci" }, { "C", "ÜÇ" } };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            table.setItem(r, c, text_item(QString::fromUtf8(cells[r][c])));
        }
    }
    EXPECT_EQ(filter_rows(&table, QStringLiteral(" üç "), 2), 1);
    EXPECT_EQ(erp::testing::visible_rows(table),
        (std::vector<QStringList> { { QStringLiteral("C"), QStringLiteral("ÜÇ") } }));
    EXPECT_EQ(filter_rows(&table, QStringLiteral("kasa"), 1), 0); // only the first column
    EXPECT_EQ(filter_rows(&table, QString(), 1), 3);
}

} // namespace
