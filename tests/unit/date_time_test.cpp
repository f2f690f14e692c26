/*
 * Checks a date and time value with microseconds and an optional offset from UTC, from reading ISO
 * text to writing it, shifting it to UTC and exchanging it with QDateTime. Offsets are in seconds,
 * positive to the east, and a value without one is kept apart from a value at offset 0. Most tests
 * run a table through the same assertions, with the text as trace so that a failure names its row.
 * Expected results that depend on the computer's time zone are computed through Qt instead of
 * being written down.
 */
#include "core/date_time.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

using erp::core::DateTime;

namespace {

TEST(DateTimeParse, AcceptedForms)
{
    // The expected parts are listed one by one, so that a wrong fraction or offset shows up by
    // itself.
    struct Case {
        const char* text;
        QDate date;
        QTime time;
        // The fraction is filled up to six digits on the right: .5 is 500000, .12 is 120000 and
        // .000001 is 1.
        int microsecond;
        // std::nullopt means the text names no zone, while Z, +00:00 and -00:00 stand for 0. For
        // example -05:30 is -(5 * 3600 + 30 * 60) = -19800.
        std::optional<int> offset;
    };
    const QDate day(2026, 12, 21);
    const QTime t(13, 45, 0);
    // Seconds may be left out even when an offset follows, and the offset may be hours alone,
    // hours and minutes with or without a colon, or carry seconds of its own.
    const Case cases[] = {
        { "2026-12-21T13:45:00", day, t, 0, std::nullopt },
        { "2026-12-21 13:45:00", day, t, 0, std::nullopt },
        { "2026-12-21T13:45", day, t, 0, std::nullopt },
        { "2026-12-21 13:45:00.123456+03:00", day, t, 123456, 10800 },
        { "2026-12-21T13:45:00Z", day, t, 0, 0 },
        { "2026-12-21T13:45:00.5", day, t, 500000, std::nullopt },
        { "2026-12-21T13:45:00.000001Z", day, t, 1, 0 },
        { "2026-12-21T13:45:00.12+0300", day, t, 120000, 10800 },
        { "2026-12-21T13:45:00+03", day, t, 0, 10800 },
        { "2026-12-21T13:45:00-05:30", day, t, 0, -19800 },
        { "2026-12-21T13:45+05:30", day, t, 0, 19800 },
        { "2026-12-21T13:45:00-00:00", day, t, 0, 0 },
        { "2026-12-21T13:45:00+03:00:30", day, t, 0, 10830 },
        { "2024-02-29T23:59:59.999999+14:00", QDate(2024, 2, 29), QTime(23, 59, 59), 999999,
            50400 },
        { "0001-01-01T00:00:00", QDate(1, 1, 1), QTime(0, 0), 0, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime value = DateTime::parse_iso(QString::fromLatin1(c.text));
        EXPECT_TRUE(value.is_valid());
        EXPECT_EQ(value.date(), c.date);
        // The time holds whole seconds; the fraction is found in microsecond() alone.
        EXPECT_EQ(value.time(), c.time);
        EXPECT_EQ(value.microsecond(), c.microsecond);
        EXPECT_EQ(value.offset_seconds(), c.offset);
        EXPECT_EQ(value.has_offset(), c.offset.has_value());
        // The three ways to parse have to agree on every accepted text.
        EXPECT_EQ(DateTime::try_parse_iso(QString::fromLatin1(c.text)), value);
        EXPECT_EQ(DateTime::try_parse_iso_utf8(c.text), value);
    }
}

TEST(DateTimeParse, RefusedForms)
{
    // Fields have a fixed width, the separator is T or one space, and Z is a capital. Blanks
    // around the text are refused, as are hour 24, second 60, a seventh fraction digit and 29
    // February outside a leap year. The literal with the full-width digit is split in two because
    // a hex escape would otherwise take in the digits after it.
    const char* const cases[] = {
        "",
        "2026-12-21",
        "2026-12-21T",
        "2026-12-21T13",
        "2026-13-01T00:00:00",
        "2026-02-29T00:00:00",
        "2026-12-32T00:00:00",
        "2026-12-21T24:00:00",
        "2026-12-21T13:60:00",
        "2026-12-21T13:45:60",
        "2026-12-21T13:45:00.1234567",
        "2026-12-21T13:45:00.",
        "2026-12-21X13:45:00",
        "2026-12-21t13:45:00",
        "2026-12-21T13:45:00+3",
        "2026-12-21T13:45:00+03:0",
        "2026-12-21T13:45:00+030",
        "2026-12-21T13:45:00+24:00",
        "2026-12-21T13:45:00+03:60",
        "2026-12-21T13:45:00 Z",
        "2026-12-21T13:45:00Zjunk",
        "2026-12-21T13:45:00z",
        "26-12-21T13:45:00",
        "2026-1-21T13:45:00",
        " 2026-12-21T13:45:00",
        "2026-12-21T13:45:00 ",
        "2026/12/21 13:45:00",
        "\xef\xbc\x92"
        "026-12-21T13:45:00", // a full-width digit
        "2026-12-21T13:45:00+03:00\xc2\xa0",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Some rows hold characters outside ASCII, so the text is decoded as UTF-8 here, not as
        // Latin-1 like the accepted forms.
        EXPECT_THROW(DateTime::parse_iso(QString::fromUtf8(text)), std::invalid_argument);
        EXPECT_FALSE(DateTime::try_parse_iso(QString::fromUtf8(text)).has_value());
        EXPECT_FALSE(DateTime::try_parse_iso_utf8(text).has_value());
    }
}

TEST(DateTimeIso, WritesMicrosecondsAndOffsetOnlyWhenPresent)
{
    const QDate day(2026, 12, 21);
    const QTime t(13, 45, 0);
    // A fraction is written with six digits or left out when it is zero. Offset 0 becomes +00:00
    // and not Z, seconds of an offset appear when there are some, and the year is filled up to
    // four digits, as in 0987.
    const std::pair<DateTime, const char*> cases[] = {
        { DateTime::naive(day, t), "2026-12-21T13:45:00" },
        { DateTime::naive(day, t, 123456), "2026-12-21T13:45:00.123456" },
        { DateTime::naive(day, t, 500000), "2026-12-21T13:45:00.500000" },
        { DateTime::with_offset(day, t, 10800), "2026-12-21T13:45:00+03:00" },
        { DateTime::with_offset(day, t, 0), "2026-12-21T13:45:00+00:00" },
        { DateTime::with_offset(day, t, -19800, 7), "2026-12-21T13:45:00.000007-05:30" },
        { DateTime::with_offset(day, t, 10830), "2026-12-21T13:45:00+03:00:30" },
        { DateTime::with_offset(QDate(987, 1, 2), QTime(3, 4, 5), -3600),
            "0987-01-02T03:04:05-01:00" },
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(value.to_iso(), QString::fromLatin1(text));
        // Reading the written text back must give an equal value, with a missing offset still
        // missing.
        EXPECT_EQ(DateTime::parse_iso(value.to_iso()), value);
    }
    // An invalid value has an empty text, which the parser refuses.
    EXPECT_EQ(DateTime().to_iso(), QString());
}

TEST(DateTimeMake, MillisecondsOfTheTimeAndChecks)
{
    const QDate day(2026, 12, 21);
    // Without a microsecond argument the milliseconds of the QTime are taken over: 250 ms become
    // 250000 microseconds, and time() is left with whole seconds.
    const DateTime from_ms = DateTime::naive(day, QTime(13, 45, 0, 250));
    EXPECT_EQ(from_ms.time(), QTime(13, 45, 0));
    EXPECT_EQ(from_ms.microsecond(), 250000);
    // A given microsecond replaces the milliseconds and is not added to them, so the result is
    // 250123 and not 500123.
    EXPECT_EQ(DateTime::naive(day, QTime(13, 45, 0, 250), 250123).microsecond(), 250123);
    // An invalid date or time gives an invalid value without throwing, unlike the numbers out of
    // range below.
    EXPECT_FALSE(DateTime::naive(QDate(), QTime(1, 0)).is_valid());
    EXPECT_FALSE(DateTime::with_offset(day, QTime(), 0).is_valid());
    EXPECT_FALSE(DateTime().is_valid());
    // One million microseconds would be a whole second, and an offset of 86400 a whole day; both
    // are refused, not carried over.
    EXPECT_THROW(DateTime::naive(day, QTime(1, 0), 1'000'000), std::invalid_argument);
    EXPECT_THROW(DateTime::naive(day, QTime(1, 0), -1), std::invalid_argument);
    EXPECT_THROW(DateTime::with_offset(day, QTime(1, 0), 86400), std::invalid_argument);
    EXPECT_THROW(DateTime::with_offset(day, QTime(1, 0), -86400), std::invalid_argument);
}

TEST(DateTimeZone, AssumeOffsetOnlyForZoneLessValues)
{
    const DateTime plain = DateTime::parse_iso("2026-12-21T13:45:00.25");
    // The clock reading stays and the offset is attached: 13:45 becomes 13:45+03:00, with no shift
    // in time.
    const DateTime read = plain.assume_offset(10800);
    EXPECT_EQ(read.to_iso(), "2026-12-21T13:45:00.250000+03:00");
    // The offset 0 is ignored because the value already has +03:00. An invalid value stays
    // invalid.
    EXPECT_EQ(read.assume_offset(0), read);
    EXPECT_EQ(DateTime().assume_offset(0), DateTime());
}

TEST(DateTimeZone, ToUtc)
{
    // The offset is subtracted, which can move the date: 20:00-05:30 on 31 December is 20:00 plus
    // 5:30, so 01:30 on 1 January. Microseconds pass through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        { "2026-12-21T13:45:00+03:00", "2026-12-21T10:45:00+00:00" },
        { "2026-01-01T01:00:00.000042+03:00", "2025-12-31T22:00:00.000042+00:00" },
        { "2026-12-31T20:00:00-05:30", "2027-01-01T01:30:00+00:00" },
        { "2024-02-28T23:30:00-01:00", "2024-02-29T00:30:00+00:00" },
        { "2026-12-21T13:45:00Z", "2026-12-21T13:45:00+00:00" },
        { "2026-12-21T13:45:00.5", "2026-12-21T13:45:00.500000+00:00" }, // zone-less read as UTC
    };
    for (const auto& [text, utc] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DateTime::parse_iso(text).to_utc().to_iso(), utc);
    }
}

TEST(DateTimeZone, AssumeLocalUsesTheComputersOffset)
{
    const DateTime plain = DateTime::parse_iso("2026-07-01T12:00:00.000300");
    const DateTime local = plain.assume_local();
    // Qt works out the offset for this very day, so the test holds in any time zone, with or
    // without summer time.
    const QDateTime expected(QDate(2026, 7, 1), QTime(12, 0), Qt::LocalTime);
    EXPECT_EQ(local.offset_seconds(), expected.offsetFromUtc());
    EXPECT_EQ(local.date(), plain.date());
    EXPECT_EQ(local.time(), plain.time());
    EXPECT_EQ(local.microsecond(), 300);
    // A value that has an offset keeps it, whatever the computer's zone is.
    const DateTime fixed = DateTime::parse_iso("2026-07-01T12:00:00-05:00");
    EXPECT_EQ(fixed.assume_local(), fixed);
}

TEST(DateTimeQt, ToAndFromQDateTime)
{
    const DateTime value = DateTime::parse_iso("2026-12-21T13:45:00.123456+03:00");
    const QDateTime q = value.to_qdatetime();
    EXPECT_EQ(q.offsetFromUtc(), 10800);
    // QDateTime counts milliseconds, so 123456 microseconds arrive as 123 ms and return as 123000.
    EXPECT_EQ(q.time(), QTime(13, 45, 0, 123));
    EXPECT_EQ(q.toUTC(), QDateTime(QDate(2026, 12, 21), QTime(10, 45, 0, 123), Qt::UTC));
    EXPECT_EQ(DateTime::from_qdatetime(q).to_iso(), "2026-12-21T13:45:00.123000+03:00");

    // Offset 0 becomes Qt::UTC and not a fixed offset of zero.
    const QDateTime utc = DateTime::parse_iso("2026-12-21T13:45:00Z").to_qdatetime();
    EXPECT_EQ(utc.timeSpec(), Qt::UTC);
    EXPECT_EQ(DateTime::from_qdatetime(utc).to_iso(), "2026-12-21T13:45:00+00:00");

    const QDateTime plain = DateTime::parse_iso("2026-12-21T13:45:00").to_qdatetime();
    EXPECT_EQ(plain.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(plain.date(), QDate(2026, 12, 21));
    EXPECT_EQ(plain.time(), QTime(13, 45));
    // The way back attaches the computer's offset, so a value without a zone does not stay without
    // one after a round trip.
    const DateTime from_local = DateTime::from_qdatetime(plain);
    EXPECT_EQ(from_local.offset_seconds(), plain.offsetFromUtc());
    EXPECT_EQ(from_local.time(), QTime(13, 45));

    const QDateTime west(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(-19800));
    EXPECT_EQ(DateTime::from_qdatetime(west).to_iso(), "2026-01-02T03:04:05-05:30");
    // Invalid values stay invalid in both directions.
    EXPECT_FALSE(DateTime::from_qdatetime(QDateTime()).is_valid());
    EXPECT_FALSE(DateTime().to_qdatetime().isValid());
}

TEST(DateTimeNow, IsUtcWithMicroseconds)
{
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const DateTime now = DateTime::now_utc();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(now.offset_seconds(), 0);
    const QDateTime seen = now.to_qdatetime();
    // One millisecond of slack on both sides allows for the digits lost in to_qdatetime() and for
    // clocks that are read separately.
    EXPECT_GE(seen, before.addMSecs(-1));
    EXPECT_LE(seen, after.addMSecs(1));
}

} // namespace
