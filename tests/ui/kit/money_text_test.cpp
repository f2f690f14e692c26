// The money forms of the screens, one table of cases.
#include "presentation/qt/widgets/money_text.h"
#include "support/refusals.h"

#include <gtest/gtest.h>

namespace {

using erp::presentation::money_text;
using erp::presentation::MoneyStyle;
using erp::testing::dec;

TEST(MoneyTextTest, EveryStyleWritesItsForm)
{
    // Every style but Plain writes a comma for decimals and dots for groups; Plain turns them
    // round and puts the code last. Ties go to the even digit: 999.995 becomes 1.000,00 but 0.125
    // becomes 0,12. The minus stands after a symbol, as in "$-5,00". Shared knows "TRY" but not
    // "try", which it writes as a plain code, and Lira writes ₺ even for USD.
    const struct {
        const char* value;
        const char* currency;
        MoneyStyle style;
        const char* expected;
    } cases[] = {
        { "1234.5", "TRY", MoneyStyle::Shared, "₺1.234,50" },
        { "-5", "USD", MoneyStyle::Shared, "$-5,00" },
        { "7", "GBP", MoneyStyle::Shared, "£7,00" },
        { "-5", "XAU", MoneyStyle::Shared, "XAU -5,00" },
        { "5", "try", MoneyStyle::Shared, "try 5,00" },
        { "999.995", "TRY", MoneyStyle::Shared, "₺1.000,00" },
        { "0.125", "EUR", MoneyStyle::Symbol, "€0,12" },
        { "7", "GBP", MoneyStyle::Symbol, "£7,00" },
        { "7", "CHF", MoneyStyle::Symbol, "CHF7,00" },
        { "10.5", "XAU", MoneyStyle::Gold, "10,50 gr" },
        { "-10.5", "XAU", MoneyStyle::Gold, "-10,50 gr" },
        { "7", "GBP", MoneyStyle::Gold, "GBP7,00" },
        { "1250", "TRY", MoneyStyle::Gold, "₺1.250,00" },
        { "10.5", "XAU", MoneyStyle::GoldPrefix, "gr 10,50" },
        { "7", "GBP", MoneyStyle::GoldPrefix, "GBP 7,00" },
        { "-1234.5", "USD", MoneyStyle::Lira, "₺-1.234,50" },
        { "1234.5", "", MoneyStyle::Lira, "₺1.234,50" },
        { "1234.5", "TRY", MoneyStyle::Plain, "1,234.50 TRY" },
        { "-1234567.891", "", MoneyStyle::Plain, "-1,234,567.89" },
    };
    for (const auto& c : cases) {
        // The codes are plain ASCII, so Latin-1 is enough for them; the expected texts hold ₺ and
        // €, which Latin-1 lacks, and are read as UTF-8.
        EXPECT_EQ(money_text(dec(c.value), QString::fromLatin1(c.currency), c.style),
            QString::fromUtf8(c.expected))
            << c.value << " " << c.currency << " " << static_cast<int>(c.style);
    }
}

} // namespace
