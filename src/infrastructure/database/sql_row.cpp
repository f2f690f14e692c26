#include "infrastructure/database/sql_row.h"

#include "infrastructure/database/result_data.h"

#include <charconv>
#include <pqxx/pqxx>
#include <stdexcept>

namespace erp::infrastructure::database {

namespace detail {

namespace {

[[noreturn]] void bad_field(std::string_view column, std::string_view expected)
{
    throw std::logic_error(
        "column " + std::string(column) + " does not hold " + std::string(expected));
}

template <typename Number>
Number parse_number(std::string_view text, std::string_view column, std::string_view expected)
{
    Number value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        bad_field(column, expected);
    }
    return value;
}

QString to_qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString field_as(std::string_view text, std::string_view, std::type_identity<QString>)
{
    return to_qstring(text);
}

std::string field_as(std::string_view text, std::string_view, std::type_identity<std::string>)
{
    return std::string(text);
}

QUuid field_as(std::string_view text, std::string_view column, std::type_identity<QUuid>)
{
    const QUuid value = QUuid::fromString(to_qstring(text));
    if (value.isNull() && text != "00000000-0000-0000-0000-000000000000") {
        bad_field(column, "a UUID");
    }
    return value;
}

core::Decimal field_as(
    std::string_view text, std::string_view column, std::type_identity<core::Decimal>)
{
    const auto value = core::Decimal::try_parse(text);
    if (!value) {
        bad_field(column, "a decimal number");
    }
    return *value;
}

bool field_as(std::string_view text, std::string_view column, std::type_identity<bool>)
{
    if (text == "t" || text == "true") {
        return true;
    }
    if (text == "f" || text == "false") {
        return false;
    }
    bad_field(column, "a boolean");
}

int field_as(std::string_view text, std::string_view column, std::type_identity<int>)
{
    return parse_number<int>(text, column, "an integer");
}

long long field_as(std::string_view text, std::string_view column, std::type_identity<long long>)
{
    return parse_number<long long>(text, column, "an integer");
}

QDate field_as(std::string_view text, std::string_view column, std::type_identity<QDate>)
{
    const QDate value = QDate::fromString(to_qstring(text), Qt::ISODate);
    if (!value.isValid()) {
        bad_field(column, "a date");
    }
    return value;
}

QDateTime field_as(std::string_view text, std::string_view column, std::type_identity<QDateTime>)
{
    return field_as(text, column, std::type_identity<core::DateTime> {}).to_qdatetime();
}

core::DateTime field_as(
    std::string_view text, std::string_view column, std::type_identity<core::DateTime>)
{
    const auto value = core::DateTime::try_parse_iso(to_qstring(text));
    if (!value) {
        bad_field(column, "a date-time");
    }
    return *value;
}

} // namespace detail

SqlRow::SqlRow(std::shared_ptr<const detail::ResultData> data, int row)
    : data_(std::move(data))
    , row_(row)
{
}

int SqlRow::size() const
{
    return static_cast<int>(data_->result.columns());
}

std::string SqlRow::column_name(int index) const
{
    return data_->result.column_name(static_cast<pqxx::row::size_type>(checked_index(index)));
}

int SqlRow::column_index(std::string_view column) const
{
    const std::vector<std::string>& names = data_->column_names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (column == names[i]) {
            return static_cast<int>(i);
        }
    }
    throw std::logic_error("the result has no column " + std::string(column));
}

int SqlRow::checked_index(int index) const
{
    if (index < 0 || index >= size()) {
        throw std::logic_error("the result has no column number " + std::to_string(index));
    }
    return index;
}

bool SqlRow::is_null(std::string_view column) const
{
    return !raw(column_index(column));
}

std::optional<std::string_view> SqlRow::raw(int index) const
{
    const pqxx::field field = data_->result[static_cast<pqxx::result::size_type>(row_)]
                                           [static_cast<pqxx::row::size_type>(index)];
    if (field.is_null()) {
        return std::nullopt;
    }
    return std::string_view(field.c_str(), field.size());
}

void SqlRow::null_field(std::string_view column)
{
    throw std::logic_error("column " + std::string(column) + " is NULL");
}

} // namespace erp::infrastructure::database
