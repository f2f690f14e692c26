/*
 * Turns the text fields of a query result into typed values and finds a row's columns by name. A
 * SqlRow copies no fields: both constructors point it at its slice of the ResultData. The getters
 * in the header resolve the column, treat a null field pointer as NULL, and hand the text to the
 * field_as overload of the wanted type, or to text_at for a QString. Text of the wrong form ends
 * in bad_field, which names the column.
 */
#include "infrastructure/database/sql_row.h"

#include "infrastructure/database/result_data.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace erp::infrastructure::database {

namespace detail {

namespace {

[[noreturn]] void bad_field(std::string_view column, std::string_view expected)
{
    throw std::logic_error(
        "column " + std::string(column) + " does not hold " + std::string(expected));
}

// The whole text must be one number: for "12a" from_chars stops at the "a", so end is not the end
// of the text and the field is refused. Empty text and a value outside Number's range come back as
// an error code.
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

// Each byte's value as a hex digit, or -1.
constexpr std::array<signed char, 256> kHexDigits = [] {
    std::array<signed char, 256> digits {};
    digits.fill(-1);
    for (int c = '0'; c <= '9'; ++c) {
        digits[static_cast<std::size_t>(c)] = static_cast<signed char>(c - '0');
    }
    for (int c = 'a'; c <= 'f'; ++c) {
        digits[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'a' + 10);
        digits[static_cast<std::size_t>(c - 'a' + 'A')] = static_cast<signed char>(c - 'a' + 10);
    }
    return digits;
}();

int hex_digit(char c)
{
    // A plain char may be signed, so a byte such as 0xC3 would be a negative index without the
    // cast.
    return kHexDigits[static_cast<unsigned char>(c)];
}

// The server's form "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"; anything else is left to QUuid.
std::optional<QUuid> canonical_uuid(std::string_view text)
{
    // The length is tested first, as the dash tests and the reads below, up to text[35], use fixed
    // positions.
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-'
        || text[23] != '-') {
        return std::nullopt;
    }
    // Where each byte's two digits start.
    static constexpr std::array<std::size_t, 16> kAt
        = { 0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34 };
    unsigned char bytes[16];
    int bad = 0; // negative once a digit is not hex
    for (std::size_t k = 0; k < kAt.size(); ++k) {
        const int high = hex_digit(text[kAt[k]]);
        const int low = hex_digit(text[kAt[k] + 1]);
        // -1 has the sign bit set and the digits 0 to 15 do not, so one bad digit anywhere leaves
        // bad negative. That allows a single test after the loop.
        bad |= high | low;
        // "3f" gives 3 << 4 | 15, which is 63.
        bytes[k] = static_cast<unsigned char>(high << 4 | low);
    }
    if (bad < 0) {
        return std::nullopt;
    }
    // Joins two bytes with the high one first: 0x12 and 0x34 give 0x1234.
    const auto word
        = [&](int first) { return static_cast<ushort>(bytes[first] << 8 | bytes[first + 1]); };
    // The casts come before the shifts because a byte would otherwise widen to a signed int, whose
    // sign bit the top byte can reach.
    const uint head = static_cast<uint>(bytes[0]) << 24 | static_cast<uint>(bytes[1]) << 16
        | static_cast<uint>(bytes[2]) << 8 | bytes[3];
    return QUuid(head, word(4), word(6), bytes[8], bytes[9], bytes[10], bytes[11], bytes[12],
        bytes[13], bytes[14], bytes[15]);
}

// "YYYY-MM-DD", the server's form under DateStyle ISO for the years 1 to 9999; anything
// else is left to QDate. The result may be invalid (2026-02-30).
std::optional<QDate> iso_date(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    int parts[3] = { 0, 0, 0 };
    int part = 0;
    // A dash moves on to the next part, so "2026-02-30" fills parts with 2026, 2 and 30. Whether
    // such a day exists is left to QDate.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) {
            ++part;
            continue;
        }
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        parts[part] = parts[part] * 10 + (text[i] - '0');
    }
    if (parts[0] == 0) {
        return std::nullopt;
    }
    return QDate(parts[0], parts[1], parts[2]);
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
    if (const auto value = canonical_uuid(text)) {
        return *value;
    }
    // fromString has no separate error result: text it cannot read comes back as a null UUID,
    // which is why a null value is checked here.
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
    // PostgreSQL sends a boolean column as "t" or "f", and a boolean cast to text as "true" or
    // "false".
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
    const auto fast = iso_date(text);
    // Only text of another form reaches fromString. "2026-02-30" has the right form, so fast holds
    // an invalid date and the field is refused below without a second attempt.
    const QDate value = fast ? *fast : QDate::fromString(to_qstring(text), Qt::ISODate);
    if (!value.isValid()) {
        bad_field(column, "a date");
    }
    return value;
}

QDateTime field_as(std::string_view text, std::string_view column, std::type_identity<QDateTime>)
{
    // Goes through core::DateTime, so both date-time types accept the same texts and report the
    // same error.
    return field_as(text, column, std::type_identity<core::DateTime> {}).to_qdatetime();
}

core::DateTime field_as(
    std::string_view text, std::string_view column, std::type_identity<core::DateTime>)
{
    const auto value = core::DateTime::try_parse_iso_utf8(text);
    if (!value) {
        bad_field(column, "a date-time");
    }
    return *value;
}

// Defined here and not in the header, where RecentTexts is only declared: creating and destroying
// the vector needs the complete type. The destructor below is here for the same reason.
TextMemo::TextMemo()
    : texts_(std::make_unique<std::vector<RecentTexts>>())
{
}

TextMemo::~TextMemo() = default;

} // namespace detail

// Members are initialised in the order the header declares them: data_ before result_, and
// column_count_ before fields_, which uses it. The fields lie row by row in one array, so with 5
// columns row 2 starts at field 10. The row number is not checked here.
SqlRow::SqlRow(std::shared_ptr<const detail::ResultData> data, int row)
    : data_(std::move(data))
    , result_(data_.get())
    , columns_(result_->columns.data())
    , column_count_(result_->columns.size())
    , fields_(result_->fields.data() + static_cast<std::size_t>(row) * column_count_)
{
}

// data_ stays empty, so the caller must keep both the result and recent alive for as long as the
// row is used.
SqlRow::SqlRow(
    const detail::ResultData* data, int row, std::vector<detail::RecentTexts>* recent)
    : result_(data)
    , recent_(recent)
    , columns_(result_->columns.data())
    , column_count_(result_->columns.size())
    , fields_(result_->fields.data() + static_cast<std::size_t>(row) * column_count_)
{
}

std::string SqlRow::column_name(int index) const
{
    return std::string(name_at(checked_index(index)));
}

// Makes at most one round over the columns. With the columns id, name, id, a search for "id" that
// starts after "name" matches the third, but its first is 0, so a repeated name reads the same
// field wherever the search began. Even const reads by name change next_column_ without a lock, so
// one row must not be read this way from several threads at once.
int SqlRow::find_column(std::string_view column) const
{
    // Round from the column after the last one found.
    std::size_t i = next_column_ < column_count_ ? next_column_ : 0;
    for (std::size_t tried = 0; tried < column_count_; ++tried) {
        if (columns_[i].name == column) {
            next_column_ = i + 1;
            return columns_[i].first;
        }
        i = i + 1 < column_count_ ? i + 1 : 0;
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

QString SqlRow::text_at(int index, std::string_view text) const
{
    return result_->text(index, text, recent_);
}

// An unknown column throws here too and does not count as NULL.
bool SqlRow::is_null(std::string_view column) const
{
    return !raw(column_index(column));
}

void SqlRow::null_field(std::string_view column)
{
    throw std::logic_error("column " + std::string(column) + " is NULL");
}

} // namespace erp::infrastructure::database
