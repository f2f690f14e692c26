/*
 * Turns an amount into screen text by choosing what stands before and after the digits, while
 * amount_text() writes the digits themselves. affixes() makes that choice from the style and the
 * currency for both public functions, so money_prefix() returns the same prefix that money_text()
 * writes. `Plain` takes its own path through plain_text() and never reaches affixes().
 */
#include "presentation/qt/widgets/money_text.h"

#include "presentation/qt/widgets/formatters.h"

namespace erp::presentation {

namespace {

struct Affixes {
    QString prefix;
    QString suffix;
};

Affixes affixes(const QString& currency, MoneyStyle style)
{
    if (style == MoneyStyle::CodeAfter) {
        return { {}, QLatin1Char(' ') + currency };
    }
    // Tested before the other codes, so `Lira` wins over the currency: `Lira` with "USD" still
    // gives "₺".
    if (style == MoneyStyle::Lira || currency == QLatin1String("TRY")) {
        return { QStringLiteral("₺"), {} };
    }
    if (currency == QLatin1String("USD")) {
        return { QStringLiteral("$"), {} };
    }
    if (currency == QLatin1String("EUR")) {
        return { QStringLiteral("€"), {} };
    }
    const bool pound = style == MoneyStyle::Shared || style == MoneyStyle::Symbol;
    if (pound && currency == QLatin1String("GBP")) {
        return { QStringLiteral("£"), {} };
    }
    if (currency == QLatin1String("XAU")) {
        if (style == MoneyStyle::Gold) {
            return { {}, QStringLiteral(" gr") };
        }
        if (style == MoneyStyle::GoldPrefix) {
            return { QStringLiteral("gr "), {} };
        }
    }
    // Codes that found no sign above end here: "GBP" gives "GBP " under `GoldPrefix` but "GBP"
    // under `Gold`.
    const bool blank = style == MoneyStyle::Shared || style == MoneyStyle::GoldPrefix;
    return { blank ? currency + QLatin1Char(' ') : currency, {} };
}

QString plain_text(const core::Decimal& value, const QString& currency)
{
    // The money digits with the two signs swapped: "1.234,50" -> "1,234.50".
    QString text = amount_text(value, QString());
    // A single pass swaps the signs; two replacements in a row would leave both signs the same.
    for (QChar& c : text) {
        if (c == QLatin1Char('.')) {
            c = QLatin1Char(',');
        } else if (c == QLatin1Char(',')) {
            c = QLatin1Char('.');
        }
    }
    return currency.isEmpty() ? text : text + QLatin1Char(' ') + currency;
}

} // namespace

QString money_text(
    const core::Decimal& value, const QString& currency, MoneyStyle style, int decimals)
{
    if (style == MoneyStyle::Plain) {
        return plain_text(value, currency);
    }
    const Affixes sign = affixes(currency, style);
    return amount_text(value, sign.prefix, sign.suffix, decimals);
}

QString money_prefix(const QString& currency, MoneyStyle style)
{
    return style == MoneyStyle::Plain ? QString() : affixes(currency, style).prefix;
}

} // namespace erp::presentation
