#pragma once

#include "core/date_time.h"
#include "core/decimal.h"
#include "infrastructure/api/api_answer.h"
#include "infrastructure/api/api_errors.h"
#include "infrastructure/api/api_json.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace erp::infrastructure::api {

// ---- Values sent ----------------------------------------------------------------------------

// 32 lower-case hexadecimal digits in groups 8-4-4-4-12.
QString uuid_text(const QUuid& id);

Json encode(const QString& text); // exactly as given
Json encode(const char* text) = delete; // use a QString
Json encode(bool value);
Json encode(int value);
Json encode(long long value);
Json encode(const QUuid& id);
// The scientific-string form: "1250.50", "1E-7".
Json encode(const core::Decimal& value);
// "YYYY-MM-DD"; an invalid date is null.
Json encode(const QDate& date);
// "YYYY-MM-DDTHH:MM:SS[.ffffff][+HH:MM]": a zone-less value (Qt::LocalTime) has no offset.
Json encode(const QDateTime& value);
Json encode(const core::DateTime& value);
// An optional value without a value is null.
template <typename T> Json encode(const std::optional<T>& value)
{
    return value ? encode(*value) : Json(nullptr);
}

// The id's text or JSON null.
Json id_or_none(const std::optional<QUuid>& id);

// UTF-8 bytes other than ASCII letters, digits, "-", ".", "_", "~" and the characters of
// `keep` as "%XX" with upper-case digits.
QString percent_encode(const QString& text, const QByteArray& keep = {});
// A value placed into a query string (a blank becomes "%20").
QString query_value(const QString& text);
// "true" or "false" in a query string.
QString query_flag(bool value);

// The payload as compact UTF-8 JSON, every non-ASCII character written as a \u escape.
QByteArray json_body(const Json& payload);

// ---- Answers --------------------------------------------------------------------------------

// The raw answer body as an object: a body that is not UTF-8 JSON, or whose arrays and
// objects nest deeper than kMaxAnswerNesting, becomes {"detail": "Sunucu yanıtı okunamadı."},
// JSON that is not an object {"detail": "Sunucu yanıtı geçersiz."}. More than
// max_parsed_values values are ErpApiUnavailableError "Merkezi ERP yanıtı izin verilen boyutu
// aşıyor." (decode_streamed reads a large answer without holding all of its values).
inline constexpr int kMaxAnswerNesting = 128;
Json decode_json(const QByteArray& body);

// The server's message of a refusal: a non-blank `detail` string, or the non-empty `msg` texts
// of a `detail` array joined by blanks, else `fallback`.
QString detail(const Json& answer, const QString& fallback);

// ErpApiError with the detail or "Merkezi ERP isteği tamamlanamadı." unless the status is 2xx.
void require_success(int status, const Json& answer);

// Raised by the readers below for a missing key, a value of the wrong kind or one that cannot
// be converted; parse_summary turns it into the endpoint's own sentence.
class MalformedAnswer : public std::runtime_error {
public:
    MalformedAnswer()
        : std::runtime_error("malformed answer")
    {
    }
};

// The reader applied to the answer; any failing read but an ErpError of its own (which passes
// unchanged) becomes ErpApiUnavailableError with `malformed_text`.
template <typename Source, typename Reader>
auto parse_summary(const Source& answer, const QString& malformed_text, Reader&& reader)
    -> decltype(reader(answer))
{
    try {
        return reader(answer);
    } catch (const core::ErpError&) {
        throw;
    } catch (const std::exception&) {
        throw ErpApiUnavailableError(malformed_text);
    }
}

// The type a reader makes of one element.
template <typename Reader>
using ReadRecord = std::decay_t<std::invoke_result_t<Reader&, const Json&>>;

// Strict list: `items` must be an array of objects, each read by `read_item`, in array order.
template <typename Reader>
auto summary_list(AnswerView answer, const QString& malformed_text, Reader&& read_item)
    -> std::vector<ReadRecord<Reader>>
{
    std::vector<ReadRecord<Reader>> records;
    const Json& object = answer.object();
    const auto items = object.is_object() ? object.find("items") : object.end();
    if (items == object.end() || !answer.is_array(*items) || !answer.all_objects(*items))
        throw ErpApiUnavailableError(malformed_text);
    records.reserve(answer.reservable(*items, sizeof(ReadRecord<Reader>)));
    answer.for_each(*items, [&](const Json& item) {
        records.push_back(parse_summary(item, malformed_text, read_item));
    });
    return records;
}

// Lenient list: `items` absent is empty, a value that is not an array gives `list_text`,
// elements that are not objects are skipped, an object that fails gives `element_text`.
template <typename Reader>
auto lenient_list(AnswerView answer, const QString& list_text, const QString& element_text,
    Reader&& read_item) -> std::vector<ReadRecord<Reader>>
{
    std::vector<ReadRecord<Reader>> records;
    const Json& object = answer.object();
    const auto items = object.is_object() ? object.find("items") : object.end();
    if (items == object.end())
        return records;
    if (!answer.is_array(*items))
        throw ErpApiUnavailableError(list_text);
    answer.for_each(*items, [&](const Json& item) {
        if (item.is_object())
            records.push_back(parse_summary(item, element_text, read_item));
    });
    return records;
}

// ---- Reading single values ------------------------------------------------------------------
// Absent keys are given as JSON null to the value forms.

// text?: a string, any other value is no value.
std::optional<QString> optional_text(const Json& value);
// uuid?: null gives no value; anything but a UUID text is malformed.
std::optional<QUuid> optional_uuid(const Json& value);
// datetime?: null gives no value; anything but an ISO 8601 date-time is the date text.
std::optional<core::DateTime> parse_datetime(const Json& value);
// date?: null gives no value; anything but "YYYY-MM-DD" is the date text.
std::optional<QDate> optional_date(const Json& value);
// date* / datetime*: a valid value, else the date text.
QDate required_date(const Json& value);
core::DateTime required_datetime(const Json& value);
// Truth value: false, null, 0, "", [] and {} are false, everything else true.
bool truthy(const Json& value);
// A string, or a number's text (as the text kind reads it); else malformed.
QString text_of(const Json& value);

// ---- Reading the keys of an answer object, by kind ------------------------------------------
// "Malformed" is MalformedAnswer; the date text is ErpApiUnavailableError.

QUuid read_uuid(const Json& object, const char* key); // uuid
std::optional<QUuid> read_optional_uuid(const Json& object, const char* key); // uuid?
QString read_text(const Json& object, const char* key); // text
std::optional<QString> read_optional_text(const Json& object, const char* key); // text?
std::optional<QString> read_loose_text(const Json& object, const char* key); // text~
core::Decimal read_decimal(const Json& object, const char* key); // dec
std::optional<core::Decimal> read_optional_decimal(const Json& object, const char* key); // dec?
long long read_integer(const Json& object, const char* key); // int
std::optional<long long> read_optional_integer(const Json& object, const char* key); // int?
bool read_bool(const Json& object, const char* key); // bool
QDate read_date(const Json& object, const char* key); // date
QDate read_required_date(const Json& object, const char* key); // date*
std::optional<QDate> read_optional_date(const Json& object, const char* key); // date?
core::DateTime read_datetime(const Json& object, const char* key); // datetime
core::DateTime read_required_datetime(const Json& object, const char* key); // datetime*
std::optional<core::DateTime> read_optional_datetime(
    const Json& object, const char* key); // datetime?

// The value under `key`, or MalformedAnswer when it is absent.
const Json& required_value(const Json& object, const char* key);
// The value under `key`, or null when it is absent.
const Json& value_or_null(const Json& object, const char* key);

// [ ]: an array of objects, each read by `read_item`, array order kept; an element that is no
// object is malformed when it is reached.
template <typename Reader>
auto read_objects(AnswerView answer, const char* key, Reader&& read_item)
    -> std::vector<ReadRecord<Reader>>
{
    const Json& items = required_value(answer.object(), key);
    if (!answer.is_array(items))
        throw MalformedAnswer();
    std::vector<ReadRecord<Reader>> records;
    records.reserve(answer.reservable(items, sizeof(ReadRecord<Reader>)));
    answer.for_each(items, [&](const Json& item) {
        if (!item.is_object())
            throw MalformedAnswer();
        records.push_back(read_item(item));
    });
    return records;
}

} // namespace erp::infrastructure::api
