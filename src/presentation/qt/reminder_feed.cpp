/*
 * Passes reminder lists on to listeners through a signal and grants the announcement to the first
 * claimant, unless reminders are read elsewhere.
 */
#include "presentation/qt/reminder_feed.h"

namespace erp::presentation {

ReminderFeed::ReminderFeed(bool read_elsewhere, QObject* parent)
    : QObject(parent)
    , read_elsewhere_(read_elsewhere)
{
}

bool ReminderFeed::claim_announcement()
{
    if (read_elsewhere_ || announced_) {
        return false;
    }
    announced_ = true;
    return true;
}

void ReminderFeed::publish(const std::vector<ReminderSummary>& reminders)
{
    Q_EMIT read(reminders);
}

} // namespace erp::presentation
