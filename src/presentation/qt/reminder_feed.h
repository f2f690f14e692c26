#pragma once

#include "application/backoffice/reminder_records.h"

#include <QObject>
#include <vector>

namespace erp::presentation {

// The reminders of one session, shared by every dashboard of the run (the main window builds a
// new one after each theme change) and, in central mode, the background notifications: the due
// reminders are announced once a session, and the list is read once a minute by one reader.
class ReminderFeed : public QObject {
    Q_OBJECT

public:
    using ReminderSummary = application::backoffice::ReminderSummary;

    // `read_elsewhere`: another piece (the background notifications of central mode) reads the
    // reminders every minute, hands each list to `publish` and announces every due reminder with
    // a box of its own; the dashboards then follow its reads and announce nothing themselves.
    explicit ReminderFeed(bool read_elsewhere, QObject* parent = nullptr);

    bool read_elsewhere() const { return read_elsewhere_; }

    // True the first time only, and never when the reminders are announced elsewhere: the
    // dashboard that first finds reminders due announces them for the whole session.
    bool claim_announcement();

    // Hands a list just read to every dashboard that follows the feed.
    void publish(const std::vector<ReminderSummary>& reminders);

Q_SIGNALS:
    void read(const std::vector<erp::application::backoffice::ReminderSummary>& reminders);

private:
    bool read_elsewhere_;
    bool announced_ = false;
};

} // namespace erp::presentation
