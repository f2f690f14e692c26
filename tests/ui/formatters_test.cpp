/*
 * Feeds decimal texts, plain numbers and date-times to the widgets' formatters and compares the
 * exact strings they return. Most tests walk a table of input and expected text, parse each input
 * as a Decimal and name it in a trace, so a failure points at its row. The same formatters then
 * get ints and doubles, which have to end in the same text as the parsed decimals. The tables also
 * fix the shared rounding rule: a tie goes to the even digit. The date test works under a zone it
 * sets itself and shares nothing with the others.
 */
#include "core/decimal.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/quantity_text.h"
#include "support/local_zone.h"

#include <gtest/gtest.h>
#include <limits>

namespace erp::presentation {
namespace {

using core::Decimal;

// One row of the money table. The value is kept as text so that ties such as 0.125 reach Decimal
// exactly.
struct MoneyCase {
    const char* value;
    const char* currency;
    const char* expected;
};

TEST(FormattersTest, Money)
{
    // Ties decide the rounding: 0.125 keeps its even 2 and gives 0,12, while 0.135 has an odd 3
    // and gives 0,14. A tie may also carry through every digit, as 999.995 does to 1.000,00. The
    // sign stands after the symbol, and a negative that rounds to zero loses it. A currency
    // without a symbol is written as its code and a space; lower-case "try" counts as such, so the
    // lookup is case-sensitive.
    const MoneyCase cases[] = {
        { "1234.5", "TRY", "₺1.234,50" },
        { "1234.567", "USD", "$1.234,57" },
        { "-5", "TRY", "₺-5,00" },
        { "-5", "XAU", "XAU -5,00" },
        { "5", "XAU", "XAU 5,00" },
        { "5", "try", "try 5,00" },
        { "0.125", "TRY", "₺0,12" },
        { "0.135", "TRY", "₺0,14" },
        { "999.995", "TRY", "₺1.000,00" },
        { "-1234.5", "EUR", "€-1.234,50" },
        { "1234567.891", "GBP", "£1.234.567,89" },
        { "100", "TRY", "₺100,00" },
        { "0", "TRY", "₺0,00" },
        { "-0.001", "TRY", "₺0,00" },
        { "1E+3", "TRY", "₺1.000,00" },
    };
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(c.value);
        // Expected texts are read as UTF-8 because the currency symbols lie outside Latin-1; the
        // codes are plain ASCII.
        EXPECT_EQ(money(Decimal::parse(c.value), QString::fromLatin1(c.currency)),
            QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(money(Decimal::parse("12")), QStringLiteral("₺12,00"));
}

TEST(FormattersTest, MoneyOfNumbersGoesThroughTheirShortestText)
{
    EXPECT_EQ(money(1234.5), QStringLiteral("₺1.234,50"));
    // The double is a hair below 0.135; its shortest text is not.
    EXPECT_EQ(money(0.135), QStringLiteral("₺0,14"));
    EXPECT_EQ(money(0.125), QStringLiteral("₺0,12"));
    EXPECT_EQ(money(999.995), QStringLiteral("₺1.000,00"));
    EXPECT_EQ(money(-5, QStringLiteral("XAU")), QStringLiteral("XAU -5,00"));
    EXPECT_EQ(money(1234567890123LL), QStringLiteral("₺1.234.567.890.123,00"));
    // The shortest text of this double is in exponent form, so the number path has to accept that
    // notation too.
    EXPECT_EQ(money(1e-05), QStringLiteral("₺0,00"));
    // NaN has no digits to round or group; it must come through as text rather than fail.
    EXPECT_EQ(money(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("₺NaN"));
}

TEST(FormattersTest, Quantity)
{
    // At most four decimals, trailing zeros dropped, a point as separator and no grouping. Ties go
    // to even here as well: 0.00015 becomes 0.0002, but 0.00005 becomes 0.
    const std::pair<const char*, const char*> cases[] = {
        { "2.5", "2.5" },
        { "3", "3" },
        { "10", "10" },
        { "1234.56789", "1234.5679" },
        { "0.00004", "0" },
        { "0.00015", "0.0002" },
        { "0.00005", "0" },
        { "-2.50", "-2.5" },
        { "100.0000", "100" },
        { "-0.00004", "0" },
        { "1E+2", "100" },
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(quantity(Decimal::parse(value)), QString::fromLatin1(expected));
    }
    EXPECT_EQ(quantity(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(quantity(1234.56789), QStringLiteral("1234.5679"));
    EXPECT_EQ(quantity(7), QStringLiteral("7"));
}

TEST(FormattersTest, QuantityTextAndFourPlaceAmounts)
{
    // The same four-place rounding as quantity(), but with a decimal comma and grouped thousands:
    // 1234567.12345 is a tie after the even 4, so it stays at ,1234.
    const std::pair<const char*, const char*> cases[] = {
        { "2.5", "2,5" },
        { "1000", "1.000" },
        { "1234567.12345", "1.234.567,1234" },
        { "0.00004", "0" },
        { "-1500.25", "-1.500,25" },
        { "-0.00004", "0" },
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(quantity_text(Decimal::parse(value)), QString::fromLatin1(expected));
    }
    // With four places asked for, zeros are padded instead of dropped: 12500.75 reads 12.500,7500.
    EXPECT_EQ(amount_text(Decimal::parse("12500.75"), QStringLiteral("₺"), {}, 4),
        QStringLiteral("₺12.500,7500"));
    EXPECT_EQ(amount_text(Decimal::parse("-0.12345"), QStringLiteral("$"), {}, 4),
        QStringLiteral("$-0,1234"));
    EXPECT_EQ(
        amount_text(Decimal::parse("3"), QStringLiteral("€"), {}, 4), QStringLiteral("€3,0000"));
}

TEST(FormattersTest, Percent)
{
    // The sign % leads, two decimals are fixed and, unlike money, thousands are not grouped.
    const std::pair<const char*, const char*> cases[] = {
        { "20", "%20,00" },
        { "7.5", "%7,50" },
        { "1234.5", "%1234,50" },
        { "-3", "%-3,00" },
        { "0.015", "%0,02" },
        { "0.005", "%0,00" },
        { "18.125", "%18,12" },
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(percent(Decimal::parse(value)), QString::fromLatin1(expected));
    }
    EXPECT_EQ(percent(7.5), QStringLiteral("%7,50"));
    EXPECT_EQ(percent(0.015), QStringLiteral("%0,02"));
    EXPECT_EQ(percent(20), QStringLiteral("%20,00"));
}

TEST(FormattersTest, DateTimesReadInTheComputersZone)
{
    // Must stay alive until the end of the test, since every expected text below is worked out for
    // this zone.
    const erp::testing::LocalZone istanbul("Europe/Istanbul"); // UTC+3 all year
    const auto utc = [](int y, int m, int d, int h, int min) {
        return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
    };
    struct Case {
        const char* what;
        QDateTime at;
        const char* text;
        QDate day;
    };
    // The day has to follow the converted time, not the stored date. For "another offset", 20:00
    // at -05:00 is 01:00 UTC on 2 March, hence 04:00 that day in Istanbul.
    const Case cases[] = {
        { "UTC", utc(2026, 3, 2, 11, 35), "02.03.2026 14:35", QDate(2026, 3, 2) },
        { "UTC late evening: the next day", utc(2026, 2, 3, 23, 59), "04.02.2026 02:59",
            QDate(2026, 2, 4) },
        { "UTC at the turn of the year", utc(2026, 12, 31, 22, 30), "01.01.2027 01:30",
            QDate(2027, 1, 1) },
        { "the local offset", QDateTime(QDate(2026, 3, 2), QTime(14, 35), Qt::OffsetFromUTC, 3 * 3600),
            "02.03.2026 14:35", QDate(2026, 3, 2) },
        { "another offset", QDateTime(QDate(2026, 3, 1), QTime(20, 0), Qt::OffsetFromUTC, -5 * 3600),
            "02.03.2026 04:00", QDate(2026, 3, 2) },
        { "a zone-less time is local already", QDateTime(QDate(2026, 3, 2), QTime(0, 10)),
            "02.03.2026 00:10", QDate(2026, 3, 2) },
        { "no time", QDateTime(), "", QDate() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(date_time_text(c.at), QString::fromLatin1(c.text));
        EXPECT_EQ(local_date(c.at), c.day);
    }
}

} // namespace
} // namespace erp::presentation
