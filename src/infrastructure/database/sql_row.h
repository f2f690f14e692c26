#pragma once

#include "core/date_time.h"
#include "core/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace erp::infrastructure::database {

namespace detail {

struct ResultData;
struct RecentTexts;

// The repeated texts of one part of a result read on several threads (SqlResult::records).
class TextMemo {
public:
    TextMemo();
    ~TextMemo();
    TextMemo(const TextMemo&) = delete;
    TextMemo& operator=(const TextMemo&) = delete;
    std::vector<RecentTexts>* get() { return texts_.get(); }

private:
    std::unique_ptr<std::vector<RecentTexts>> texts_;
};

// A column of a result as its rows find it by name.
struct Column {
    std::string name;
    int first = 0; // the first column of the same name, which that name reads
};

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
        return convert<T>(column_index(column), column);
    }
    template <typename T> T get(int index) const
    {
        const int checked = checked_index(index);
        return convert<T>(checked, name_at(checked));
    }

    bool is_null(std::string_view column) const;
    int size() const { return static_cast<int>(column_count_); }
    std::string column_name(int index) const;

private:
    friend class SqlResult;
    SqlRow(std::shared_ptr<const detail::ResultData> data, int row);
    // Reads `data` without holding it, its repeated texts kept in `recent`.
    SqlRow(const detail::ResultData* data, int row, std::vector<detail::RecentTexts>* recent);

    int column_index(std::string_view column) const
    {
        // Rows are mostly read in the order of their columns: the one after the last found
        // is tried first.
        if (next_column_ < column_count_ && columns_[next_column_].name == column) {
            return columns_[next_column_++].first;
        }
        return find_column(column);
    }
    int find_column(std::string_view column) const;
    int checked_index(int index) const;
    std::string_view name_at(int index) const
    {
        return columns_[static_cast<std::size_t>(index)].name;
    }
    // The field's text, or no value for NULL.
    std::optional<std::string_view> raw(int index) const
    {
        const char* text = fields_[index];
        if (text == nullptr) {
            return std::nullopt;
        }
        return std::string_view(text);
    }
    [[noreturn]] static void null_field(std::string_view column);

    // A text field's QString; equal texts of one column may share one.
    QString text_at(int index, std::string_view text) const;

    template <typename T> T convert(int index, std::string_view column) const
    {
        using Value = typename std::conditional_t<detail::is_optional<T>::value, T,
            std::optional<T>>::value_type;
        const std::optional<std::string_view> text = raw(index);
        if (!text) {
            if constexpr (detail::is_optional<T>::value) {
                return std::nullopt;
            } else {
                null_field(column);
            }
        }
        if constexpr (std::is_same_v<Value, QString>) {
            return text_at(index, *text);
        } else {
            return detail::field_as(*text, column, std::type_identity<Value> {});
        }
    }

    // The shared result (empty for a borrowed row), and what this row reads of it.
    std::shared_ptr<const detail::ResultData> data_;
    const detail::ResultData* result_ = nullptr;
    std::vector<detail::RecentTexts>* recent_ = nullptr; // null: the result's own
    const detail::Column* columns_ = nullptr;
    std::size_t column_count_ = 0;
    const char* const* fields_ = nullptr; // this row's, null for NULL
    // Where the search for the next named column starts.
    mutable std::size_t next_column_ = 0;
};

} // namespace erp::infrastructure::database
