/*
 * Carries a reminder in as a command and back out as a summary; both are plain values that check
 * nothing themselves. Whether a reminder is open is told by completed_at alone.
 */
#pragma once

#include "core/decimal.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace erp::application::backoffice {

struct CreateReminderCommand {
    QString reminder_type;
    QString title;
    QDateTime due_at; // zone-less: the computer's local time
    std::optional<core::Decimal> amount {};
    QString currency;
    std::optional<QUuid> party_id {};
    std::optional<QString> notes {};
};

struct ReminderSummary {
    QUuid id;
    QString reminder_type;
    QString title;
    QDateTime due_at;
    // No value means that no amount was given, which differs from zero.
    std::optional<core::Decimal> amount;
    QString currency;
    std::optional<QString> party_name; // legal name, else name
    std::optional<QDateTime> completed_at; // empty while open
    std::optional<QString> notes;

    friend bool operator==(const ReminderSummary&, const ReminderSummary&) = default;
};

} // namespace erp::application::backoffice
