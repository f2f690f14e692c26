/*
 * Binds the calendar page to the back office service over the local database, with reminders and
 * party choices coming from the same service. The page already supplies the application's own
 * command, so there is no form to convert.
 */
#include "presentation/qt/adapters/calendar_local.h"

#include "application/backoffice/backoffice_service.h"
#include "infrastructure/repositories/backoffice_repository.h"

namespace erp::presentation::adapters {

using application::backoffice::BackofficeService;
using application::backoffice::CreateReminderCommand;
using infrastructure::repositories::SqlBackofficeRepository;

CalendarPageCallables calendar_local_callables(const LocalAdapter& local)
{
    const auto office = local.over<SqlBackofficeRepository, BackofficeService>();
    return {
        .list_reminders = [office] { return office.read(&BackofficeService::list_reminders); },
        .list_parties =
            [office] { return office.read(&BackofficeService::list_parties, QStringLiteral("all")); },
        .create_reminder =
            [office](const CreateReminderCommand& command) {
                // The command is passed on unchanged, and through write, not create, so no
                // taken-key message is tied to it.
                return office.write(&BackofficeService::create_reminder, command);
            },
        .complete_reminder =
            [office](const QUuid& id) {
                // The service's result goes back to the page, whereas deleting a reminder returns
                // nothing.
                return office.write(&BackofficeService::complete_reminder, id);
            },
        .delete_reminder =
            [office](const QUuid& id) { office.write(&BackofficeService::delete_reminder, id); },
    };
}

} // namespace erp::presentation::adapters
