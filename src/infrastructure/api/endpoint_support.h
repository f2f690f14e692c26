#pragma once

#include "infrastructure/api/api_values.h"
#include "infrastructure/api/erp_api_client.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

// Helpers of the endpoint operations; not part of the client's interface.
namespace erp::infrastructure::api::endpoints {

// An object with its keys in the order given.
inline Json object(std::initializer_list<std::pair<const char*, Json>> fields)
{
    Json result = Json::object();
    for (const auto& [key, value] : fields)
        result[key] = value;
    return result;
}

// {"is_active": ...}
inline Json active_flag(bool is_active)
{
    return object({ { "is_active", encode(is_active) } });
}

// `prefix` followed by the id's text and `suffix`: "/v1/cash/accounts/<id>/active".
inline QString path(const char* prefix, const QUuid& id, const char* suffix = "")
{
    return QString::fromLatin1(prefix) + uuid_text(id) + QString::fromLatin1(suffix);
}

// One authorised exchange with the status mapped; the answer of a 2xx status, whose
// `streamed` arrays are read element by element (read_objects, summary_list, ...).
inline Answer call(ErpApiClient& client, const char* method, const QString& path,
    const std::optional<Json>& payload = std::nullopt, StreamedArrays streamed = {})
{
    ApiResponse response
        = client.authorized_request(QString::fromLatin1(method), path, payload, streamed);
    raise_for_authorized_response(response.status, response.answer, client);
    return { std::move(response.answer), std::move(response.arrays) };
}

// A GET whose answer's `streamed` arrays are read element by element.
inline Answer get(ErpApiClient& client, const QString& path, StreamedArrays streamed)
{
    return call(client, "GET", path, std::nullopt, streamed);
}

// The key of every list answer.
inline constexpr StreamedArrays kItems = { "items" };

// int / int? as the records hold them; a number outside int is malformed.
inline int read_int(const Json& object, const char* key)
{
    const long long value = read_integer(object, key);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw MalformedAnswer();
    return static_cast<int>(value);
}
inline std::optional<int> read_optional_int(const Json& object, const char* key)
{
    if (value_or_null(object, key).is_null())
        return std::nullopt;
    return read_int(object, key);
}

// The datetime kinds as the records hold them.
inline QDateTime read_qdatetime(const Json& object, const char* key)
{
    return read_datetime(object, key).to_qdatetime();
}
inline QDateTime read_required_qdatetime(const Json& object, const char* key)
{
    return read_required_datetime(object, key).to_qdatetime();
}
inline std::optional<QDateTime> read_optional_qdatetime(const Json& object, const char* key)
{
    const auto value = read_optional_datetime(object, key);
    return value ? std::optional<QDateTime>(value->to_qdatetime()) : std::nullopt;
}

// The object under `key`, or MalformedAnswer.
inline const Json& read_object(const Json& object, const char* key)
{
    const Json& value = required_value(object, key);
    if (!value.is_object())
        throw MalformedAnswer();
    return value;
}

// Checks that `key` holds an array of objects (absent allowed when `optional`); otherwise
// MalformedAnswer.
inline void check_objects(AnswerView answer, const char* key, bool optional = false)
{
    const Json& object = answer.object();
    const Json& value = optional ? value_or_null(object, key) : required_value(object, key);
    if (optional && value.is_null() && !object.contains(key))
        return;
    if (!answer.is_array(value) || !answer.all_objects(value))
        throw MalformedAnswer();
}

// [ ] whose absence counts as empty.
template <typename Reader>
auto read_optional_objects(AnswerView answer, const char* key, Reader&& read_item)
    -> std::vector<ReadRecord<Reader>>
{
    if (!answer.object().is_object() || !answer.object().contains(key))
        return {};
    return read_objects(answer, key, std::forward<Reader>(read_item));
}

} // namespace erp::infrastructure::api::endpoints
