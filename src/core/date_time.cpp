/*
 * Implements a date-time value with microseconds and an optional UTC offset. Text is read by one
 * template, parse_text, which steps a Cursor over UTF-16 or UTF-8 and checks ranges after the
 * grammar has matched. The factories keep whole seconds in time_ and everything finer in
 * microsecond_, and the conversions and the defaulted equality rely on that split. An invalid date
 * marks the whole value invalid, and the conversions pass such a value on or return an empty
 * result.
 */
#include "core/date_time.h"

#include <QStringView>
#include <QTimeZone>
#include <QtGlobal>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <stdexcept>

namespace erp::core {

namespace {

constexpr int kSecondsPerDay = 86'400;
// The Julian day of 1970-01-01, which turns days since the Unix epoch into QDate's day count.
constexpr qint64 kUnixEpochJulianDay = 2'440'588;

void check_microsecond(int microsecond)
{
    if (microsecond < 0 || microsecond > 999'999)
        throw std::invalid_argument("microsecond out of range");
}

void check_offset(int offset_seconds)
{
    // Both bounds are exclusive: 86399 passes and 86400 throws.
    if (offset_seconds <= -kSecondsPerDay || offset_seconds >= kSecondsPerDay)
        throw std::invalid_argument("UTC offset out of range");
}

// C++ division truncates towards zero, so -1 / 86400 is 0. Rounding down gives day -1 instead,
// which leaves a time of day of 86399 seconds rather than a negative one.
qint64 floor_div(qint64 value, qint64 divisor)
{
    const qint64 q = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

char16_t unit(QChar c)
{
    return c.unicode();
}

// A UTF-8 byte: every one beyond ASCII lies above what the grammar knows, as a character
// beyond ASCII does.
char16_t unit(char c)
{
    return static_cast<unsigned char>(c);
}

// Steps through ISO-8601 text, UTF-16 (QStringView) or UTF-8 (std::string_view); any failed
// read ends the parse.
template <typename View> class Cursor {
public:
    explicit Cursor(View text)
        : text_(text)
    {
    }

    bool at_end() const { return pos_ == size(); }
    bool peek(char16_t c) const { return pos_ < size() && unit(text_[pos_]) == c; }
    // Moves on only when the character matches, so callers can try alternatives in turn.
    bool take(char16_t c)
    {
        if (!peek(c))
            return false;
        ++pos_;
        return true;
    }
    bool digit_ahead() const
    {
        return pos_ < size() && unit(text_[pos_]) >= u'0' && unit(text_[pos_]) <= u'9';
    }
    // Needs exactly `width` digits. On failure the position stays behind the digits already read,
    // so the caller must give up and not try another form.
    std::optional<int> number(int width)
    {
        int value = 0;
        for (int k = 0; k < width; ++k) {
            if (!digit_ahead())
                return std::nullopt;
            value = value * 10 + (unit(text_[pos_++]) - u'0');
        }
        return value;
    }
    // 1 to 6 fraction digits as microseconds.
    std::optional<int> fraction()
    {
        int value = 0;
        int digits = 0;
        while (digit_ahead()) {
            // A seventh digit fails the parse instead of being rounded away.
            if (++digits > 6)
                return std::nullopt;
            value = value * 10 + (unit(text_[pos_++]) - u'0');
        }
        if (digits == 0)
            return std::nullopt;
        // Pads to microseconds: ".5" becomes 500000 and ".123" becomes 123000.
        for (; digits < 6; ++digits)
            value *= 10;
        return value;
    }

private:
    std::size_t size() const { return static_cast<std::size_t>(text_.size()); }

    View text_;
    std::size_t pos_ = 0;
};

// "Z", "+03", "+0300", "+03:00", "+03:00:30"
template <typename View> std::optional<int> parse_offset(Cursor<View>& in)
{
    if (in.take(u'Z'))
        return 0;
    int sign = 1;
    if (in.take(u'-'))
        sign = -1;
    else if (!in.take(u'+'))
        return std::nullopt;
    const auto hours = in.number(2);
    if (!hours)
        return std::nullopt;
    int minutes = 0;
    int seconds = 0;
    // Offset seconds are read only in the colon form. "+030030" leaves "30" unread, and parse_text
    // then refuses the text because it is not at its end.
    if (in.take(u':')) {
        const auto m = in.number(2);
        if (!m)
            return std::nullopt;
        minutes = *m;
        if (in.take(u':')) {
            const auto s = in.number(2);
            if (!s)
                return std::nullopt;
            seconds = *s;
        }
    } else if (in.digit_ahead()) {
        const auto m = in.number(2);
        if (!m)
            return std::nullopt;
        minutes = *m;
    }
    if (*hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    // The sign covers all parts: "-03:30" gives -(3 * 3600 + 30 * 60) = -12600.
    return sign * (*hours * 3600 + minutes * 60 + seconds);
}

} // namespace

template <typename View> std::optional<DateTime> DateTime::parse_text(View text)
{
    Cursor<View> in(text);
    const auto year = in.number(4);
    if (!year || !in.take(u'-'))
        return std::nullopt;
    const auto month = in.number(2);
    if (!month || !in.take(u'-'))
        return std::nullopt;
    const auto day = in.number(2);
    if (!day || !(in.take(u'T') || in.take(u' ')))
        return std::nullopt;
    const auto hour = in.number(2);
    if (!hour || !in.take(u':'))
        return std::nullopt;
    const auto minute = in.number(2);
    if (!minute)
        return std::nullopt;
    // Seconds are optional, and a fraction is looked for only after them.
    int second = 0;
    int microsecond = 0;
    if (in.take(u':')) {
        const auto s = in.number(2);
        if (!s)
            return std::nullopt;
        second = *s;
        if (in.take(u'.')) {
            const auto f = in.fraction();
            if (!f)
                return std::nullopt;
            microsecond = *f;
        }
    }
    std::optional<int> offset;
    // Whatever remains must be one complete offset; even a trailing space makes the text fail.
    if (!in.at_end()) {
        offset = parse_offset(in);
        if (!offset || !in.at_end())
            return std::nullopt;
    }

    DateTime value;
    value.date_ = QDate(*year, *month, *day);
    // QDate rejects days missing from the calendar, such as 2026-02-29. A leap second written as
    // 60 is refused.
    if (!value.date_.isValid() || *hour > 23 || *minute > 59 || second > 59)
        return std::nullopt;
    // All in range: what naive() and with_offset() would check holds.
    value.time_ = QTime(*hour, *minute, second);
    value.microsecond_ = microsecond;
    value.offset_seconds_ = offset;
    return value;
}

DateTime DateTime::naive(QDate date, QTime time, int microsecond)
{
    // Checked before the validity test, so a bad microsecond throws even when the date is invalid.
    check_microsecond(microsecond);
    DateTime value;
    if (!date.isValid() || !time.isValid())
        return value;
    value.date_ = date;
    // Drops the milliseconds from the time, as they move to microsecond_. Kept in both places,
    // they would make equal moments compare unequal. For 13:45:00.250 with microsecond 0, the
    // fields become 13:45:00 and 250000.
    value.time_ = QTime(time.hour(), time.minute(), time.second());
    value.microsecond_ = microsecond != 0 ? microsecond : time.msec() * 1000;
    return value;
}

DateTime DateTime::with_offset(QDate date, QTime time, int offset_seconds, int microsecond)
{
    check_offset(offset_seconds);
    DateTime value = naive(date, time, microsecond);
    // An invalid value gets no offset, so it equals a default-constructed DateTime.
    if (value.is_valid())
        value.offset_seconds_ = offset_seconds;
    return value;
}

DateTime DateTime::from_qdatetime(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    return with_offset(value.date(), value.time(), value.offsetFromUtc());
}

DateTime DateTime::now_utc()
{
    using namespace std::chrono;
    const qint64 us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Widened before multiplying, because 86,400,000,000 does not fit in an int.
    constexpr qint64 kMicrosPerDay = qint64(kSecondsPerDay) * 1'000'000;
    const qint64 days = floor_div(us, kMicrosPerDay);
    // Lies in [0, kMicrosPerDay) because the day was rounded down; whole seconds go to the time
    // and the rest to the microseconds.
    const qint64 in_day = us - days * kMicrosPerDay;
    const QDate date = QDate::fromJulianDay(kUnixEpochJulianDay + days);
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(in_day / 1'000'000));
    return with_offset(date, time, 0, static_cast<int>(in_day % 1'000'000));
}

DateTime DateTime::parse_iso(const QString& text)
{
    if (auto value = parse_text(QStringView(text)))
        return *value;
    throw std::invalid_argument("not an ISO-8601 date-time: \"" + text.toStdString() + "\"");
}

std::optional<DateTime> DateTime::try_parse_iso(const QString& text)
{
    return parse_text(QStringView(text));
}

std::optional<DateTime> DateTime::try_parse_iso_utf8(std::string_view text)
{
    return parse_text(text);
}

QString DateTime::to_iso() const
{
    if (!is_valid())
        return {};
    char buffer[64];
    // With a four-digit year the text has at most 35 characters: 19 here, 7 for the fraction and 9
    // for an offset with seconds.
    int length = std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02dT%02d:%02d:%02d",
        date_.year(), date_.month(), date_.day(), time_.hour(), time_.minute(), time_.second());
    if (microsecond_ != 0)
        length += std::snprintf(buffer + length, sizeof(buffer) - length, ".%06d", microsecond_);
    if (offset_seconds_) {
        const int offset = *offset_seconds_;
        // Splitting the absolute value keeps the minus sign off the minutes: -12600 gives 3 and
        // 30, printed as "-03:30".
        const int magnitude = offset < 0 ? -offset : offset;
        length += std::snprintf(buffer + length, sizeof(buffer) - length, "%c%02d:%02d",
            offset < 0 ? '-' : '+', magnitude / 3600, magnitude / 60 % 60);
        if (magnitude % 60 != 0)
            length
                += std::snprintf(buffer + length, sizeof(buffer) - length, ":%02d", magnitude % 60);
    }
    return QString::fromLatin1(buffer, length);
}

DateTime DateTime::assume_offset(int assumed_offset_seconds) const
{
    check_offset(assumed_offset_seconds);
    DateTime value = *this;
    // Only attaches the offset; the date and time of day are not shifted.
    if (value.is_valid() && !value.offset_seconds_)
        value.offset_seconds_ = assumed_offset_seconds;
    return value;
}

DateTime DateTime::assume_local() const
{
    if (!is_valid() || offset_seconds_)
        return *this;
    // Qt resolves the local offset, including a wall time that falls into a DST gap.
    const DateTime local = from_qdatetime(QDateTime(date_, time_, Qt::LocalTime));
    DateTime value = local;
    // The QDateTime was built from whole seconds, so the microseconds have to be put back
    // afterwards.
    value.microsecond_ = microsecond_;
    return value;
}

DateTime DateTime::to_utc() const
{
    if (!is_valid())
        return *this;
    const int offset = offset_seconds_.value_or(0);
    // Counts seconds from Julian day 0 in 64 bits, so subtracting the offset can cross midnight.
    // 2026-01-01T01:00+03:00 is 3600 - 10800 = -7200 seconds from its midnight, which comes out as
    // 2025-12-31T22:00 in UTC.
    const qint64 seconds
        = date_.toJulianDay() * kSecondsPerDay + time_.msecsSinceStartOfDay() / 1000 - offset;
    const qint64 day = floor_div(seconds, kSecondsPerDay);
    const auto in_day = static_cast<int>(seconds - day * kSecondsPerDay);
    DateTime value;
    value.date_ = QDate::fromJulianDay(day);
    value.time_ = QTime(0, 0).addSecs(in_day);
    // Offsets are whole seconds, so the microseconds carry over unchanged.
    value.microsecond_ = microsecond_;
    value.offset_seconds_ = 0;
    return value;
}

QDateTime DateTime::to_qdatetime() const
{
    if (!is_valid())
        return {};
    // Truncates to milliseconds: 123999 becomes 123. At most 999 are added, so the second does not
    // change.
    const QTime time = time_.addMSecs(microsecond_ / 1000);
    if (!offset_seconds_)
        return QDateTime(date_, time, Qt::LocalTime);
    if (*offset_seconds_ == 0)
        return QDateTime(date_, time, Qt::UTC);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return QDateTime(date_, time, QTimeZone::fromSecondsAheadOfUtc(*offset_seconds_));
#else
    return QDateTime(date_, time, Qt::OffsetFromUTC, *offset_seconds_);
#endif
}

std::ostream& operator<<(std::ostream& out, const DateTime& value)
{
    // to_iso is empty for an invalid value, which would be invisible in a log.
    return out << (value.is_valid() ? value.to_iso().toStdString() : std::string("(invalid)"));
}

} // namespace erp::core
