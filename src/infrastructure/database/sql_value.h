#pragma once

#include "core/date_time.h"
#include "core/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace erp::infrastructure::database {

// One statement parameter in PostgreSQL's text form, or NULL. Built implicitly from the value
// types of the records, so parameters read as `{ code, company_id, amount }`.
//
// NULL comes from std::nullopt, nullptr, an empty std::optional, a null QUuid and an invalid
// QDate, QDateTime or core::DateTime. A QString is always text (a null QString is "").
// A QDateTime is written with its UTC offset; a core::DateTime as it is (with or without one).
class SqlValue {
public:
    SqlValue(std::nullopt_t) { }
    SqlValue(std::nullptr_t) { }
    SqlValue(const QString& value);
    SqlValue(const char* value);
    SqlValue(std::string value);
    SqlValue(std::string_view value);
    // UTF-8 text as it is, e.g. JSON from QJsonDocument::toJson(); a null QByteArray is "".
    SqlValue(const QByteArray& value);
    SqlValue(const QUuid& value);
    SqlValue(const core::Decimal& value);
    SqlValue(bool value);
    SqlValue(int value);
    SqlValue(long long value);
    SqlValue(const QDate& value);
    SqlValue(const QDateTime& value);
    SqlValue(const core::DateTime& value);
    // Other integer types (long, std::size_t, qint64 ...) without ambiguity.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, int> && !std::same_as<T, long long>)
        SqlValue(T value)
        : text_(std::to_string(value))
    {
    }
    template <typename T> SqlValue(const std::optional<T>& value)
    {
        if (value) {
            *this = SqlValue(*value);
        }
    }
    // Money and quantities are Decimal; a double has no exact text form.
    SqlValue(double) = delete;
    SqlValue(float) = delete;

    bool is_null() const { return !text_.has_value(); }
    // The text form; empty for NULL.
    const std::string& text() const;

private:
    std::optional<std::string> text_;
};

} // namespace erp::infrastructure::database
