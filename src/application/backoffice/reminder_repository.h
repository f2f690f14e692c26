#pragma once

#include "application/backoffice/reminder_records.h"

#include <QDateTime>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::backoffice {

// Reminders: the calendar's tasks and notes. A summary names its account when that account is a
// live row of the company; the list names it whatever its state.
class ReminderRepository {
public:
    virtual ~ReminderRepository() = default;

    // Open ones first by due time, then the completed ones by completion time.
    virtual std::vector<ReminderSummary> list_reminders(const QUuid& company_id) = 0;
    // Holds the live account `party_id` of the company to the end of the unit of work and tells
    // whether there is one; the account comes first in the lock order.
    virtual bool lock_party(const QUuid& company_id, const QUuid& party_id) = 0;
    virtual ReminderSummary create_reminder(
        const QUuid& company_id, const QUuid& user_id, const CreateReminderCommand& command)
        = 0;
    virtual std::optional<ReminderSummary> complete_reminder(const QUuid& company_id,
        const QUuid& user_id, const QUuid& reminder_id, const QDateTime& completed_at)
        = 0;
    // False when there is no such live reminder.
    virtual bool delete_reminder(
        const QUuid& company_id, const QUuid& user_id, const QUuid& reminder_id)
        = 0;

protected:
    ReminderRepository() = default;
    ReminderRepository(const ReminderRepository&) = default;
    ReminderRepository& operator=(const ReminderRepository&) = default;
};

} // namespace erp::application::backoffice
