#pragma once

#include "core/decimal.h"
#include "core/exceptions.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

// The checks every service runs on its normalised command before it writes: presence, length,
// vocabulary, amounts that fit their column, real dates. Each throws the error family with the
// caller's Turkish sentence, so no bad input reaches the database.
namespace erp::application::common {

// The record, or NotFoundError with `text` when the repository found none.
template <typename T> T found_or(std::optional<T> value, const QString& text)
{
    if (!value) {
        throw core::NotFoundError(text);
    }
    return std::move(*value);
}

// Trimmed text, or ValidationError with `text` when nothing is left.
QString required_text(const QString& value, const QString& text);

// ValidationError with `text` when the value is longer than `limit` characters (code points).
void check_max_chars(const QString& value, qsizetype limit, const QString& text);
void check_max_chars(const std::optional<QString>& value, qsizetype limit, const QString& text);

// The consistent sentence for a limit the rules give no text of their own:
// "<label> en fazla <limit> karakter olabilir."
QString max_chars_text(const QString& label, qsizetype limit);

// Whether `value` is one of `allowed` (compared exactly, after the caller's normalisation).
template <typename Range> bool is_one_of(const QString& value, const Range& allowed)
{
    return std::any_of(std::begin(allowed), std::end(allowed),
        [&](const auto& candidate) { return value == QLatin1String(candidate); });
}
inline bool is_one_of(const QString& value, std::initializer_list<const char*> allowed)
{
    return std::any_of(allowed.begin(), allowed.end(),
        [&](const char* candidate) { return value == QLatin1String(candidate); });
}

// ValidationError with `text` unless `value` is one of `allowed`.
template <typename Range>
void check_one_of(const QString& value, const Range& allowed, const QString& text)
{
    if (!is_one_of(value, allowed)) {
        throw core::ValidationError(text);
    }
}
inline void check_one_of(
    const QString& value, std::initializer_list<const char*> allowed, const QString& text)
{
    if (!is_one_of(value, allowed)) {
        throw core::ValidationError(text);
    }
}

// Numeric columns: NUMERIC(precision, scale) holds values below 10^(precision - scale).
struct NumericColumn {
    int precision;
    int scale;
};
inline constexpr NumericColumn kAmountColumn { 20, 2 };
inline constexpr NumericColumn kQuantityColumn { 20, 4 };

// The refusal of a quantity of zero or less (stock movements, quote lines; the invoice dialog
// checks an entered line with it).
inline constexpr const char* kQuantityNotPositiveText = "Miktar sıfırdan büyük olmalıdır.";
inline constexpr NumericColumn kRateColumn { 20, 8 };
inline constexpr NumericColumn kPercentColumn { 8, 4 };

// Whether `value`, rounded to the column's scale, fits the column.
bool fits_column(const core::Decimal& value, NumericColumn column,
    core::Rounding rounding = core::Rounding::HalfEven);

// `value` rounded to the column's scale; ValidationError with `text` when it does not fit.
// Checked before rounding, so a value beyond the decimal's own range is refused, not overflowed.
core::Decimal checked_number(const core::Decimal& value, NumericColumn column, const QString& text,
    core::Rounding rounding = core::Rounding::HalfEven);

// An amount to 0.01 (half to even unless asked), refused with
// "<label> izin verilen en büyük değeri aşıyor." when its column cannot hold it.
core::Decimal checked_money(const core::Decimal& value,
    const QString& label = QStringLiteral("Tutar"),
    core::Rounding rounding = core::Rounding::HalfEven);

// The consistent sentence for a number too large for its column.
QString too_large_text(const QString& label);

// ValidationError with "<label> geçerli bir tarih olmalıdır." unless the value is a real date
// within the years 1 to 9999 (what the database and the screens can both hold).
void check_date(const QDate& value, const QString& label = QStringLiteral("Tarih"));
void check_date(const QDateTime& value, const QString& label = QStringLiteral("Tarih"));
void check_date(const std::optional<QDate>& value, const QString& label = QStringLiteral("Tarih"));
void check_date(
    const std::optional<QDateTime>& value, const QString& label = QStringLiteral("Tarih"));

// The consistent sentence for an invalid date.
QString invalid_date_text(const QString& label);

} // namespace erp::application::common
