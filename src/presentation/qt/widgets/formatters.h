#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <concepts>

namespace erp::presentation {

// Display formats of amounts, rounded half to even. A floating-point value is first taken
// through its shortest text form, so 0.1 is the decimal 0.1.

// "₺1.234,50": money_text's shared form (MoneyStyle::Shared): two decimals, "." between
// thousands, "," before the decimals, prefixed by "₺" (TRY), "$" (USD), "€" (EUR), "£" (GBP) or
// any other code and a blank; the minus sign follows the prefix ("₺-5,00").
QString money(const core::Decimal& value, const QString& currency = QStringLiteral("TRY"));
// The money digits with a caller's prefix and suffix, for pages whose money text differs from
// money(): "{prefix}[-]1.234,50{suffix}", two decimals (or `decimals`) half to even.
QString amount_text(const core::Decimal& value, const QString& prefix, const QString& suffix = {},
    int decimals = 2);
QString money(double value, const QString& currency = QStringLiteral("TRY"));
template <std::integral T> QString money(T value, const QString& currency = QStringLiteral("TRY"))
{
    return money(core::Decimal(static_cast<long long>(value)), currency);
}

// "1234.5679": at most four decimals, "." as decimal sign, no grouping, no trailing zeros.
QString quantity(const core::Decimal& value);
QString quantity(double value);
template <std::integral T> QString quantity(T value)
{
    return quantity(core::Decimal(static_cast<long long>(value)));
}

// "%7,50": two decimals, "," as decimal sign, no grouping, "%" in front.
QString percent(const core::Decimal& value);
QString percent(double value);
template <std::integral T> QString percent(T value)
{
    return percent(core::Decimal(static_cast<long long>(value)));
}

// "02.03.2026 14:35": an instant as the computer's wall clock ("dd.MM.yyyy HH:mm"), whatever
// offset it was stored or sent with; a time without zone is taken as local already. Empty for
// an invalid value.
QString date_time_text(const QDateTime& at);
// The computer's calendar day of an instant (the day a user reads beside its time).
QDate local_date(const QDateTime& at);

} // namespace erp::presentation
