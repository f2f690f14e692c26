/*
 * Turns a collection channel code into its Turkish label by comparing it with the five known codes
 * in turn.
 */
#include "application/jobs/job_records.h"

namespace erp::application::jobs {

QString channel_label(const QString& channel)
{
    if (channel == QLatin1String(kChannelCash)) {
        return QStringLiteral("Nakit");
    }
    if (channel == QLatin1String(kChannelBank)) {
        return QStringLiteral("Banka");
    }
    if (channel == QLatin1String(kChannelBarter)) {
        return QStringLiteral("Takas / Mahsuplaşma");
    }
    if (channel == QLatin1String(kChannelOther)) {
        return QStringLiteral("Diğer");
    }
    if (channel == QLatin1String(kChannelLegacy)) {
        return QStringLiteral("Eski Kayıt");
    }
    // The comparisons are case-sensitive, so "cash" gives "Nakit" while "CASH" comes back as
    // "CASH".
    return channel;
}

} // namespace erp::application::jobs
