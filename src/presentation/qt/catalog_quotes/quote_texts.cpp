/*
 * Turns stored quote status codes into display labels and decides, from a date passed in, when an
 * open quote is shown as expired.
 */
#include "presentation/qt/catalog_quotes/quote_texts.h"

#include "application/catalog_quotes/catalog_quote_records.h"

namespace erp::presentation {

namespace ns = application::catalog_quotes;

QString quote_status_label(const QString& status)
{
    return STATUS_LABELS.label_of(status);
}

bool is_open_quote_status(const QString& status)
{
    return status == QLatin1String(ns::kDraft) || status == QLatin1String(ns::kPrepared)
        || status == QLatin1String(ns::kSent);
}

QString quote_list_status(const QString& status, const QDate& valid_until, const QDate& today)
{
    // The last valid day still counts: valid until the 10th, a quote shows as expired from the
    // 11th.
    if (is_open_quote_status(status) && valid_until < today) {
        return QStringLiteral("Süresi Doldu");
    }
    return quote_status_label(status);
}

} // namespace erp::presentation
