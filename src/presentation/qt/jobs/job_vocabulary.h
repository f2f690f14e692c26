#pragma once

#include "core/decimal.h"
#include "presentation/qt/widgets/code_labels.h"

#include <QDate>
#include <QString>
#include <array>

// The words of the job screens: statuses, priorities, pricing, currencies, collection channels
// and history events with their labels, in the order every list of the job screens offers
// them. Widget-free, so the party card's jobs tab shares them.
namespace erp::presentation {

// The thirteen statuses in workflow order.
inline const CodeLabels JOB_STATUSES {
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
};

inline const CodeLabels JOB_PRIORITIES {
    { "low", "Düşük" },
    { "normal", "Normal" },
    { "high", "Yüksek" },
    { "urgent", "Acil" },
};

inline const CodeLabels BILLING_CYCLES = billing_period_labels().only({ "one_time", "monthly" });

inline constexpr std::array<const char*, 4> JOB_CURRENCIES { { "TRY", "USD", "EUR", "GBP" } };

// The channels a new collection may take, with the account each posts into.
inline const CodeLabels CHANNELS {
    { "cash", "Kasa" },
    { "bank", "Banka" },
    { "barter", "Takas / Mahsup" },
    { "other", "Diğer" },
};

// Labels of the tables above (and of "legacy" collections, "Eski Kayıt", and of history
// events); a code none of them knows is shown as itself.
QString job_status_label(const QString& code);
QString job_priority_label(const QString& code);
QString settlement_channel_label(const QString& code);
QString job_event_label(const QString& event_type);

// The first month's share of a monthly price from `start` to the month's end, the start day
// counted: monthly × service days ÷ days of the month, multiplied first, to 0.01 half up.
core::Decimal calculate_prorated_amount(const core::Decimal& monthly_amount, const QDate& start);

} // namespace erp::presentation
