#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <compare>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace erp::core {

// A date-time to the microsecond that knows whether it carries a UTC offset.
// A zone-less value stays zone-less until an area reads it (as UTC, local time or UTC+3).
class DateTime {
public:
    DateTime() = default;

    // Zone-less value. When `microsecond` is 0 the milliseconds of `time` are kept; an invalid
    // date or time gives an invalid value. Throws std::invalid_argument for a microsecond
    // outside [0, 999999].
    static DateTime naive(QDate date, QTime time, int microsecond = 0);
    // Value with an offset from UTC in seconds (0 for UTC), as naive(); the offset must lie
    // within a day (|offset| < 86400), else std::invalid_argument.
    static DateTime with_offset(QDate date, QTime time, int offset_seconds, int microsecond = 0);
    // From a QDateTime: UTC and offset times keep their offset; local time becomes its offset.
    static DateTime from_qdatetime(const QDateTime& value);
    static DateTime now_utc();

    // ISO-8601: "2026-12-21T13:45:00", "2026-12-21 13:45:00.123456+03:00", "...Z".
    // PostgreSQL's "+03" offset form is accepted as well, "+0300" and "+03:00:30" too; seconds
    // may be left out ("13:45"), a fraction has 1 to 6 digits. A date alone is refused.
    // Throws std::invalid_argument.
    static DateTime parse_iso(const QString& text);
    static std::optional<DateTime> try_parse_iso(const QString& text);
    // The same from UTF-8 text, without making a QString.
    static std::optional<DateTime> try_parse_iso_utf8(std::string_view text);

    bool is_valid() const { return date_.isValid(); }
    bool has_offset() const { return offset_seconds_.has_value(); }
    std::optional<int> offset_seconds() const { return offset_seconds_; }
    QDate date() const { return date_; }
    QTime time() const { return time_; } // to the second
    int microsecond() const { return microsecond_; }

    // ISO-8601 text: "2026-12-21T13:45:00[.ffffff][+03:00]"; microseconds only when non-zero,
    // "+00:00" for UTC, offset seconds only when non-zero ("+03:00:30"). Empty when invalid.
    QString to_iso() const;

    // Reads a zone-less value as having `assumed_offset_seconds`; keeps a value with an offset.
    DateTime assume_offset(int assumed_offset_seconds) const;
    // Reads a zone-less value as the computer's local time; keeps a value with an offset.
    DateTime assume_local() const;
    // The instant in UTC (a zone-less value is read as UTC).
    DateTime to_utc() const;
    // To a QDateTime with its offset (a zone-less value becomes Qt::LocalTime).
    // Millisecond precision, as QDateTime holds.
    QDateTime to_qdatetime() const;

    friend bool operator==(const DateTime& a, const DateTime& b) = default;

private:
    // ISO-8601 text (QStringView or UTF-8 std::string_view) to a value; date_time.cpp only.
    template <typename View> static std::optional<DateTime> parse_text(View text);

    QDate date_;
    QTime time_;
    int microsecond_ = 0;
    std::optional<int> offset_seconds_;
};

// to_iso() text, for test and log output.
std::ostream& operator<<(std::ostream& out, const DateTime& value);

} // namespace erp::core
