/*
 * Binds the calendar page to the central server's API client; the party list and the completion of
 * a reminder come from helpers shared with other remote adapters.
 */
#include "presentation/qt/adapters/calendar_remote.h"

#include "presentation/qt/adapters/shared_remote.h"

#include <utility>

namespace erp::presentation::adapters {

using application::backoffice::CreateReminderCommand;
using infrastructure::api::ErpApiClient;

CalendarPageCallables calendar_remote_callables(const RemoteAdapter& api)
{
    return {
        .list_reminders = [api] { return api.read(&ErpApiClient::list_reminders); },
        .list_parties = remote_job_party_options(api),
        .create_reminder =
            [api](CreateReminderCommand command) {
                // The command is taken by value so that its notes can be replaced before sending
                // without changing the caller's copy.
                command.notes = empty_as_null(std::move(command.notes));
                return api.write(&ErpApiClient::create_reminder, command);
            },
        .complete_reminder = remote_complete_reminder(api),
        .delete_reminder
        = [api](const QUuid& id) { api.write(&ErpApiClient::delete_reminder, id); },
    };
}

} // namespace erp::presentation::adapters
