#pragma once

#include "core/date_time.h"
#include "core/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace erp::infrastructure::database {

namespace detail {

struct ResultData;

template <typename T> struct is_optional : std::false_type {
};
template <typename T> struct is_optional<std::optional<T>> : std::true_type {
};

// Conversions from PostgreSQL's text form; `column` only names the field in error texts.
QString field_as(std::string_view text, std::string_view column, std::type_identity<QString>);
std::string field_as(
    std::string_view text, std::string_view column, std::type_identity<std::string>);
QUuid field_as(std::string_view text, std::string_view column, std::type_identity<QUuid>);
core::Decimal field_as(
    std::string_view text, std::string_view column, std::type_identity<core::Decimal>);
bool field_as(std::string_view text, std::string_view column, std::type_identity<bool>);
int field_as(std::string_view text, std::string_view column, std::type_identity<int>);
long long field_as(std::string_view text, std::string_view column, std::type_identity<long long>);
QDate field_as(std::string_view text, std::string_view column, std::type_identity<QDate>);
// With the value's offset (UTC as the sessions run in UTC), to the millisecond.
QDateTime field_as(std::string_view text, std::string_view column, std::type_identity<QDateTime>);
core::DateTime field_as(
    std::string_view text, std::string_view column, std::type_identity<core::DateTime>);

} // namespace detail

// One row of a result, read by column name (or position) with typed getters:
//
//   row.get<QString>("code"), row.get<core::Decimal>("amount"),
//   row.get<std::optional<QDate>>("due_date")
//
// Types: QString, std::string, QUuid, core::Decimal, bool, int, long long, QDate, QDateTime,
// core::DateTime, and std::optional of each for columns that may be NULL. Reading NULL into a
// non-optional type, an unknown column or text of the wrong form throws std::logic_error.
class SqlRow {
public:
    template <typename T> T get(std::string_view column) const
    {
        return convert<T>(raw(column_index(column)), column);
    }
    template <typename T> T get(int index) const
    {
        return convert<T>(raw(checked_index(index)), column_name(index));
    }

    bool is_null(std::string_view column) const;
    int size() const;
    std::string column_name(int index) const;

private:
    friend class SqlResult;
    SqlRow(std::shared_ptr<const detail::ResultData> data, int row);

    int column_index(std::string_view column) const;
    int checked_index(int index) const;
    // The field's text, or no value for NULL.
    std::optional<std::string_view> raw(int index) const;
    [[noreturn]] static void null_field(std::string_view column);

    template <typename T>
    static T convert(const std::optional<std::string_view>& text, std::string_view column)
    {
        if constexpr (detail::is_optional<T>::value) {
            if (!text) {
                return std::nullopt;
            }
            return detail::field_as(*text, column, std::type_identity<typename T::value_type> {});
        } else {
            if (!text) {
                null_field(column);
            }
            return detail::field_as(*text, column, std::type_identity<T> {});
        }
    }

    std::shared_ptr<const detail::ResultData> data_;
    int row_ = 0;
};

} // namespace erp::infrastructure::database
