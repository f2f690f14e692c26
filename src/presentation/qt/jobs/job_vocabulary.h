#pragma once

#include "core/decimal.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <array>

// The words of the job screens: statuses, priorities, pricing, currencies, collection channels
// and history events with their labels, in the order every list of the job screens offers
// them. Widget-free, so the party card's jobs tab shares them.
namespace erp::presentation {

struct CodeLabel {
    const char* code;
    const char* label; // UTF-8
};

// The thirteen statuses in workflow order.
inline constexpr std::array<CodeLabel, 13> JOB_STATUSES { {
    { "new_request", "Yeni Talep" },
    { "pricing", "Fiyatlandırılıyor" },
    { "quote_sent", "Teklif Gönderildi" },
    { "awaiting_approval", "Müşteri Onayı Bekleniyor" },
    { "approved", "Onaylandı" },
    { "in_progress", "Tasarım / Üretim Aşamasında" },
    { "customer_review", "Müşteri Kontrolünde" },
    { "revision", "Revize Bekliyor" },
    { "production", "Baskı / Uygulama Aşamasında" },
    { "ready", "Teslime Hazır" },
    { "delivered", "Teslim Edildi" },
    { "completed", "Tamamlandı" },
    { "cancelled", "İptal Edildi" },
} };

inline constexpr std::array<CodeLabel, 4> JOB_PRIORITIES { {
    { "low", "Düşük" },
    { "normal", "Normal" },
    { "high", "Yüksek" },
    { "urgent", "Acil" },
} };

inline constexpr std::array<CodeLabel, 2> BILLING_CYCLES { {
    { "one_time", "Tek Seferlik" },
    { "monthly", "Aylık" },
} };

inline constexpr std::array<const char*, 4> JOB_CURRENCIES { { "TRY", "USD", "EUR", "GBP" } };

// The channels a new collection may take, with the account each posts into.
inline constexpr std::array<CodeLabel, 4> CHANNELS { {
    { "cash", "Kasa" },
    { "bank", "Banka" },
    { "barter", "Takas / Mahsup" },
    { "other", "Diğer" },
} };

// Code to label of the status and priority tables.
extern const QHash<QString, QString> JOB_STATUS_LABELS;
extern const QHash<QString, QString> JOB_PRIORITY_LABELS;

// Labels of the tables above (and of "legacy" collections, "Eski Kayıt", and of history
// events); a code none of them knows is shown as itself.
QString label_of(const CodeLabel* begin, const CodeLabel* end, const QString& code);
template <std::size_t N>
QString label_of(const std::array<CodeLabel, N>& table, const QString& code)
{
    return label_of(table.data(), table.data() + N, code);
}
QString job_status_label(const QString& code);
QString job_priority_label(const QString& code);
QString settlement_channel_label(const QString& code);
QString job_event_label(const QString& event_type);

// The first month's share of a monthly price from `start` to the month's end, the start day
// counted: monthly × service days ÷ days of the month, multiplied first, to 0.01 half up.
core::Decimal calculate_prorated_amount(const core::Decimal& monthly_amount, const QDate& start);

} // namespace erp::presentation
