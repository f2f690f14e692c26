/*
 * Implements the shared checks that refuse a value by throwing a ValidationError with a ready
 * sentence. The numeric ones all rest on fits_column, and the date ones on is_storable, so a limit
 * is defined in one place. Overloads for optional values let an absent value pass and leave
 * presence to required_text or the caller.
 */
#include "application/common/checks.h"

#include "application/common/normalize.h"

namespace erp::application::common {

namespace {

// The first value too large for the column: 10^18 for NUMERIC(20, 2), 10000 for NUMERIC(8, 4).
core::Decimal column_bound(NumericColumn column)
{
    core::Decimal bound(1);
    for (int i = 0; i < column.precision - column.scale; ++i) {
        bound *= 10;
    }
    return bound;
}

bool is_storable(const QDate& value)
{
    // Qt accepts years outside this range as valid dates, hence the separate year test. A null
    // date is invalid.
    return value.isValid() && value.year() >= 1 && value.year() <= 9999;
}

} // namespace

QString required_text(const QString& value, const QString& text)
{
    std::optional<QString> result = cleaned(value);
    if (!result) {
        throw core::ValidationError(text);
    }
    return std::move(*result);
}

void check_max_chars(const QString& value, qsizetype limit, const QString& text)
{
    // Counts characters rather than QString's UTF-16 units, so a letter stored as a surrogate pair
    // counts once.
    if (character_count(value) > limit) {
        throw core::ValidationError(text);
    }
}

void check_max_chars(const std::optional<QString>& value, qsizetype limit, const QString& text)
{
    if (value) {
        check_max_chars(*value, limit, text);
    }
}

QString max_chars_text(const QString& label, qsizetype limit)
{
    return QStringLiteral("%1 en fazla %2 karakter olabilir.").arg(label).arg(limit);
}

bool fits_column(const core::Decimal& value, NumericColumn column, core::Rounding rounding)
{
    const core::Decimal bound = column_bound(column);
    // Compare first: rounding a value far beyond the column could leave the decimal's range.
    if (value.abs() >= bound) {
        return false;
    }
    // Compared again because rounding can reach the bound: 9999.99995 in NUMERIC(8, 4) becomes
    // 10000.0000 and does not fit.
    return value.quantize(column.scale, rounding).abs() < bound;
}

core::Decimal checked_number(
    const core::Decimal& value, NumericColumn column, const QString& text, core::Rounding rounding)
{
    // The test and the result must use the same rounding, or a value could pass and then round up
    // to the bound.
    if (!fits_column(value, column, rounding)) {
        throw core::ValidationError(text);
    }
    return value.quantize(column.scale, rounding);
}

QString too_large_text(const QString& label)
{
    return QStringLiteral("%1 izin verilen en büyük değeri aşıyor.").arg(label);
}

core::Decimal checked_money(
    const core::Decimal& value, const QString& label, core::Rounding rounding)
{
    return checked_number(value, kAmountColumn, too_large_text(label), rounding);
}

QString invalid_date_text(const QString& label)
{
    return QStringLiteral("%1 geçerli bir tarih olmalıdır.").arg(label);
}

void check_date(const QDate& value, const QString& label)
{
    if (!is_storable(value)) {
        throw core::ValidationError(invalid_date_text(label));
    }
}

void check_date(const QDateTime& value, const QString& label)
{
    if (!value.isValid() || !is_storable(value.date())) {
        throw core::ValidationError(invalid_date_text(label));
    }
}

void check_date(const std::optional<QDate>& value, const QString& label)
{
    if (value) {
        check_date(*value, label);
    }
}

void check_date(const std::optional<QDateTime>& value, const QString& label)
{
    if (value) {
        check_date(*value, label);
    }
}

} // namespace erp::application::common
