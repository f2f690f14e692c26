#include "presentation/qt/jobs/job_vocabulary.h"

namespace erp::presentation {

namespace {

constexpr std::array<CodeLabel, 1> kLegacyChannel { { { "legacy", "Eski Kayıt" } } };

constexpr std::array<CodeLabel, 6> kEventTypes { {
    { "created", "İş oluşturuldu" },
    { "status", "Durum değişti" },
    { "finance", "Finans güncellendi" },
    { "collection", "Tahsilat girildi" },
    { "collection_voided", "Tahsilat geri alındı" },
    { "record_voided", "Yanlış kayıt iptal edildi" },
} };

const CodeLabel* find_code(const CodeLabel* begin, const CodeLabel* end, const QString& code)
{
    for (const CodeLabel* entry = begin; entry != end; ++entry) {
        if (code == QLatin1String(entry->code)) {
            return entry;
        }
    }
    return nullptr;
}

template <std::size_t N> QHash<QString, QString> label_map(const std::array<CodeLabel, N>& table)
{
    QHash<QString, QString> labels;
    for (const CodeLabel& entry : table) {
        labels.insert(QString::fromLatin1(entry.code), QString::fromUtf8(entry.label));
    }
    return labels;
}

} // namespace

const QHash<QString, QString> JOB_STATUS_LABELS = label_map(JOB_STATUSES);
const QHash<QString, QString> JOB_PRIORITY_LABELS = label_map(JOB_PRIORITIES);

QString label_of(const CodeLabel* begin, const CodeLabel* end, const QString& code)
{
    const CodeLabel* entry = find_code(begin, end, code);
    return entry ? QString::fromUtf8(entry->label) : code;
}

QString job_status_label(const QString& code)
{
    return JOB_STATUS_LABELS.value(code, code);
}

QString job_priority_label(const QString& code)
{
    return JOB_PRIORITY_LABELS.value(code, code);
}

QString settlement_channel_label(const QString& code)
{
    if (find_code(CHANNELS.data(), CHANNELS.data() + CHANNELS.size(), code)) {
        return label_of(CHANNELS, code);
    }
    return label_of(kLegacyChannel, code);
}

QString job_event_label(const QString& event_type)
{
    return label_of(kEventTypes, event_type);
}

core::Decimal calculate_prorated_amount(const core::Decimal& monthly_amount, const QDate& start)
{
    const int days = start.daysInMonth();
    const int service_days = days - start.day() + 1;
    return (monthly_amount * core::Decimal(service_days))
        .divide(core::Decimal(days), 2, core::Rounding::HalfUp);
}

} // namespace erp::presentation
