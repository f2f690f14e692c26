/*
 * Decodes database text fields into UUIDs, dates and date-times and compares each with an expected
 * value or an expected refusal. The cases sit in tables, and each text goes through decode, which
 * calls field_as for a column named "alan". A refused text must raise a std::logic_error naming
 * that column, which refusal catches and returns as a string. Date-time texts are read both as
 * DateTime and as QDateTime, and the two results must agree.
 */
#include "infrastructure/database/sql_row.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

namespace detail = erp::infrastructure::database::detail;
using erp::core::DateTime;

// The std::type_identity argument is an empty tag that tells field_as which type to read, since a
// return type alone cannot select an overload.
template <typename T> T decode(const char* text)
{
    return detail::field_as(text, "alan", std::type_identity<T> {});
}

// The error a field of the wrong form raises, or "" when it is read.
template <typename T> std::string refusal(const char* text)
{
    // Only std::logic_error and its subclasses are caught; another exception type escapes and
    // fails the test. An accepted text gives "", which never equals an expected message.
    try {
        decode<T>(text);
        return {};
    } catch (const std::logic_error& error) {
        return error.what();
    }
}

TEST(RowDecode, Uuids)
{
    const QUuid id = QUuid::fromString(QStringLiteral("0b7d3c9e-5a41-4f6e-9b2d-8c1e7f3a6d52"));
    struct Case {
        const char* text;
        // An optional is needed because the all-zero UUID is a value to be read, equal to QUuid(),
        // and so cannot stand for a refusal.
        std::optional<QUuid> value; // none: refused
    };
    // Upper and lower case give the same id. The refused texts have one flaw each: a letter that
    // is no hex digit, a '+' in place of a dash, one digit missing, or no text at all.
    const Case cases[] = {
        { "0b7d3c9e-5a41-4f6e-9b2d-8c1e7f3a6d52", id },
        { "0B7D3C9E-5A41-4F6E-9B2D-8C1E7F3A6D52", id },
        { "ffffffff-ffff-ffff-ffff-ffffffffffff",
            QUuid(0xffffffff, 0xffff, 0xffff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff) },
        { "00000000-0000-0000-0000-000000000000", QUuid() },
        // Not the server's form: read as QUuid reads text, as before.
        { "{0b7d3c9e-5a41-4f6e-9b2d-8c1e7f3a6d52}", id },
        { "0b7d3c9e-5a41-4f6e-9b2d-8c1e7f3a6d5g", std::nullopt },
        { "0b7d3c9e-5a41-4f6e-9b2d+8c1e7f3a6d52", std::nullopt },
        { "0b7d3c9e-5a41-4f6e-9b2d-8c1e7f3a6d5", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_EQ(decode<QUuid>(c.text), *c.value);
        } else {
            EXPECT_EQ(refusal<QUuid>(c.text), "column alan does not hold a UUID");
        }
    }
}

TEST(RowDecode, Dates)
{
    struct Case {
        const char* text;
        // No case expects an invalid date as a result, so here QDate() itself can mark a refusal.
        QDate value; // invalid: refused
    };
    // The leap-year cases cover the whole rule: 2024 divides by 4 and 2000 by 400, so both have a
    // 29 February, while 1900 divides by 100 but not by 400 and has none. Years run from 1 to
    // 9999; year 0, a fifth digit and the infinities are refused.
    const Case cases[] = {
        { "2026-03-02", QDate(2026, 3, 2) },
        { "2024-02-29", QDate(2024, 2, 29) },
        { "2000-02-29", QDate(2000, 2, 29) },
        { "0001-01-01", QDate(1, 1, 1) },
        { "9999-12-31", QDate(9999, 12, 31) },
        { "2025-02-29", QDate() },
        { "1900-02-29", QDate() },
        { "2026-02-30", QDate() },
        { "2026-04-31", QDate() },
        { "2026-13-01", QDate() },
        { "2026-00-10", QDate() },
        { "2026-01-00", QDate() },
        { "0000-01-01", QDate() },
        { "2026-3-02", QDate() },
        { "", QDate() },
        // Not the server's usual form: read as QDate reads ISO text, as before. The era of a
        // date before year 1 is not read.
        { "2026/03/02", QDate(2026, 3, 2) },
        { "0044-03-15 BC", QDate(44, 3, 15) },
        { "10000-01-01", QDate() },
        { "infinity", QDate() },
        { "-infinity", QDate() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value.isValid()) {
            EXPECT_EQ(decode<QDate>(c.text), c.value);
        } else {
            EXPECT_EQ(refusal<QDate>(c.text), "column alan does not hold a date");
        }
    }
}

TEST(RowDecode, DateTimesInTheServersForms)
{
    const QDate day(2026, 3, 2);
    const QTime time(9, 41, 27);
    struct Case {
        const char* text;
        std::optional<DateTime> value; // none: refused
    };
    // with_offset takes the offset in seconds east of UTC, then microseconds. Fraction digits fill
    // from the left: ".5" is 500000 and ".05" is 50000, and a seventh digit is refused. The sign
    // covers the whole offset: "-09:30" is -(9 * 3600 + 30 * 60) = -34200 and "-00:19:32" is -(19
    // * 60 + 32) = -1172. Without an offset the value is naive. The text with the no-break space
    // is split in two because the hex escape would otherwise take in the digits after it.
    const Case cases[] = {
        { "2026-03-02 09:41:27+00", DateTime::with_offset(day, time, 0) },
        { "2026-03-02 09:41:27.5+00", DateTime::with_offset(day, time, 0, 500000) },
        { "2026-03-02 09:41:27.05+00", DateTime::with_offset(day, time, 0, 50000) },
        { "2026-03-02 09:41:27.318+00", DateTime::with_offset(day, time, 0, 318000) },
        { "2026-03-02 09:41:27.3186+00", DateTime::with_offset(day, time, 0, 318600) },
        { "2026-03-02 09:41:27.31860+00", DateTime::with_offset(day, time, 0, 318600) },
        { "2026-03-02 09:41:27.318604+00", DateTime::with_offset(day, time, 0, 318604) },
        { "2026-03-02 09:41:27.000001+00", DateTime::with_offset(day, time, 0, 1) },
        { "2026-03-02 09:41:27+03", DateTime::with_offset(day, time, 10800) },
        { "2026-03-02 09:41:27-03", DateTime::with_offset(day, time, -10800) },
        { "2026-03-02 09:41:27.25+05:30", DateTime::with_offset(day, time, 19800, 250000) },
        { "2026-03-02 09:41:27-09:30", DateTime::with_offset(day, time, -34200) },
        { "1900-01-01 00:00:00+00:19:32",
            DateTime::with_offset(QDate(1900, 1, 1), QTime(0, 0), 1172) },
        { "1900-01-01 00:00:00-00:19:32",
            DateTime::with_offset(QDate(1900, 1, 1), QTime(0, 0), -1172) },
        { "2024-02-29 23:59:59.999999+14",
            DateTime::with_offset(QDate(2024, 2, 29), QTime(23, 59, 59), 50400, 999999) },
        { "2026-03-02 09:41:27", DateTime::naive(day, time) },
        { "2026-03-02 09:41:27.318604", DateTime::naive(day, time, 318604) },
        { "2026-03-02T09:41:27Z", DateTime::with_offset(day, time, 0) },
        { "2025-02-29 00:00:00+00", std::nullopt },
        { "2026-02-30 09:41:27+00", std::nullopt },
        { "2026-03-02 24:00:00+00", std::nullopt },
        { "2026-03-02 09:41:27.1234567+00", std::nullopt },
        { "2026-03-02 09:41:27.+00", std::nullopt },
        { "2026-03-02 09:41:27+24", std::nullopt },
        { "2026-03-02 09:41:27+03:60", std::nullopt },
        { "2026-03-02", std::nullopt },
        { "2026-03-02 09:41:27+00 BC", std::nullopt },
        { "10000-01-01 00:00:00+00", std::nullopt },
        { "infinity", std::nullopt },
        { "-infinity", std::nullopt },
        { "2026-03-02\xc2\xa0"
          "09:41:27+00",
            std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_EQ(decode<DateTime>(c.text), *c.value);
            // Both types must accept the same texts, and the QDateTime must equal the converted
            // DateTime.
            EXPECT_EQ(decode<QDateTime>(c.text), c.value->to_qdatetime());
        } else {
            EXPECT_EQ(refusal<DateTime>(c.text), "column alan does not hold a date-time");
            EXPECT_EQ(refusal<QDateTime>(c.text), "column alan does not hold a date-time");
        }
    }
}

TEST(RowDecode, QDateTimeKeepsTheOffsetToTheMillisecond)
{
    const QDateTime utc = decode<QDateTime>("2026-03-02 09:41:27.318604+00");
    // The 318604 microseconds are cut to 318 milliseconds, the finest step a QDateTime holds.
    EXPECT_EQ(utc, QDateTime(QDate(2026, 3, 2), QTime(9, 41, 27, 318), QTimeZone::utc()));
    EXPECT_EQ(utc.offsetFromUtc(), 0);
    const QDateTime east = decode<QDateTime>("2026-03-02 09:41:27+05:30");
    // QDateTime's == compares instants, so the offset needs its own check; 09:41:27 less 5:30 is
    // 04:11:27 in UTC.
    EXPECT_EQ(east.offsetFromUtc(), 19800);
    EXPECT_EQ(east.toUTC(), QDateTime(QDate(2026, 3, 2), QTime(4, 11, 27), QTimeZone::utc()));
}

} // namespace
