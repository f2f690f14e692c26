/*
 * Small stateless helpers that bring command fields to one form before they are checked and
 * stored. The text cleaners call refuse_nul first and then trim or change case, so a NUL ends in
 * an exception instead of reaching a result. The counting helpers walk UTF-16 units but step over
 * a surrogate pair as one character.
 */
#include "application/common/normalize.h"

#include "core/exceptions.h"

namespace erp::application::common {

void refuse_nul(const QString& text)
{
    if (text.contains(QChar(u'\0'))) {
        throw core::ValidationError(QString::fromUtf8(kNulCharacterText));
    }
}

void refuse_nul(const std::optional<QString>& text)
{
    if (text) {
        refuse_nul(*text);
    }
}

std::optional<QString> cleaned(const QString& text)
{
    refuse_nul(text);
    QString result = text.trimmed();
    if (result.isEmpty()) {
        return std::nullopt;
    }
    return result;
}

std::optional<QString> cleaned(const std::optional<QString>& text)
{
    // An absent value and a blank one both end up as no value, so callers have a single empty
    // case.
    return text ? cleaned(*text) : std::nullopt;
}

QString upper_code(const QString& text)
{
    refuse_nul(text);
    return text.trimmed().toUpper();
}

QString lower_code(const QString& text)
{
    refuse_nul(text);
    return text.trimmed().toLower();
}

QString compact_upper(const QString& text)
{
    refuse_nul(text);
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace()) {
            result.append(c);
        }
    }
    // Upper-casing the whole string at once allows mappings that change the length, such as "ß" to
    // "SS".
    return result.toUpper();
}

qsizetype character_count(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            ++i;
        }
        ++count;
    }
    return count;
}

QString first_characters(const QString& text, qsizetype limit)
{
    qsizetype end = 0;
    for (qsizetype count = 0; end < text.size() && count < limit; ++count) {
        // Steps two units over a full pair and one over anything else, a lone surrogate included.
        // A limit of zero or less never enters the loop and gives an empty text.
        end += text.at(end).isHighSurrogate() && end + 1 < text.size()
                && text.at(end + 1).isLowSurrogate()
            ? 2
            : 1;
    }
    return text.left(end);
}

core::Decimal money(const core::Decimal& value, core::Rounding rounding)
{
    return value.quantize(2, rounding);
}

QDateTime with_assumed_offset(const QDateTime& value, int offset_seconds)
{
    // An invalid value also comes back unchanged, so validity must be checked by the caller.
    if (!value.isValid() || value.timeSpec() != Qt::LocalTime) {
        return value;
    }
    if (offset_seconds == 0) {
        return QDateTime(value.date(), value.time(), Qt::UTC);
    }
    // The clock reading is kept, not converted: 09:00 with 10800 becomes 09:00+03:00, which is
    // 06:00 UTC.
    return QDateTime(value.date(), value.time(), Qt::OffsetFromUTC, offset_seconds);
}

} // namespace erp::application::common
