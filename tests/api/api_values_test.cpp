/*
 * Checks both directions of the API's value layer: how values become JSON, query text and bodies,
 * and how answers become typed values or errors with a set text. Failures pass through
 * api_outcome, which turns them into short strings, so one table column can hold a read value as
 * well as an error. The table of reading kinds goes through read_kind, which picks a reader by a
 * short tag. The later tests put read_item, which adds no text of its own, inside parse_summary,
 * summary_list and lenient_list, to see which layer's text comes out. The tests share constants
 * but no state that changes.
 */
#include "api_outcome.h"
#include "infrastructure/api/api_values.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <string>

namespace erp::testing {
namespace {

using namespace infrastructure::api;

// ---- Values sent ----

TEST(ApiEncoding, ValuesTakeTheirJsonForms)
{
    // Upper case and braces go in, lower case without braces is expected: the form comes from
    // encode, not from how the id was written.
    const QUuid id = QUuid::fromString(QStringLiteral("{5F0C8A2E-3B1D-4C6E-9A7F-0123456789AB}"));
    const QDate day(2025, 3, 1);
    // The encoded field is filled while the table is built, so an encode that throws ends the
    // whole test and not just its row.
    struct Row {
        const char* name;
        Json encoded;
        const char* expected;
    };
    // Decimals travel as JSON strings, which is how 1250.50 keeps its last zero. A date time
    // without a zone gets no suffix, and its fraction is left out when zero but has six digits
    // otherwise: 250 ms becomes .250000. The offset row is -4 * 3600 - 1800 = -16200 seconds, so
    // -04:30; the 7 given to with_offset is microseconds, so .000007. The long is 2^53 + 1, which
    // a double cannot hold, so a detour through floating point would change its last digit.
    const Row rows[] = {
        { "uuid", encode(id), R"("5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab")" },
        { "amount", encode(dec("1250.50")), R"("1250.50")" },
        { "tiny", encode(dec("0.0000001")), R"("1E-7")" },
        { "negative", encode(dec("-0.05")), R"("-0.05")" },
        { "whole", encode(dec("12")), R"("12")" },
        { "date", encode(day), R"("2025-03-01")" },
        { "early date", encode(QDate(33, 1, 2)), R"("0033-01-02")" },
        { "invalid date", encode(QDate()), "null" },
        { "zone-less", encode(QDateTime(day, QTime(9, 30, 5), Qt::LocalTime)),
            R"("2025-03-01T09:30:05")" },
        { "zone-less fraction", encode(QDateTime(day, QTime(9, 30, 5, 250), Qt::LocalTime)),
            R"("2025-03-01T09:30:05.250000")" },
        { "utc", encode(QDateTime(day, QTime(9, 30), Qt::UTC)), R"("2025-03-01T09:30:00+00:00")" },
        { "offset", encode(QDateTime(day, QTime(9, 30), Qt::OffsetFromUTC, -4 * 3600 - 1800)),
            R"("2025-03-01T09:30:00-04:30")" },
        { "microseconds", encode(core::DateTime::with_offset(day, QTime(23, 59, 59), 3 * 3600, 7)),
            R"("2025-03-01T23:59:59.000007+03:00")" },
        { "text", encode(QStringLiteral("  olduğu gibi ")), R"("  olduğu gibi ")" },
        { "boolean", encode(false), "false" },
        { "integer", encode(2025), "2025" },
        { "long", encode(9007199254740993LL), "9007199254740993" },
        { "no value", encode(std::optional<core::Decimal>()), "null" },
        { "some value", encode(std::optional<QDate>(day)), R"("2025-03-01")" },
        { "id or none", id_or_none(std::nullopt), "null" },
        { "id or some", id_or_none(id), R"("5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab")" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.encoded.dump(), row.expected) << row.name;
}

// Escapes are made from the UTF-8 bytes, so one letter can give two of them: ı is C4 B1 and ş is
// C5 9F. A space becomes %20 and a plus sign %2B, so neither can be mistaken for the other when
// the query is read.
TEST(ApiEncoding, QueryValuesArePercentEncoded)
{
    EXPECT_EQ(query_value(QStringLiteral("satış")), QStringLiteral("sat%C4%B1%C5%9F"));
    EXPECT_EQ(query_value(QStringLiteral("a b&c=d/e?f#g+h")),
        QStringLiteral("a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh"));
    // Letters, digits and these four marks must stay as they are.
    EXPECT_EQ(query_value(QStringLiteral("Az09-._~")), QStringLiteral("Az09-._~"));
    // The second argument lists characters to leave alone; with "/" in it a path keeps its
    // separators, while query_value turns the same character into %2F.
    EXPECT_EQ(percent_encode(QStringLiteral("rapor ö/2025.pdf"), "/"),
        QStringLiteral("rapor%20%C3%B6/2025.pdf"));
    EXPECT_EQ(query_flag(true), QStringLiteral("true"));
    EXPECT_EQ(query_flag(false), QStringLiteral("false"));
}

TEST(ApiEncoding, BodiesKeepKeyOrderAndEscapeNonAscii)
{
    // The keys go in as ş, b, a, which is not sorted order, so a JSON type that sorts its keys
    // would fail here. The escaped output is plain ASCII, and empty arrays and objects stay [] and
    // {} and do not turn into null.
    Json payload = Json::object();
    payload["ş"] = "İ";
    payload["b"] = Json::array();
    payload["a"] = Json::object();
    EXPECT_EQ(json_body(payload), QByteArray(R"({"\u015f":"\u0130","b":[],"a":{}})"));
    EXPECT_EQ(json_body(Json::object()), QByteArray("{}"));
}

// ---- Answers ----

TEST(ApiAnswers, DecodingAlwaysGivesAnObject)
{
    // Two texts tell two failures apart. The first is for bytes that are no JSON at all: empty,
    // blank, cut short, or with a broken UTF-8 sequence (\xc3 needs a second byte, and a quote
    // follows). The second is for valid JSON whose top level is not an object. Either way the
    // caller gets an object with a detail key, so later code can look up keys without checking the
    // type first. The last row also shows that z stays before a.
    const std::pair<QByteArray, const char*> rows[] = {
        { "", R"({"detail":"Sunucu yanıtı okunamadı."})" },
        { "  ", R"({"detail":"Sunucu yanıtı okunamadı."})" },
        { "<html>", R"({"detail":"Sunucu yanıtı okunamadı."})" },
        { "{\"a\": \"\xc3\"}", R"({"detail":"Sunucu yanıtı okunamadı."})" },
        { "{\"a\": 1", R"({"detail":"Sunucu yanıtı okunamadı."})" },
        { "[1, 2]", R"({"detail":"Sunucu yanıtı geçersiz."})" },
        { "\"metin\"", R"({"detail":"Sunucu yanıtı geçersiz."})" },
        { "12.5", R"({"detail":"Sunucu yanıtı geçersiz."})" },
        { "null", R"({"detail":"Sunucu yanıtı geçersiz."})" },
        { "{\"z\": 1, \"a\": \"\xc5\x9f\"}", R"({"z":1,"a":"ş"})" },
    };
    for (const auto& [body, expected] : rows)
        EXPECT_EQ(decode_json(body).dump(), expected) << body.toStdString();
}

TEST(ApiAnswers, NestingBeyondTheLimitIsUnreadable)
{
    // The outer object counts as one level, hence depth - 1 brackets: deep(3) gives {"a": [[]]},
    // which is three levels.
    const auto deep = [](int depth, const char* inner = "") {
        return "{\"a\": " + QByteArray(depth - 1, '[') + inner + QByteArray(depth - 1, ']') + "}";
    };
    // A refused answer has no "a", so value() would give the null default; is_array therefore
    // tells a real parse from the refusal object.
    EXPECT_EQ(decode_json(deep(kMaxAnswerNesting)).value("a", Json()).is_array(), true);
    EXPECT_EQ(decode_json(deep(kMaxAnswerNesting + 1)).dump(),
        R"({"detail":"Sunucu yanıtı okunamadı."})");
    // Far beyond the limit the result must be the same refusal. A parser that recursed once per
    // level could run out of stack here.
    EXPECT_EQ(decode_json(deep(100000)).dump(), R"({"detail":"Sunucu yanıtı okunamadı."})");
    // Brackets inside strings, escaped quotes included, are text.
    const QByteArray text = "{\"a\": \"\\\"" + QByteArray(1000, '[') + "\"}";
    // One unescaped quote plus 1000 brackets make 1001 characters. Counting those brackets as
    // nesting would refuse a harmless text.
    EXPECT_EQ(decode_json(text).value("a", std::string()).size(), 1001u);
}

TEST(ApiAnswers, DetailTakesTheServersMessage)
{
    const QString fallback = QStringLiteral("yedek");
    // A text detail is trimmed, and a blank one counts as none. In a list the msg values are
    // trimmed and joined by a space, and entries without a usable msg are skipped: "a ", no msg
    // and "b" give "a b". A msg that is a number is shown as text. An object or a number directly
    // under detail gives the fallback.
    const std::pair<const char*, const char*> rows[] = {
        { R"({"detail": "  Kayıt bulunamadı.  "})", "Kayıt bulunamadı." },
        { R"({"detail": " \t "})", "yedek" },
        { R"({"detail": [{"msg": "a "}, {"loc": 1}, {"msg": "b"}]})", "a b" },
        { R"({"detail": ["x", {"msg": "  "}, {"msg": 5}]})", "5" },
        { R"({"detail": []})", "yedek" },
        { R"({"detail": {"msg": "x"}})", "yedek" },
        { R"({"detail": 404})", "yedek" },
        { R"({"message": "x"})", "yedek" },
    };
    for (const auto& [answer, expected] : rows)
        EXPECT_EQ(detail(json(answer), fallback).toStdString(), expected) << answer;
}

TEST(ApiAnswers, RequireSuccessAcceptsOnly2xx)
{
    // 299 here and 199 and 300 below sit on the edges of the range. Redirects and 1xx answers
    // count as refusals too, and the text is the one in the answer's detail.
    for (int status : { 200, 201, 204, 299 })
        EXPECT_EQ(api_outcome([&] { require_success(status, json("{}")); }), "ok") << status;
    for (int status : { 100, 199, 300, 302, 400, 401, 404, 500 })
        EXPECT_EQ(api_outcome([&] { require_success(status, json(R"({"detail": "Hayır"})")); }),
            "refused: Hayır")
            << status;
}

// ---- Reading kinds ----

// Reads key "v" of the object by one kind, and shows the value as text.
std::string read_kind(const std::string& kind, const Json& object)
{
    // The branch is picked at compile time for the type of the value, and the others are dropped,
    // so the last one needs to compile just for core::DateTime. Text is put in quotes so that
    // outer spaces show and the text none could not pass for a missing value.
    const auto show = [](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, QUuid>)
            return uuid_text(value).toStdString();
        else if constexpr (std::is_same_v<T, QString>)
            return "'" + value.toStdString() + "'";
        else if constexpr (std::is_same_v<T, core::Decimal>)
            return value.to_std_string();
        else if constexpr (std::is_same_v<T, long long>)
            return std::to_string(value);
        else if constexpr (std::is_same_v<T, bool>)
            return value ? "true" : "false";
        else if constexpr (std::is_same_v<T, QDate>)
            return value.toString(Qt::ISODate).toStdString();
        else
            return value.to_iso().toStdString();
    };
    const auto show_optional
        = [&](const auto& value) -> std::string { return value ? show(*value) : "none"; };
    // Set inside the action. When a reader throws, it stays empty and the outcome is returned in
    // its place.
    std::string shown;
    const std::string outcome = api_outcome([&] {
        // The mark after a kind picks the variant: ? for the optional reader, * for the required
        // one and ~ for the loose one. The plain and the * readers of dates differ on an absent
        // key: the first fails as malformed, the second with the date text.
        if (kind == "uuid")
            shown = show(read_uuid(object, "v"));
        else if (kind == "uuid?")
            shown = show_optional(read_optional_uuid(object, "v"));
        else if (kind == "text")
            shown = show(read_text(object, "v"));
        else if (kind == "text?")
            shown = show_optional(read_optional_text(object, "v"));
        else if (kind == "text~")
            shown = show_optional(read_loose_text(object, "v"));
        else if (kind == "dec")
            shown = show(read_decimal(object, "v"));
        else if (kind == "dec?")
            shown = show_optional(read_optional_decimal(object, "v"));
        else if (kind == "int")
            shown = show(read_integer(object, "v"));
        else if (kind == "int?")
            shown = show_optional(read_optional_integer(object, "v"));
        else if (kind == "bool")
            shown = show(read_bool(object, "v"));
        else if (kind == "date")
            shown = show(read_date(object, "v"));
        else if (kind == "date*")
            shown = show(read_required_date(object, "v"));
        else if (kind == "date?")
            shown = show_optional(read_optional_date(object, "v"));
        else if (kind == "datetime")
            shown = show(read_datetime(object, "v"));
        else if (kind == "datetime*")
            shown = show(read_required_datetime(object, "v"));
        else if (kind == "datetime?")
            shown = show_optional(read_optional_datetime(object, "v"));
        else
            throw std::logic_error("unknown kind " + kind);
    });
    return outcome == "ok" ? shown : outcome;
}

// One row of the table. The value is parsed as JSON, so a string needs its own quotes: R"("12")"
// is text, while "12" is a number.
struct KindCase {
    const char* kind;
    const char* value; // JSON text of "v", or nullptr for an absent key
    // Either the value as show writes it, or the full outcome with its prefix when the read fails.
    const char* expected;
};

// Holds the prefix of api_outcome as well as the message, so it can be compared with an outcome
// directly.
const char* const kDateText = "unavailable: Merkezi ERP tarih bilgisi geçersiz.";

// Some rules are easy to break. Ids need their hyphens and both braces or none. For the number 12,
// text gives '12' but text? gives none. Integers are cut toward zero (-7.9 gives -7), yet the
// string "4.5" is refused, and 1e300 is out of range. Booleans go by emptiness and zero, so the
// string "false" is true and [] is false. Dates must be real and fully padded: 2025-02-30 and
// 2025-3-1 fail. A null date gives the date text, but an absent key is malformed.
const KindCase kKindCases[] = {
    { "uuid", R"("5F0C8A2E-3B1D-4C6E-9A7F-0123456789AB")", "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab" },
    { "uuid", R"("{00000000-0000-0000-0000-000000000000}")",
        "00000000-0000-0000-0000-000000000000" },
    { "uuid", R"("5f0c8a2e3b1d4c6e9a7f0123456789ab")", "malformed" },
    { "uuid", R"("{5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab")", "malformed" },
    { "uuid", R"("x")", "malformed" },
    { "uuid", "null", "malformed" },
    { "uuid", nullptr, "malformed" },
    { "uuid?", "null", "none" },
    { "uuid?", nullptr, "none" },
    { "uuid?", R"("5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab")",
        "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab" },
    { "uuid?", R"("")", "malformed" },
    { "uuid?", "12", "malformed" },
    { "text", R"(" Ayşe ")", "' Ayşe '" },
    { "text", "12", "'12'" },
    { "text", "1.5", "'1.5'" },
    { "text", nullptr, "malformed" },
    { "text?", R"("a")", "'a'" },
    { "text?", "null", "none" },
    { "text?", nullptr, "none" },
    { "text?", "12", "none" },
    { "text?", "true", "none" },
    { "text~", nullptr, "none" },
    { "text~", "null", "none" },
    { "text~", R"("a")", "'a'" },
    { "text~", "7", "'7'" },
    { "dec", R"("1250.50")", "1250.50" },
    { "dec", R"("1E-7")", "0.0000001" },
    { "dec", "12", "12" },
    { "dec", "0.1", "0.1" },
    { "dec", "null", "malformed" },
    { "dec", R"("")", "malformed" },
    { "dec", R"("on iki")", "malformed" },
    { "dec", "true", "malformed" },
    { "dec", nullptr, "malformed" },
    { "dec?", nullptr, "none" },
    { "dec?", "null", "none" },
    { "dec?", R"("-3.25")", "-3.25" },
    { "dec?", R"("x")", "malformed" },
    { "int", "12", "12" },
    { "int", "-7.9", "-7" },
    { "int", R"(" 42 ")", "42" },
    { "int", R"("4.5")", "malformed" },
    { "int", R"("")", "malformed" },
    { "int", "1e300", "malformed" },
    { "int", "true", "malformed" },
    { "int", "null", "malformed" },
    { "int", nullptr, "malformed" },
    { "int?", nullptr, "none" },
    { "int?", "null", "none" },
    { "int?", R"("3")", "3" },
    { "int?", R"("x")", "malformed" },
    { "bool", "true", "true" },
    { "bool", "false", "false" },
    { "bool", "null", "false" },
    { "bool", "0", "false" },
    { "bool", "0.0", "false" },
    { "bool", R"("")", "false" },
    { "bool", "[]", "false" },
    { "bool", "{}", "false" },
    { "bool", R"("false")", "true" },
    { "bool", "2", "true" },
    { "bool", "[0]", "true" },
    { "bool", nullptr, "malformed" },
    { "date", R"("2025-03-01")", "2025-03-01" },
    { "date", R"("01.03.2025")", kDateText },
    { "date", R"("2025-02-30")", kDateText },
    { "date", R"("2025-3-1")", kDateText },
    { "date", "20250301", kDateText },
    { "date", "null", kDateText },
    { "date", nullptr, "malformed" },
    { "date*", nullptr, kDateText },
    { "date*", R"("2024-02-29")", "2024-02-29" },
    { "date?", nullptr, "none" },
    { "date?", "null", "none" },
    { "date?", R"("2025-03-01")", "2025-03-01" },
    { "date?", R"("")", kDateText },
    { "datetime", R"("2025-03-01T09:30:00Z")", "2025-03-01T09:30:00+00:00" },
    { "datetime", R"("2025-03-01T09:30:00")", "2025-03-01T09:30:00" },
    { "datetime", R"("2025-03-01T09:30:00.123456+03:00")", "2025-03-01T09:30:00.123456+03:00" },
    { "datetime", R"("01.03.2025 09:30")", kDateText },
    { "datetime", "1740821400", kDateText },
    { "datetime", "null", kDateText },
    { "datetime", nullptr, "malformed" },
    { "datetime*", nullptr, kDateText },
    { "datetime?", nullptr, "none" },
    { "datetime?", "null", "none" },
    { "datetime?", R"("2025-13-01T00:00:00")", kDateText },
};

class ApiReadingKinds : public ::testing::TestWithParam<KindCase> { };

// Runs once for each row of kKindCases, so a failing row does not hide the ones after it.
TEST_P(ApiReadingKinds, ReadAsTheKindSays)
{
    const KindCase& row = GetParam();
    Json object = Json::object();
    // A null pointer leaves the key out, while the text null stores a JSON null. The readers treat
    // these two differently, so they must not be merged.
    if (row.value)
        object["v"] = Json::parse(row.value);
    EXPECT_EQ(read_kind(row.kind, object), row.expected)
        << row.kind << " of " << (row.value ? row.value : "(absent)");
}

// Without a name generator the tests are numbered by position, so a row put in the middle
// renumbers the ones after it. New rows at the end keep the old names.
INSTANTIATE_TEST_SUITE_P(Cases, ApiReadingKinds, ::testing::ValuesIn(kKindCases));

// A plain test that shares its suite name with the table but not the fixture; the rows of the
// table run under Cases/ApiReadingKinds.
TEST(ApiReadingKinds, DateTimesKeepTheirZone)
{
    // Json("…") builds a JSON string and parses nothing. A trailing Z must equal an explicit
    // offset of 0.
    const core::DateTime utc = required_datetime(Json("2025-03-01T09:30:00Z"));
    EXPECT_EQ(utc, core::DateTime::with_offset(QDate(2025, 3, 1), QTime(9, 30), 0));
    // A missing zone stays missing; the reader must not fill in UTC or the local zone, or the
    // clock time could shift later.
    const core::DateTime naive = required_datetime(Json("2025-03-01T09:30:00"));
    EXPECT_FALSE(naive.has_offset());
    EXPECT_EQ(naive.time(), QTime(9, 30));
}

// ---- Single objects and lists ----

const QString kEndpointText = QStringLiteral("Merkezi ERP iş yanıtı geçersiz.");
// Differs from kEndpointText so that a test can tell whether the inner or the outer reader gave
// the error its text.
const QString kOwnText = QStringLiteral("Merkezi ERP görev yanıtı geçersiz.");

// One text and one decimal, so a read can fail in two ways. The defaulted comparison lets whole
// vectors be compared, order included.
struct Item {
    QString title;
    core::Decimal amount;
    friend bool operator==(const Item&, const Item&) = default;
};

// Lets raw failures through untouched; turning them into a message is the job of the wrapper that
// calls it. Braces evaluate from left to right, so the title is read first.
Item read_item(const Json& object)
{
    return { read_text(object, "title"), read_decimal(object, "amount") };
}

TEST(ApiSummaries, FailingReadsBecomeTheEndpointsText)
{
    // A missing key, a null and a value of the wrong type all end in the same text, which belongs
    // to the caller and does not name the field.
    const std::pair<const char*, std::string> rows[] = {
        { R"({"title": "a", "amount": "1.50"})", "ok" },
        { R"({"title": "a"})", "unavailable: Merkezi ERP iş yanıtı geçersiz." },
        { R"({"title": "a", "amount": null})", "unavailable: Merkezi ERP iş yanıtı geçersiz." },
        { R"({"title": [], "amount": "1"})", "unavailable: Merkezi ERP iş yanıtı geçersiz." },
    };
    for (const auto& [answer, expected] : rows)
        EXPECT_EQ(
            api_outcome([&] { parse_summary(json(answer), kEndpointText, read_item); }), expected)
            << answer;
    // A library failure of a wrong kind counts the same.
    EXPECT_EQ(api_outcome([&] {
        // get<int>() on a string throws the JSON library's own exception, which is not one of the
        // readers'. parse_summary has to translate it too, or it would reach the caller raw.
        parse_summary(json(R"({"n": "x"})"), kEndpointText,
            [](const Json& object) { return object.at("n").get<int>(); });
    }),
        "unavailable: Merkezi ERP iş yanıtı geçersiz.");
}

TEST(ApiSummaries, AReadersOwnErrorWins)
{
    // The inner parse_summary has already made an API error with kOwnText, and the outer one must
    // let it pass and not put its own text over it.
    const auto own_reader
        = [](const Json& object) { return parse_summary(object, kOwnText, read_item); };
    EXPECT_EQ(
        api_outcome([&] { parse_summary(json(R"({"title": "a"})"), kEndpointText, own_reader); }),
        "unavailable: Merkezi ERP görev yanıtı geçersiz.");
    // read_date throws the date text by itself, so this holds without a second parse_summary in
    // between.
    EXPECT_EQ(api_outcome([&] {
        parse_summary(json(R"({"due": "dün"})"), kEndpointText,
            [](const Json& object) { return read_date(object, "due"); });
    }),
        kDateText);
}

TEST(ApiSummaries, StrictListsRefuseAnythingButObjects)
{
    // One bad element refuses the whole list: the number 1 before a good item does, and so does a
    // second item without an amount. A missing items key is an error here as well, unlike in
    // lenient_list.
    const std::pair<const char*, std::string> rows[] = {
        { R"({})", "unavailable: Merkezi ERP iş yanıtı geçersiz." },
        { R"({"items": null})", "unavailable: Merkezi ERP iş yanıtı geçersiz." },
        { R"({"items": {}})", "unavailable: Merkezi ERP iş yanıtı geçersiz." },
        { R"({"items": [1, {"title": "a", "amount": "1"}]})",
            "unavailable: Merkezi ERP iş yanıtı geçersiz." },
        { R"({"items": [{"title": "a", "amount": "1"}, {"title": "b"}]})",
            "unavailable: Merkezi ERP iş yanıtı geçersiz." },
        { R"({"items": []})", "ok" },
    };
    for (const auto& [answer, expected] : rows)
        EXPECT_EQ(
            api_outcome([&] { summary_list(json(answer), kEndpointText, read_item); }), expected)
            << answer;

    // The titles come as b, a and must stay in that order. The second amount is a JSON number and
    // reads the same as the string form would.
    const auto items = summary_list(
        json(R"({"items": [{"title": "b", "amount": "2.00"}, {"title": "a", "amount": 1}]})"),
        kEndpointText, read_item);
    EXPECT_EQ(items, (std::vector<Item> { { "b", dec("2.00") }, { "a", dec("1") } }));
}

TEST(ApiSummaries, LenientListsSkipWhatIsNoObject)
{
    const QString list_text = QStringLiteral("Merkezi ERP görev listesi geçersiz.");
    // Two texts are at work: list_text when items has the wrong shape, kOwnText when an object in
    // it cannot be read. Skipping is for elements that are no objects; an object with a missing
    // amount still fails the call.
    const std::pair<const char*, std::string> rows[] = {
        { R"({"items": {}})", "unavailable: Merkezi ERP görev listesi geçersiz." },
        { R"({"items": "x"})", "unavailable: Merkezi ERP görev listesi geçersiz." },
        { R"({"items": [{"title": "b"}]})", "unavailable: Merkezi ERP görev yanıtı geçersiz." },
    };
    for (const auto& [answer, expected] : rows)
        EXPECT_EQ(api_outcome([&] { lenient_list(json(answer), list_text, kOwnText, read_item); }),
            expected)
            << answer;

    // decode_json turns the unreadable text into an object holding just a detail, so there are no
    // items and the list is empty. A caller that must tell this from a real empty list has to
    // check before calling.
    EXPECT_TRUE(lenient_list(decode_json("not json"), list_text, kOwnText, read_item).empty());
    EXPECT_TRUE(lenient_list(json("{}"), list_text, kOwnText, read_item).empty());
    // The number, the text and the null are dropped, and the one object is read.
    const auto items
        = lenient_list(json(R"({"items": [1, "x", null, {"title": "a", "amount": "3"}]})"),
            list_text, kOwnText, read_item);
    EXPECT_EQ(items, (std::vector<Item> { { "a", dec("3") } }));
}

TEST(ApiSummaries, NestedArraysOfObjects)
{
    // read_objects is as strict as summary_list but takes the key and throws without a message, so
    // it belongs inside a parse_summary that supplies the text.
    const auto read_lines
        = [](const Json& object) { return read_objects(object, "lines", read_item); };
    EXPECT_EQ(parse_summary(
                  json(R"({"lines": [{"title": "x", "amount": "1"}]})"), kEndpointText, read_lines),
        (std::vector<Item> { { "x", dec("1") } }));
    for (const char* answer : { R"({})", R"({"lines": {}})", R"({"lines": [2]})" })
        EXPECT_EQ(api_outcome([&] { parse_summary(json(answer), kEndpointText, read_lines); }),
            "unavailable: Merkezi ERP iş yanıtı geçersiz.")
            << answer;
}

TEST(ApiReadingValues, ValueFormsOfThePart)
{
    // These forms take the element itself and not an object with a key, so there is no absent
    // case: null is the only way to say no value.
    EXPECT_EQ(optional_text(Json("a")), QStringLiteral("a"));
    EXPECT_EQ(optional_text(Json(3)), std::nullopt);
    EXPECT_EQ(optional_uuid(Json(nullptr)), std::nullopt);
    EXPECT_EQ(optional_date(Json(nullptr)), std::nullopt);
    EXPECT_EQ(parse_datetime(Json(nullptr)), std::nullopt);
    EXPECT_EQ(required_date(Json("2025-03-01")), QDate(2025, 3, 1));
    EXPECT_EQ(api_outcome([] { required_date(Json(nullptr)); }), kDateText);
    // A date alone is not accepted as a date time, so midnight is not filled in silently.
    EXPECT_EQ(api_outcome([] { required_datetime(Json("2025-03-01")); }), kDateText);
    EXPECT_EQ(api_outcome([] { optional_uuid(Json("nope")); }), "malformed");
}

} // namespace
} // namespace erp::testing
