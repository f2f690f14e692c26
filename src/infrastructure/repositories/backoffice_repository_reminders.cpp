// Reminders: the calendar's rows in financial_reminders.
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/row_locks.h"

#include <string_view>

namespace erp::infrastructure::repositories {

using application::backoffice::CreateReminderCommand;
using application::backoffice::ReminderSummary;
using database::SqlRow;
namespace models = database::models;

namespace {

// `party_live` limits the account's name to a live account of the company; the list names the
// account whatever its state.
constexpr std::string_view kSelectReminders = R"sql(
SELECT r.id, r.reminder_type, r.title, r.due_at, r.amount, r.currency, r.completed_at, r.notes,
       CASE WHEN p.id IS NOT NULL AND (NOT $2::boolean OR p.is_deleted = false)
            THEN COALESCE(NULLIF(p.legal_name, ''), p.name) END AS party_name
FROM financial_reminders r
LEFT JOIN parties p ON p.id = r.party_id AND p.company_id = r.company_id
WHERE r.company_id = $1 AND r.is_deleted = false
)sql";

ReminderSummary reminder_from(const SqlRow& row)
{
    const auto amount = row.get<std::optional<core::Decimal>>("amount");
    return ReminderSummary {
        .id = row.get<QUuid>("id"),
        .reminder_type = row.get<QString>("reminder_type"),
        .title = row.get<QString>("title"),
        .due_at = row.get<QDateTime>("due_at"),
        .amount = amount ? std::optional(SqlBackofficeRepository::_money(amount)) : std::nullopt,
        .currency = row.get<QString>("currency"),
        .party_name = row.get<std::optional<QString>>("party_name"),
        .completed_at = row.get<std::optional<QDateTime>>("completed_at"),
        .notes = row.get<std::optional<QString>>("notes"),
    };
}

} // namespace

std::vector<ReminderSummary> SqlBackofficeRepository::list_reminders(const QUuid& company_id)
{
    return session_
        .exec(std::string(kSelectReminders)
                + " ORDER BY r.completed_at ASC NULLS FIRST, r.due_at ASC, r.id",
            { company_id, false })
        .records(reminder_from);
}

std::optional<ReminderSummary> SqlBackofficeRepository::reminder_summary(
    const QUuid& company_id, const QUuid& reminder_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        std::string(kSelectReminders) + " AND r.id = $3", { company_id, true, reminder_id });
    if (!row) {
        return std::nullopt;
    }
    return reminder_from(*row);
}

bool SqlBackofficeRepository::lock_party(const QUuid& company_id, const QUuid& party_id)
{
    return lock_live_row(session_, models::PartyModel::table, company_id, party_id);
}

ReminderSummary SqlBackofficeRepository::create_reminder(
    const QUuid& company_id, const QUuid& user_id, const CreateReminderCommand& command)
{
    const QUuid id = database::Base<models::FinancialReminderModel>::insert(session_,
        {
            { "company_id", company_id },
            { "reminder_type", command.reminder_type },
            { "title", command.title },
            { "due_at", command.due_at },
            { "amount", command.amount },
            { "currency", command.currency },
            { "party_id", command.party_id },
            { "completed_at", std::nullopt },
            { "notes", command.notes },
        },
        user_id);
    return *reminder_summary(company_id, id);
}

std::optional<ReminderSummary> SqlBackofficeRepository::complete_reminder(const QUuid& company_id,
    const QUuid& user_id, const QUuid& reminder_id, const QDateTime& completed_at)
{
    const bool updated
        = session_
              .exec("UPDATE financial_reminders SET completed_at = $3, updated_by_id = $4,"
                    " version = version + 1"
                    " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
                  { company_id, reminder_id, completed_at, user_id })
              .affected_rows()
        > 0;
    if (!updated) {
        return std::nullopt;
    }
    return reminder_summary(company_id, reminder_id);
}

bool SqlBackofficeRepository::delete_reminder(
    const QUuid& company_id, const QUuid& user_id, const QUuid& reminder_id)
{
    return session_
               .exec("UPDATE financial_reminders SET is_deleted = true, deleted_at = now(),"
                     " deleted_by_id = $3, updated_by_id = $3, version = version + 1"
                     " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
                   { company_id, reminder_id, user_id })
               .affected_rows()
        > 0;
}

} // namespace erp::infrastructure::repositories
