#pragma once

#include "application/backoffice/figure_records.h"
#include "application/backoffice/reminder_records.h"
#include "application/common/lookup_option.h"

#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the dashboard calls, in local and central mode alike (adapters/dashboard_local.*,
// adapters/dashboard_remote.*). Each may be left empty: without get_snapshot no figure is ever
// filled, without list_reminders there is no reminder panel to read and no reminder timer.
struct DashboardPageCallables {
    using DashboardSnapshot = application::backoffice::DashboardSnapshot;
    using ReminderSummary = application::backoffice::ReminderSummary;
    using CreateReminderCommand = application::backoffice::CreateReminderCommand;
    using LookupOption = application::common::LookupOption;

    std::function<DashboardSnapshot()> get_snapshot;
    std::function<std::vector<ReminderSummary>()> list_reminders;
    std::function<std::vector<LookupOption>()> list_parties;
    std::function<ReminderSummary(const CreateReminderCommand&)> create_reminder;
    std::function<ReminderSummary(const QUuid&)> complete_reminder;
};

} // namespace erp::presentation
