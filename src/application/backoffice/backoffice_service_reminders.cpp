// Reminders: the calendar's tasks and notes, created, completed and deleted.
#include "application/backoffice/backoffice_service.h"
#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "application/parties/linked_party.h"
#include "core/exceptions.h"

namespace erp::application::backoffice {

namespace {

// Completing and deleting both report a missing reminder with this text.
const QString kReminderNotFound = QStringLiteral("Görev bulunamadı.");

} // namespace

std::vector<ReminderSummary> BackofficeService::list_reminders()
{
    return repository_.list_reminders(company_id_);
}

ReminderSummary BackofficeService::create_reminder(const CreateReminderCommand& command)
{
    CreateReminderCommand normalized;
    // A blank title becomes an empty string, which the next test refuses.
    normalized.title = _clean(command.title).value_or(QString());
    if (normalized.title.isEmpty()) {
        throw core::ValidationError("Görev başlığı zorunludur.");
    }
    common::check_max_chars(
        normalized.title, 255, common::max_chars_text(QStringLiteral("Görev başlığı"), 255));
    // A missing amount stays missing and does not become zero, so a reminder without money can be
    // told from one of 0.
    if (command.amount) {
        normalized.amount = common::checked_money(*command.amount);
    }
    // A zone-less time is the computer's local time, with that zone's offset at that moment.
    common::check_date(command.due_at, QStringLiteral("Görev zamanı"));
    // Only a local time is given an offset; one that already carries UTC, an offset or a zone is
    // kept as it came. At +03:00 offsetFromUtc gives 10800 seconds, so 09:00 is passed on as
    // 09:00+03:00.
    normalized.due_at = command.due_at.timeSpec() == Qt::LocalTime
        ? common::with_assumed_offset(command.due_at, command.due_at.offsetFromUtc())
        : command.due_at;
    normalized.reminder_type = common::lower_code(command.reminder_type);
    if (normalized.reminder_type.isEmpty()) {
        normalized.reminder_type = QStringLiteral("task");
    }
    common::check_max_chars(
        normalized.reminder_type, 30, common::max_chars_text(QStringLiteral("Görev türü"), 30));
    normalized.currency = _currency(command.currency);
    normalized.notes = _clean(command.notes);
    // A live party of the company, held so that its removal waits for this reminder or is seen.
    const parties::LinkedParty party = parties::lock_linked_party(command.party_id,
        [this](const QUuid& id) { return repository_.lock_party(company_id_, id); });
    // Must come before the id is copied, so that a party it refuses never reaches the reminder.
    // The party is locked after the other checks, so input they refuse takes no lock.
    party.require();
    normalized.party_id = party.id;
    return repository_.create_reminder(company_id_, user_id_, normalized);
}

ReminderSummary BackofficeService::complete_reminder(const QUuid& reminder_id)
{
    // The completion time is this computer's clock in UTC, so it does not depend on the local
    // zone.
    return common::found_or(repository_.complete_reminder(company_id_, user_id_, reminder_id,
                                QDateTime::currentDateTimeUtc()),
        kReminderNotFound);
}

void BackofficeService::delete_reminder(const QUuid& reminder_id)
{
    // The repository answers with a plain bool; false is turned into an error here, so a caller
    // that gets no exception knows the reminder was deleted.
    if (!repository_.delete_reminder(company_id_, user_id_, reminder_id)) {
        throw core::NotFoundError(kReminderNotFound);
    }
}

} // namespace erp::application::backoffice
