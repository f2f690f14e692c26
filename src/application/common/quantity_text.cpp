/*
 * Rounds first, then works on the decimal text alone, so grouping and zero trimming cannot change
 * the rounded value.
 */
#include "application/common/quantity_text.h"

namespace erp::application::common {

QString quantity_text(const core::Decimal& value)
{
    const QString text = value.quantize(4).to_string();
    const bool negative = text.startsWith(u'-');
    // The sign is set aside because it would count as a digit in the grouping: "-123" would become
    // "-.123".
    const QString digits = negative ? text.mid(1) : text;
    const qsizetype point = digits.indexOf(u'.');
    const QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    while (fraction.endsWith(u'0')) {
        fraction.chop(1);
    }
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A dot goes where a multiple of three digits remains: 1234567 gets one at i = 1 and i =
        // 4, giving 1.234.567.
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            grouped += u'.';
        }
        grouped += whole[i];
    }
    QString result = (negative ? QStringLiteral("-") : QString()) + grouped;
    if (!fraction.isEmpty()) {
        result += u',' + fraction;
    }
    return result;
}

} // namespace erp::application::common
