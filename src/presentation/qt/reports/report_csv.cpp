/*
 * Turns a report snapshot into semicolon-separated UTF-8 text and writes it to a file.
 * append_record escapes and joins the fields of a row, report_csv collects the rows in memory, and
 * write_report_csv reports file errors as exceptions.
 */
#include "presentation/qt/reports/report_csv.h"

#include <QFile>
#include <QStringList>
#include <stdexcept>

namespace erp::presentation {

using application::backoffice::MonthlyPoint;
using application::backoffice::ReportSnapshot;

namespace {

// Quoted only when it holds the separator, a quote or a line break; inner quotes doubled.
QString field(const QString& text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
        return text;
    }
    QString quoted = text;
    // Doubling comes before the outer quotes are added, or those would be doubled too: A;B "x"
    // becomes "A;B ""x""".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void append_record(QByteArray& out, const QStringList& fields)
{
    QStringList escaped;
    for (const QString& text : fields) {
        escaped.append(field(text));
    }
    out += escaped.join(QLatin1Char(';')).toUtf8();
    out += "\r\n";
}

} // namespace

QByteArray report_csv(const ReportSnapshot& snapshot)
{
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding of the Turkish
    // letters.
    QByteArray out("\xEF\xBB\xBF");
    append_record(out,
        { QStringLiteral("Dönem"), QStringLiteral("Satış"), QStringLiteral("Alış"),
            QStringLiteral("Gelir"), QStringLiteral("Gider"), QStringLiteral("Net") });
    for (const MonthlyPoint& point : snapshot.monthly) {
        // The values must stay in the order of the header above.
        append_record(out,
            { point.period, point.sales.to_string(), point.purchases.to_string(),
                point.income.to_string(), point.expense.to_string(),
                point.net().to_string() });
    }
    return out;
}

void write_report_csv(const QString& path, const ReportSnapshot& snapshot)
{
    // Built before the file is opened, because opening truncates what was there.
    const QByteArray content = report_csv(snapshot);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw std::runtime_error(
            QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString()).toStdString());
    }
    // Written data may still sit in the buffer, so a full disk can first show up in flush.
    if (file.write(content) != content.size() || !file.flush()) {
        throw std::runtime_error(
            QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString()).toStdString());
    }
}

} // namespace erp::presentation
