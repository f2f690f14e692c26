/*
 * Turns the settings URL into the text handed to libpq and blanks that URL and its password out of
 * other text. Both public functions go through normalized_url(), so redact_url() searches for the
 * very form connection_string() gives out as well as for the one in the settings.
 */
#include "infrastructure/database/database_url.h"

#include <QRegularExpression>
#include <QUrl>

namespace erp::infrastructure::database {

namespace {

QString normalized_url(const QString& database_url)
{
    static const QRegularExpression driver(QStringLiteral("^(postgres(?:ql)?)\\+[^:/]*://"),
        QRegularExpression::CaseInsensitiveOption);
    QString url = database_url.trimmed();
    url.replace(driver, QStringLiteral("\\1://"));
    return url;
}

} // namespace

std::string connection_string(const QString& database_url)
{
    QString url = normalized_url(database_url);
    if (!url.contains(QLatin1String("connect_timeout="))) {
        url += url.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?");
        url += QStringLiteral("connect_timeout=10");
    }
    return url.toStdString();
}

QString redact_url(const QString& text, const QString& database_url)
{
    QString result = text;
    const QString trimmed = database_url.trimmed();
    for (const QString& form :
        { trimmed, normalized_url(trimmed), QString::fromStdString(connection_string(trimmed)) }) {
        // Replacing an empty string would put "***" between all characters of the text.
        if (!form.isEmpty()) {
            result.replace(form, QStringLiteral("***"));
        }
    }
    const QUrl parsed(normalized_url(trimmed));
    // The password may also stand alone in a message, decoded or percent-encoded: p%40ss in the
    // URL is p@ss once decoded.
    for (const QString& password :
        { parsed.password(QUrl::FullyDecoded), parsed.password(QUrl::FullyEncoded) }) {
        if (!password.isEmpty()) {
            result.replace(password, QStringLiteral("***"));
        }
    }
    return result;
}

} // namespace erp::infrastructure::database
