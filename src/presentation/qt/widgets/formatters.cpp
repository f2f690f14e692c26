/*
 * Turns amounts, quantities, percentages and times into display text. Each double overload asks
 * from_double for a Decimal and then uses the Decimal overload, so both round alike; NaN and
 * infinities have no Decimal and become a fixed word instead. Rounding is done on the Decimal,
 * before its text is split, grouped or trimmed.
 */
#include "presentation/qt/widgets/formatters.h"

#include "presentation/qt/widgets/money_text.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace erp::presentation {

namespace {

using core::Decimal;
using core::Rounding;

// The shortest text that reads back as the same double; no value for NaN and infinities.
std::optional<Decimal> from_double(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the error code needs no look. It gives 2.675 as exactly that decimal, though the binary
    // value lies slightly below it.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Decimal::parse(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

QString non_finite_text(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

// Digits of the whole part with `separator` between groups of three.
QString grouped(const QString& digits, QChar separator)
{
    QString out;
    const qsizetype count = digits.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Counts from the right: in "1234567" a separator goes before index 1 and index 4, giving
        // 1.234.567.
        if (i > 0 && (count - i) % 3 == 0) {
            out += separator;
        }
        out += digits.at(i);
    }
    return out;
}

} // namespace

QString amount_text(
    const Decimal& value, const QString& prefix, const QString& suffix, int decimals)
{
    const Decimal rounded = value.quantize(decimals, Rounding::HalfEven);
    // abs() keeps the minus out of the digit grouping, and it is put back after the prefix:
    // -1234.5 is split as 1234.50 and ends as -1.234,50.
    const QString plain = rounded.abs().to_string(); // "1234.50"
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? plain : plain.left(point);
    const QString fraction
        = (point < 0 ? QString() : plain.mid(point + 1)).leftJustified(decimals, QLatin1Char('0'));
    return prefix + (rounded.is_negative() ? QStringLiteral("-") : QString())
        + grouped(whole, QLatin1Char('.')) + QLatin1Char(',') + fraction + suffix;
}

QString money(const Decimal& value, const QString& currency)
{
    return money_text(value, currency, MoneyStyle::Shared);
}

QString money(double value, const QString& currency)
{
    const std::optional<Decimal> decimal = from_double(value);
    return decimal ? money(*decimal, currency)
                   : money_prefix(currency, MoneyStyle::Shared) + non_finite_text(value);
}

QString quantity(const Decimal& value)
{
    QString text = value.quantize(4, Rounding::HalfEven).to_string();
    // Without a point the zeros belong to the number: 100 must not become 1. With one, 3.0000
    // loses its zeros and then the point.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    return text;
}

QString quantity(double value)
{
    const std::optional<Decimal> decimal = from_double(value);
    return decimal ? quantity(*decimal) : non_finite_text(value);
}

QString percent(const Decimal& value)
{
    return QLatin1Char('%')
        + value.quantize(2, Rounding::HalfEven)
              .to_string()
              .replace(QLatin1Char('.'), QLatin1Char(','));
}

QString percent(double value)
{
    const std::optional<Decimal> decimal = from_double(value);
    return decimal ? percent(*decimal) : QLatin1Char('%') + non_finite_text(value);
}

QString date_time_text(const QDateTime& at)
{
    return at.isValid() ? at.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

QDate local_date(const QDateTime& at)
{
    // Converted as in date_time_text, so day and time agree: 22:30 UTC on 1 March is 2 March at
    // UTC+3.
    return at.isValid() ? at.toLocalTime().date() : QDate();
}

} // namespace erp::presentation
