/*
 * Turns program values into JSON and URL text for requests, and turns the members of an answer
 * back into typed values. Reading takes two steps: a lookup by key, through required_value or
 * value_or_null, then a converter that checks the value's type and range. The lookup decides what
 * a missing key means, the converter what a wrong value means. Malformed values mostly end in
 * MalformedAnswer, whereas bad dates and times end in ErpApiUnavailableError with a sentence of
 * their own.
 */
#include "infrastructure/api/api_values.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>
#include <string>

namespace erp::infrastructure::api {

namespace {

const Json& null_json()
{
    // Static because value_or_null returns a reference to it, which must outlive the call.
    static const Json value(nullptr);
    return value;
}

bool is_unreserved(char byte)
{
    // Compared as plain ASCII ranges, so the bytes of a multi-byte UTF-8 character never match and
    // percent_encode escapes them.
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
        || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

QString from_utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

std::optional<QUuid> uuid_from_text(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^\\{?[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}?$"));
    // QUuid::fromString answers bad text with a null id rather than an error, so the form is
    // checked first. The pattern lets each brace be absent on its own; the comparison refuses text
    // with only one of them.
    if (!pattern.match(text).hasMatch()
        || text.startsWith(QLatin1Char('{')) != text.endsWith(QLatin1Char('}')))
        return std::nullopt;
    return QUuid::fromString(text);
}

std::optional<QDate> date_from_text(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(
        match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The pattern checks digits only: 2023-02-30 passes it and is refused here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QUuid uuid_of(const Json& value)
{
    if (!value.is_string())
        throw MalformedAnswer();
    if (auto id = uuid_from_text(from_utf8(value.get<std::string>())))
        return *id;
    throw MalformedAnswer();
}

core::Decimal decimal_of(const Json& value)
{
    // Stays empty for null, booleans, arrays and objects, which are then refused along with text
    // that does not parse. Numbers go through their text so that 0.1 is read as 0.1 and not as the
    // nearest binary fraction.
    std::optional<core::Decimal> number;
    if (value.is_string())
        number = core::Decimal::try_parse(value.get<std::string>());
    else if (value.is_number())
        number = core::Decimal::try_parse(value.dump()); // the number's shortest text
    if (!number)
        throw MalformedAnswer();
    return *number;
}

long long integer_of(const Json& value)
{
    // is_number_integer() is true for unsigned values as well, so these are excluded here and get
    // their own range check below.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<long long>();
    if (value.is_number_unsigned()) {
        const auto number = value.get<unsigned long long>();
        if (number > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            throw MalformedAnswer();
        return static_cast<long long>(number);
    }
    if (value.is_number_float()) {
        // Fractions are cut towards zero: 2.9 gives 2 and -2.9 gives -2. The range must be checked
        // before the cast, because converting a double that does not fit is undefined behaviour.
        const double cut = std::trunc(value.get<double>());
        // 2^63 itself is out of range; doubles below it convert exactly.
        if (!std::isfinite(cut) || cut >= 9223372036854775808.0 || cut < -9223372036854775808.0)
            throw MalformedAnswer();
        return static_cast<long long>(cut);
    }
    if (value.is_string()) {
        static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d+$"));
        const QString text = from_utf8(value.get<std::string>()).trimmed();
        bool ok = false;
        // Overflow leaves ok false, so a number in text beyond 64 bits is refused. Text must be a
        // whole number: "12.0" fails, although the JSON number 12.0 is read as 12.
        const long long number = text.toLongLong(&ok);
        if (pattern.match(text).hasMatch() && ok)
            return number;
    }
    throw MalformedAnswer();
}

std::optional<core::DateTime> datetime_from_text(const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    auto parsed = core::DateTime::try_parse_iso(from_utf8(value.get<std::string>()));
    if (!parsed || !parsed->is_valid())
        return std::nullopt;
    return parsed;
}

} // namespace

// ---- Values sent ----------------------------------------------------------------------------

QString uuid_text(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}

Json encode(const QString& text)
{
    return Json(text.toStdString());
}

Json encode(bool value)
{
    return Json(value);
}

Json encode(int value)
{
    return Json(value);
}

Json encode(long long value)
{
    return Json(value);
}

Json encode(const QUuid& id)
{
    return Json(uuid_text(id).toStdString());
}

Json encode(const core::Decimal& value)
{
    // Sent as a JSON string, so the digits do not pass through a binary floating-point number on
    // the way.
    return Json(value.to_scientific_string().toStdString());
}

Json encode(const QDate& date)
{
    // An invalid date is sent as null, as are invalid times in the overloads below.
    if (!date.isValid())
        return Json(nullptr);
    return Json(date.toString(QStringLiteral("yyyy-MM-dd")).toStdString());
}

Json encode(const QDateTime& value)
{
    if (!value.isValid())
        return Json(nullptr);
    // QDateTime counts milliseconds: 250 become 250000 microseconds. They are passed separately,
    // which is why whole_seconds leaves them out.
    const int microsecond = value.time().msec() * 1000;
    const QTime time = value.time();
    const QTime whole_seconds(time.hour(), time.minute(), time.second());
    // A local time goes out without an offset; UTC, fixed-offset and time-zone values carry
    // theirs.
    const core::DateTime exact = value.timeSpec() == Qt::LocalTime
        ? core::DateTime::naive(value.date(), whole_seconds, microsecond)
        : core::DateTime::with_offset(
            value.date(), whole_seconds, value.offsetFromUtc(), microsecond);
    return encode(exact);
}

Json encode(const core::DateTime& value)
{
    if (!value.is_valid())
        return Json(nullptr);
    return Json(value.to_iso().toStdString());
}

Json id_or_none(const std::optional<QUuid>& id)
{
    return encode(id);
}

QString percent_encode(const QString& text, const QByteArray& keep)
{
    // Works on UTF-8 bytes, so one character may become several escapes: "ç" is C3 A7 and gives
    // "%C3%A7". A "%" is escaped too unless kept, so encoding a text twice changes it. `keep`
    // should hold ASCII only, since the result is read back as Latin-1.
    static const char digits[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QByteArray encoded;
    // Room for the worst case, where each byte becomes three characters.
    encoded.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        if (is_unreserved(byte) || keep.contains(byte)) {
            encoded.append(byte);
        } else {
            // char may be signed, and a byte such as C3 would then give a negative index. As
            // unsigned it is 195: 195 >> 4 is 12 ("C") and the low half is 3.
            const auto value = static_cast<unsigned char>(byte);
            encoded.append('%');
            encoded.append(digits[value >> 4]);
            encoded.append(digits[value & 0x0F]);
        }
    }
    return QString::fromLatin1(encoded);
}

QString query_value(const QString& text)
{
    return percent_encode(text);
}

QString query_flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QByteArray json_body(const Json& payload)
{
    return QByteArray::fromStdString(
        payload.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace));
}

// ---- Answers --------------------------------------------------------------------------------

QString detail(const Json& answer, const QString& fallback)
{
    // Accepts a plain sentence or a list of objects with a "msg": [{"msg":"A"},{"msg":"B"}] gives
    // "A B". Entries of another shape are skipped, and blank text counts as none, so the fallback
    // is used when nothing readable remains.
    const Json& value = value_or_null(answer, "detail");
    if (value.is_string()) {
        const QString text = from_utf8(value.get<std::string>()).trimmed();
        if (!text.isEmpty())
            return text;
    } else if (value.is_array()) {
        QStringList messages;
        for (const Json& item : value) {
            if (!item.is_object())
                continue;
            const Json& message = value_or_null(item, "msg");
            // The type is tested first because text_of throws for other types, which would hide
            // the server's refusal behind a MalformedAnswer.
            const QString text = (message.is_string() || message.is_number())
                ? text_of(message).trimmed()
                : QString();
            if (!text.isEmpty())
                messages.append(text);
        }
        if (!messages.isEmpty())
            return messages.join(QLatin1Char(' '));
    }
    return fallback;
}

void require_success(int status, const Json& answer)
{
    if (status < 200 || status > 299)
        throw ErpApiError(detail(answer, texts::kRequestFailed));
}

// ---- Reading single values ------------------------------------------------------------------

std::optional<QString> optional_text(const Json& value)
{
    // Any value that is not a string counts as absent, even a number. The optional id and date
    // readers are stricter: only null is absent there, and a wrong value throws.
    if (!value.is_string())
        return std::nullopt;
    return from_utf8(value.get<std::string>());
}

std::optional<QUuid> optional_uuid(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    return uuid_of(value);
}

std::optional<core::DateTime> parse_datetime(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    return required_datetime(value);
}

std::optional<QDate> optional_date(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    return required_date(value);
}

QDate required_date(const Json& value)
{
    if (value.is_string()) {
        if (auto date = date_from_text(from_utf8(value.get<std::string>())))
            return *date;
    }
    throw ErpApiUnavailableError(texts::kDateInvalid);
}

core::DateTime required_datetime(const Json& value)
{
    if (auto parsed = datetime_from_text(value))
        return *parsed;
    throw ErpApiUnavailableError(texts::kDateInvalid);
}

bool truthy(const Json& value)
{
    // Empty and zero values are false, everything else is true. Text is judged by its length
    // alone, so "false" and "0" are true.
    switch (value.type()) {
    case Json::value_t::null:
        return false;
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<long long>() != 0;
    case Json::value_t::number_unsigned:
        return value.get<unsigned long long>() != 0;
    case Json::value_t::number_float:
        return value.get<double>() != 0.0;
    case Json::value_t::string:
        return !value.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
        return !value.empty();
    default:
        // Binary values end here, among them the placeholder of an array left in the answer's
        // text: it is true even when that array is empty.
        return true;
    }
}

QString text_of(const Json& value)
{
    if (value.is_string())
        return from_utf8(value.get<std::string>());
    // Numbers keep their JSON form: 42 gives "42". Null, booleans and containers are refused.
    if (value.is_number())
        return QString::fromStdString(value.dump());
    throw MalformedAnswer();
}

// ---- Reading the keys of an answer object ---------------------------------------------------

const Json& required_value(const Json& object, const char* key)
{
    if (!object.is_object())
        throw MalformedAnswer();
    // Only a missing key is refused here; a null value is returned and left to the converter. The
    // reference points into `object`, which must outlive it.
    const auto found = object.find(key);
    if (found == object.end())
        throw MalformedAnswer();
    return *found;
}

const Json& value_or_null(const Json& object, const char* key)
{
    // Treats a missing key, a null value and a non-object alike, so the optional readers need one
    // null test only.
    if (!object.is_object())
        return null_json();
    const auto found = object.find(key);
    return found == object.end() ? null_json() : *found;
}

QUuid read_uuid(const Json& object, const char* key)
{
    return uuid_of(required_value(object, key));
}

std::optional<QUuid> read_optional_uuid(const Json& object, const char* key)
{
    return optional_uuid(value_or_null(object, key));
}

QString read_text(const Json& object, const char* key)
{
    return text_of(required_value(object, key));
}

std::optional<QString> read_optional_text(const Json& object, const char* key)
{
    return optional_text(value_or_null(object, key));
}

std::optional<QString> read_loose_text(const Json& object, const char* key)
{
    const Json& value = value_or_null(object, key);
    if (value.is_null())
        return std::nullopt;
    if (value.is_string() || value.is_number())
        return text_of(value);
    // Booleans, arrays and objects are given as their JSON text, so true becomes "true" where
    // text_of would throw.
    return QString::fromStdString(value.dump());
}

core::Decimal read_decimal(const Json& object, const char* key)
{
    return decimal_of(required_value(object, key));
}

std::optional<core::Decimal> read_optional_decimal(const Json& object, const char* key)
{
    const Json& value = value_or_null(object, key);
    if (value.is_null())
        return std::nullopt;
    return decimal_of(value);
}

long long read_integer(const Json& object, const char* key)
{
    return integer_of(required_value(object, key));
}

std::optional<long long> read_optional_integer(const Json& object, const char* key)
{
    const Json& value = value_or_null(object, key);
    if (value.is_null())
        return std::nullopt;
    return integer_of(value);
}

bool read_bool(const Json& object, const char* key)
{
    // The key must exist, but its value may have any type: null reads as false.
    return truthy(required_value(object, key));
}

QDate read_date(const Json& object, const char* key)
{
    return required_date(required_value(object, key));
}

QDate read_required_date(const Json& object, const char* key)
{
    // A missing key is looked up as null and so reports the invalid-date sentence, whereas
    // read_date throws MalformedAnswer for it. The two date-time readers below differ in the same
    // way.
    return required_date(value_or_null(object, key));
}

std::optional<QDate> read_optional_date(const Json& object, const char* key)
{
    return optional_date(value_or_null(object, key));
}

core::DateTime read_datetime(const Json& object, const char* key)
{
    return required_datetime(required_value(object, key));
}

core::DateTime read_required_datetime(const Json& object, const char* key)
{
    return required_datetime(value_or_null(object, key));
}

std::optional<core::DateTime> read_optional_datetime(const Json& object, const char* key)
{
    // Null or a missing key gives no value; text that is not a valid time still throws.
    return parse_datetime(value_or_null(object, key));
}

} // namespace erp::infrastructure::api
