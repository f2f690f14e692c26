#pragma once

#include "application/backoffice/reminder_records.h"
#include "application/common/lookup_option.h"

#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the calendar page calls, in local and central mode alike (adapters/calendar_local.*,
// adapters/calendar_remote.*); the dashboard's reminder panel calls the same four.
struct CalendarPageCallables {
    using ReminderSummary = application::backoffice::ReminderSummary;
    using CreateReminderCommand = application::backoffice::CreateReminderCommand;
    using LookupOption = application::common::LookupOption;

    std::function<std::vector<ReminderSummary>()> list_reminders;
    // The customers and suppliers the reminder dialog offers.
    std::function<std::vector<LookupOption>()> list_parties;
    // The page reads its list again instead of using the answers.
    std::function<ReminderSummary(const CreateReminderCommand&)> create_reminder;
    std::function<ReminderSummary(const QUuid&)> complete_reminder;
    std::function<void(const QUuid&)> delete_reminder;
};

} // namespace erp::presentation
