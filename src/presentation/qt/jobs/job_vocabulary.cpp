/*
 * Looks up the labels of stored job codes in fixed tables and works out the share of a monthly
 * price for a month begun part way.
 */
#include "presentation/qt/jobs/job_vocabulary.h"

namespace erp::presentation {

namespace {

// Kept apart from CHANNELS, since the collection form fills its list from that table and would
// otherwise offer this code for new entries.
const CodeLabels kLegacyChannel { { "legacy", "Eski Kayıt" } };

const CodeLabels kEventTypes {
    { "created", "İş oluşturuldu" },
    { "status", "Durum değişti" },
    { "finance", "Finans güncellendi" },
    { "collection", "Tahsilat girildi" },
    { "collection_voided", "Tahsilat geri alındı" },
    { "record_voided", "Yanlış kayıt iptal edildi" },
};

} // namespace

QString job_status_label(const QString& code)
{
    return JOB_STATUSES.label_of(code);
}

QString job_priority_label(const QString& code)
{
    return JOB_PRIORITIES.label_of(code);
}

QString settlement_channel_label(const QString& code)
{
    return CHANNELS.contains(code) ? CHANNELS.label_of(code) : kLegacyChannel.label_of(code);
}

QString job_event_label(const QString& event_type)
{
    return kEventTypes.label_of(event_type);
}

// The start must be a valid date, since an invalid one has a month of 0 days to divide by. For
// 1000 from 10 March: 31 - 10 + 1 = 22 days, 22000 ÷ 31 = 709.677…, giving 709.68.
core::Decimal calculate_prorated_amount(const core::Decimal& monthly_amount, const QDate& start)
{
    const int days = start.daysInMonth();
    const int service_days = days - start.day() + 1;
    return (monthly_amount * core::Decimal(service_days))
        .divide(core::Decimal(days), 2, core::Rounding::HalfUp);
}

} // namespace erp::presentation
