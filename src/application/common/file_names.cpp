/*
 * Turns free text into a piece of a file name in two layers. file_name_characters swaps refused
 * characters one for one, so its result is as long as its input. safe_file_name_part runs that
 * first, then trims, shortens, falls back and finally deals with device names.
 */
#include "application/common/file_names.h"

#include <QRegularExpression>

namespace erp::application::common {

QString file_name_characters(const QString& text)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7f
            || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        out += control || refused.contains(c) ? QLatin1Char('_') : c;
    }
    return out;
}

QString safe_file_name_part(const QString& text, int max_chars, const QString& fallback)
{
    QString out = file_name_characters(text);
    const auto trim = [](QString& value) {
        qsizetype begin = 0;
        qsizetype end = value.size();
        const auto loose = [](QChar c) { return c.isSpace() || c == QLatin1Char('.'); };
        while (begin < end && loose(value.at(begin))) {
            ++begin;
        }
        while (end > begin && loose(value.at(end - 1))) {
            --end;
        }
        value = value.mid(begin, end - begin);
    };
    trim(out);
    // A limit of zero or less means no limit. The length counts UTF-16 units, so a character
    // outside the BMP uses two.
    if (max_chars > 0 && out.size() > max_chars) {
        out.truncate(max_chars);
        // Never cut a surrogate pair in two.
        if (!out.isEmpty() && out.back().isHighSurrogate()) {
            out.chop(1);
        }
        // The cut can expose a new blank or dot: "ab. cd" at 4 becomes "ab. ", then "ab".
        trim(out);
    }
    if (out.isEmpty()) {
        return fallback;
    }
    // Device names that one platform refuses as a whole base name.
    static const QRegularExpression reserved(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the whole name matches, so "CONTRACT" stays. The added "_" comes after the cut and can
    // exceed `max_chars` by one.
    if (reserved.match(out).hasMatch()) {
        out += QLatin1Char('_');
    }
    return out;
}

} // namespace erp::application::common
