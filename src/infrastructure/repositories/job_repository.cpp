/*
 * Stores job cards with their event history and keeps each job's customer-ledger rows in line with
 * the card. Writing methods follow one path: lock and read the stored job, change the card, bring
 * the ledger in step, log an event where one is due and read the job back for the caller. The
 * ledger step reads the card from storage, so it has to follow the card's write. Payments are
 * handed to a collection repository that works on the same session and calls back into this class.
 * Rows are soft-deleted, so deleted cards and ledger rows can be revived.
 */
#include "infrastructure/repositories/job_repository.h"

#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/models/jobs.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/job_collection_repository.h"
#include "infrastructure/repositories/row_locks.h"
#include "infrastructure/repositories/row_numbers.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace erp::infrastructure::repositories {

namespace {

// Shared by the link check, the reopening of a cancelled job and the restoring of a deleted one,
// so a missing and a removed customer are refused in the same words.
const char* const kCustomerNotFound = "Müşteri bulunamadı.";

namespace jobs = application::jobs;
using database::SqlRow;
using database::models::JobCardModel;
using database::models::JobEventModel;
using database::models::PartyModel;
using jobs::JobDetails;
using jobs::JobEventSummary;
using jobs::JobOverview;
using jobs::JobSettlementSummary;
using jobs::JobSummary;

// A job with its customer (also a deleted one) and its responsible employee (likewise): the
// columns of a summary, then (for one job's details) its texts. The list reads no texts.
constexpr std::string_view kSummaryColumns = R"sql(
SELECT j.id, j.job_no, j.party_id, p.code AS party_code,
       COALESCE(NULLIF(p.legal_name, ''), p.name) AS party_name,
       j.responsible_employee_id,
       CASE WHEN e.id IS NULL THEN NULL
            ELSE btrim(e.first_name || ' ' || e.last_name) END AS responsible_employee_name,
       j.service_item_id, j.service_name, j.title, j.priority, j.status, j.start_date,
       j.due_date, j.delivered_at, j.currency, j.billing_cycle, j.regular_amount,
       j.sale_amount, j.collected_amount, j.expense_amount, j.is_deleted, j.created_at
)sql";
// Kept apart from the column list so that get_job can add its text columns in between. It ends
// inside the WHERE clause, so callers append further conditions starting with AND. The customer is
// an inner join, while the employee is a left join, so that jobs without a responsible employee
// are still listed.
constexpr std::string_view kSummaryFrom = R"sql(
FROM job_cards j
JOIN parties p ON p.id = j.party_id
LEFT JOIN employees e ON e.id = j.responsible_employee_id
WHERE j.company_id = $1
)sql";

// The overview's figures in one pass over the live jobs; $2 is today. Closed statuses are
// cancelled, completed and delivered; a cancelled job is never waiting for collection.
constexpr std::string_view kOverviewSelect = R"sql(
SELECT count(*) FILTER (WHERE NOT closed) AS active_count,
       count(*) FILTER (WHERE NOT closed AND due_date BETWEEN $2::date AND $2::date + 7)
           AS due_soon_count,
       count(*) FILTER (WHERE NOT closed AND due_date < $2::date) AS overdue_count,
       count(*) FILTER (WHERE waiting) AS collection_waiting_count,
       COALESCE(sum(remaining) FILTER (WHERE waiting), 0) AS total_receivable
FROM (
    SELECT status IN ('cancelled', 'completed', 'delivered') AS closed,
           due_date,
           sale_amount - collected_amount AS remaining,
           status <> 'cancelled' AND sale_amount - collected_amount > 0 AS waiting
    FROM job_cards
    WHERE company_id = $1 AND is_deleted = false
) j
)sql";

// The highest whole-number suffix (after the last hyphen) of the numbers with prefix $2,
// deleted jobs included, plus one; 1 when there is none.
constexpr std::string_view kNextNumberSelect = R"sql(
SELECT (COALESCE(max(suffix::numeric), 0) + 1)::text AS next_number
FROM (
    SELECT substring(job_no FROM '[^-]*$') AS suffix
    FROM job_cards
    WHERE company_id = $1 AND starts_with(job_no, $2)
) n
WHERE suffix ~ '^[0-9]+$'
)sql";

// Ends in its WHERE clause so that stored_job can append the deleted filter and the row lock.
constexpr std::string_view kStoredSelect = R"sql(
SELECT id, party_id, job_no, title, status, currency, start_date, due_date, delivered_at,
       sale_amount, collected_amount, expense_amount, is_deleted
FROM job_cards
WHERE company_id = $1 AND id = $2
)sql";

// The statuses under which a card carries a delivery time. Create, update and status change use
// this test, and store no delivery time for other statuses.
bool is_delivered_status(const QString& status)
{
    return status == QLatin1String(jobs::kStatusCompleted)
        || status == QLatin1String(jobs::kStatusDelivered);
}

// Reads columns by name, so it fits any query built on kSummaryColumns, with or without extra
// columns. A column added to the summary has to be added there and here. The fields read as
// optional are the ones that may be null, such as the employee's name when no employee is linked.
JobSummary summary_from(const SqlRow& row)
{
    return JobSummary {
        .id = row.get<QUuid>("id"),
        .job_no = row.get<QString>("job_no"),
        .party_id = row.get<QUuid>("party_id"),
        .party_code = row.get<QString>("party_code"),
        .party_name = row.get<QString>("party_name"),
        .responsible_employee_id = row.get<std::optional<QUuid>>("responsible_employee_id"),
        .responsible_employee_name = row.get<std::optional<QString>>("responsible_employee_name"),
        .service_item_id = row.get<std::optional<QUuid>>("service_item_id"),
        .service_name = row.get<QString>("service_name"),
        .title = row.get<QString>("title"),
        .priority = row.get<QString>("priority"),
        .status = row.get<QString>("status"),
        .start_date = row.get<QDate>("start_date"),
        .due_date = row.get<std::optional<QDate>>("due_date"),
        .delivered_at = row.get<std::optional<QDateTime>>("delivered_at"),
        .currency = row.get<QString>("currency"),
        .billing_cycle = row.get<QString>("billing_cycle"),
        .regular_amount = money_at(row, "regular_amount"),
        .sale_amount = money_at(row, "sale_amount"),
        .collected_amount = money_at(row, "collected_amount"),
        .expense_amount = money_at(row, "expense_amount"),
        .is_deleted = row.get<bool>("is_deleted"),
        .created_at = row.get<QDateTime>("created_at"),
    };
}

} // namespace

// The party ledger works on the same session, so its postings commit or roll back together with
// the card.
SqlJobRepository::SqlJobRepository(database::Session& session)
    : session_(session)
    , parties_(session)
{
}

// Goes through money() first, as the stored amounts do, so that event and ledger texts show a
// figure in the form in which it is kept.
QString SqlJobRepository::amount_text(const core::Decimal& amount)
{
    return application::common::money(amount).to_string();
}

// Builds the next number from the highest one stored for the year. Suffixes that are not whole
// numbers are filtered out before the maximum is taken, so a hand-typed number such as IS-2025-A7
// does not disturb the series. Deleted jobs count, so their numbers are not proposed again.
QString SqlJobRepository::next_job_no(const QUuid& company_id, int year)
{
    // Held to the end of the unit of work: a create in it cannot meet this number elsewhere.
    lock_number_series(session_, company_id, QStringLiteral("job"));
    // For 2025 the prefix is "IS-2025-". If the highest suffix is 41, the query gives "42" and the
    // result is IS-2025-0042. The padding only fills up to four digits and cuts nothing, so 10000
    // follows 9999.
    const QString prefix = QStringLiteral("IS-%1-").arg(year);
    const QString next = session_.exec_scalar<QString>(kNextNumberSelect, { company_id, prefix });
    return prefix + next.rightJustified(4, QLatin1Char('0'));
}

std::vector<JobSummary> SqlJobRepository::list_jobs(const QUuid& company_id, bool include_deleted)
{
    std::string sql = std::string(kSummaryColumns) + std::string(kSummaryFrom);
    if (!include_deleted) {
        sql += " AND j.is_deleted = false";
    }
    // The id settles the order of jobs created at the same moment, so the list does not shuffle
    // between calls.
    sql += " ORDER BY j.created_at DESC, j.id DESC";
    return session_.exec(sql, { company_id }).records(summary_from);
}

// The same columns and order as the full list, limited to one customer; deleted jobs are left out,
// with no option to include them.
std::vector<JobSummary> SqlJobRepository::list_party_jobs(
    const QUuid& company_id, const QUuid& party_id)
{
    const std::string sql = std::string(kSummaryColumns) + std::string(kSummaryFrom)
        + " AND j.party_id = $2 AND j.is_deleted = false ORDER BY j.created_at DESC, j.id DESC";
    return session_.exec(sql, { company_id, party_id }).records(summary_from);
}

// Today is this computer's local date, not the database's. On 10 March, due soon means a due date
// from 10 to 17 March and overdue means one before 10 March; an open job without a due date counts
// in neither. Waiting for collection does not depend on being closed: a delivered job with a sale
// of 1000 and 400 collected still counts, with 600 remaining.
JobOverview SqlJobRepository::overview(const QUuid& company_id)
{
    const SqlRow row = session_.exec_one(kOverviewSelect, { company_id, QDate::currentDate() });
    return JobOverview {
        .active_count = row.get<int>("active_count"),
        .due_soon_count = row.get<int>("due_soon_count"),
        .overdue_count = row.get<int>("overdue_count"),
        .collection_waiting_count = row.get<int>("collection_waiting_count"),
        .total_receivable = money_at(row, "total_receivable"),
    };
}

// Reads the card, then its events, then its live collections: three statements however long the
// history is. The deleted filter applies to the card alone; deleted events and collections are
// left out in either case.
std::optional<JobDetails> SqlJobRepository::get_job(
    const QUuid& company_id, const QUuid& job_id, bool include_deleted)
{
    // The two texts continue the select list, so they must stand between the columns and the FROM
    // part.
    std::string sql = std::string(kSummaryColumns) + ", j.description, j.notes"
        + std::string(kSummaryFrom) + " AND j.id = $2";
    if (!include_deleted) {
        sql += " AND j.is_deleted = false";
    }
    const std::optional<SqlRow> row = session_.exec_optional(sql, { company_id, job_id });
    if (!row) {
        return std::nullopt;
    }
    JobDetails details {
        .job = summary_from(*row),
        .description = row->get<std::optional<QString>>("description"),
        .notes = row->get<std::optional<QString>>("notes"),
        .events = {},
    };
    // Events are matched by job id alone; the card read above has already tied that id to the
    // company. The users are left-joined, so an event whose author has no user row is still shown.
    for (const SqlRow& event : session_.exec(
             "SELECT v.id, v.event_at, v.event_type, v.old_status, v.new_status, v.description,"
             " v.created_by_id, u.id AS user_id, u.display_name, u.username"
             " FROM job_events v LEFT JOIN users u ON u.id = v.created_by_id"
             " WHERE v.job_id = $1 AND v.is_deleted = false"
             " ORDER BY v.event_at DESC, v.created_at DESC, v.id DESC",
             { job_id })) {
        std::optional<QString> actor;
        // Tests the joined user's id, not the event's author id: the author id can be set while no
        // user row matches. The name then stays empty, though the author id is still passed on. An
        // empty display name falls back to the username.
        if (!event.is_null("user_id")) {
            const QString display = event.get<QString>("display_name");
            actor = display.isEmpty() ? event.get<QString>("username") : display;
        }
        details.events.push_back(JobEventSummary {
            .id = event.get<QUuid>("id"),
            .event_at = event.get<QDateTime>("event_at"),
            .event_type = event.get<QString>("event_type"),
            .old_status = event.get<std::optional<QString>>("old_status"),
            .new_status = event.get<std::optional<QString>>("new_status"),
            .description = event.get<QString>("description"),
            .actor_user_id = event.get<std::optional<QUuid>>("created_by_id"),
            .actor_name = actor,
        });
    }
    // Voided collections are left out here; what remains of them for the reader is the event
    // logged when they were voided.
    for (const SqlRow& settlement :
        session_.exec("SELECT id, settlement_date, amount, currency, channel, reference_no, notes"
                      " FROM job_settlements"
                      " WHERE company_id = $1 AND job_id = $2 AND is_deleted = false"
                      " ORDER BY settlement_date DESC, created_at DESC, id DESC",
            { company_id, job_id })) {
        details.settlements.push_back(JobSettlementSummary {
            .id = settlement.get<QUuid>("id"),
            .settlement_date = settlement.get<QDateTime>("settlement_date"),
            .amount = money_at(settlement, "amount"),
            .currency = settlement.get<QString>("currency"),
            .channel = settlement.get<QString>("channel"),
            .reference_no = settlement.get<std::optional<QString>>("reference_no"),
            .notes = settlement.get<std::optional<QString>>("notes"),
        });
    }
    return details;
}

// Reads the card for a change, not for display: the row lock lasts until the transaction ends, so
// the amounts and status returned cannot be changed by another session in between. Callers compute
// new totals from them. A second call in the same unit of work reads the card again, including
// what was written since.
std::optional<SqlJobRepository::StoredJob> SqlJobRepository::stored_job(
    const QUuid& company_id, const QUuid& job_id, bool include_deleted)
{
    std::string sql(kStoredSelect);
    if (!include_deleted) {
        sql += " AND is_deleted = false";
    }
    // Has to be last, after the optional filter, because a locking clause follows the WHERE
    // conditions.
    sql += " FOR UPDATE";
    const std::optional<SqlRow> row = session_.exec_optional(sql, { company_id, job_id });
    if (!row) {
        return std::nullopt;
    }
    return StoredJob {
        .id = row->get<QUuid>("id"),
        .party_id = row->get<QUuid>("party_id"),
        .job_no = row->get<QString>("job_no"),
        .title = row->get<QString>("title"),
        .status = row->get<QString>("status"),
        .currency = row->get<QString>("currency"),
        .start_date = row->get<QDate>("start_date"),
        .due_date = row->get<std::optional<QDate>>("due_date"),
        .delivered_at = row->get<std::optional<QDateTime>>("delivered_at"),
        .sale_amount = money_at(*row, "sale_amount"),
        .collected_amount = money_at(*row, "collected_amount"),
        .expense_amount = money_at(*row, "expense_amount"),
        .is_deleted = row->get<bool>("is_deleted"),
    };
}

// Finds the customer through the card without locking the card, which lets a caller take the
// customer's lock first. The row is locked even when the customer is deleted. The answer is false
// for a deleted customer and also when the job itself does not exist, so callers that must tell
// these apart have to look at the job separately.
bool SqlJobRepository::lock_customer_of(const QUuid& company_id, const QUuid& job_id)
{
    const std::optional<SqlRow> row = session_.exec_optional(
        "SELECT is_deleted FROM parties WHERE company_id = $1"
        " AND id = (SELECT party_id FROM job_cards WHERE company_id = $1 AND id = $2)"
        " FOR UPDATE",
        { company_id, job_id });
    return row && !row->get<bool>("is_deleted");
}

// A rule that lives in storage, with its refusal texts: JobService does not read the linked
// rows, so the customer (under its lock), the responsible employee and the catalogue service
// are checked here, in the unit of work that writes the job, and refused with the area's
// BusinessRuleError sentences ("Müşteri bulunamadı.", ...). A reader of the service finds
// these checks only here.
void SqlJobRepository::check_links(const QUuid& company_id, const QUuid& party_id,
    const std::optional<QUuid>& employee_id, const std::optional<QUuid>& service_item_id)
{
    // Held, so that the card's removal either waits for this job or is seen here.
    if (!lock_live_row(session_, PartyModel::table, company_id, party_id)) {
        throw core::BusinessRuleError(kCustomerNotFound);
    }
    // Both optional links are answered by one statement. A null id counts as found, so a job
    // without an employee or a catalogue service passes. These two rows are only looked at, not
    // locked as the customer is.
    const SqlRow row = session_.exec_one(
        "SELECT ($2::uuid IS NULL OR EXISTS (SELECT 1 FROM employees WHERE company_id = $1"
        "               AND id = $2 AND is_deleted = false)) AS employee_found,"
        " ($3::uuid IS NULL OR EXISTS (SELECT 1 FROM service_catalog_items WHERE company_id = $1"
        "               AND id = $3 AND is_deleted = false)) AS service_found",
        { company_id, employee_id, service_item_id });
    if (!row.get<bool>("employee_found")) {
        throw core::BusinessRuleError("Sorumlu personel bulunamadı.");
    }
    if (!row.get<bool>("service_found")) {
        throw core::BusinessRuleError("Hizmet kaydı bulunamadı.");
    }
}

// The time is taken here, in UTC, and not passed in by callers. Either status may be empty:
// creation has no old one, and a finance event has neither.
void SqlJobRepository::add_event(const QUuid& user_id, const QUuid& job_id, const char* event_type,
    const std::optional<QString>& old_status, const std::optional<QString>& new_status,
    const QString& description)
{
    database::Base<JobEventModel>::insert(session_,
        {
            { "job_id", job_id },
            { "event_at", QDateTime::currentDateTimeUtc() },
            { "event_type", event_type },
            { "old_status", old_status },
            { "new_status", new_status },
            { "description", description },
        },
        user_id);
}

// Gives callers the card as stored, with the events and collections of this unit of work included.
// Deleted cards are accepted, so a card that is merely marked deleted does not raise the error
// below.
JobDetails SqlJobRepository::read_back(const QUuid& company_id, const QUuid& job_id)
{
    std::optional<JobDetails> details = get_job(company_id, job_id, true);
    if (!details) {
        // Not a user's mistake: the row written in this unit of work is gone.
        throw std::runtime_error("İş kartı oluşturulduktan sonra okunamadı.");
    }
    return std::move(*details);
}

// The links are checked before anything is written, and the card is inserted before the ledger
// step and the event, since both refer to its id and the ledger step reads the stored row.
JobDetails SqlJobRepository::create_job(
    const QUuid& company_id, const QUuid& user_id, const jobs::CreateJobCommand& command)
{
    check_links(
        company_id, command.party_id, command.responsible_employee_id, command.service_item_id);
    // The lock next_job_no reads under: a desktop proposing a number waits for this insert.
    lock_number_series(session_, company_id, QStringLiteral("job"));
    // A card entered as already delivered or completed gets the present moment as its delivery
    // time.
    const std::optional<QDateTime> delivered_at = is_delivered_status(command.status)
        ? std::optional<QDateTime>(QDateTime::currentDateTimeUtc())
        : std::nullopt;
    const QUuid job_id = database::Base<JobCardModel>::insert(session_,
        {
            { "company_id", company_id },
            { "party_id", command.party_id },
            { "responsible_employee_id", command.responsible_employee_id },
            { "service_item_id", command.service_item_id },
            { "job_no", command.job_no },
            { "title", command.title },
            { "service_name", command.service_name },
            { "description", command.description },
            { "priority", command.priority },
            { "status", command.status },
            { "start_date", command.start_date },
            { "due_date", command.due_date },
            { "delivered_at", delivered_at },
            { "currency", command.currency },
            { "billing_cycle", command.billing_cycle },
            { "regular_amount", application::common::money(command.regular_amount) },
            { "sale_amount", application::common::money(command.sale_amount) },
            { "collected_amount", application::common::money(command.collected_amount) },
            { "expense_amount", application::common::money(command.expense_amount) },
            { "notes", command.notes },
        },
        user_id);
    // Here a collected amount given at creation also reaches the customer's ledger, as a credit
    // without any settlement row behind it.
    sync_party_transactions(company_id, user_id, job_id);
    add_event(user_id, job_id, jobs::kEventCreated, std::nullopt, command.status,
        QStringLiteral("İş kartı oluşturuldu: ") + command.title);
    return read_back(company_id, job_id);
}

// Overwrites the card's editable fields but neither its number nor its collected total. It logs a
// status event and a finance event independently, so one save can add both, one or none.
std::optional<JobDetails> SqlJobRepository::update_job(
    const QUuid& company_id, const QUuid& user_id, const jobs::UpdateJobCommand& command)
{
    const std::optional<StoredJob> job = stored_job(company_id, command.job_id);
    if (!job) {
        return std::nullopt;
    }
    check_links(
        company_id, command.party_id, command.responsible_employee_id, command.service_item_id);
    // Keeps the first delivery time while the job stays delivered. A job delivered on 3 March and
    // saved as completed on 5 March keeps 3 March; saved under a status that is not delivered, it
    // loses the time, as the empty value is written to the card.
    std::optional<QDateTime> delivered_at;
    if (is_delivered_status(command.status)) {
        delivered_at = job->delivered_at.value_or(QDateTime::currentDateTimeUtc());
    }
    // Rounded off into variables because the comparison with the stored amounts below has to use
    // the same form that is written.
    const core::Decimal sale = application::common::money(command.sale_amount);
    const core::Decimal expense = application::common::money(command.expense_amount);
    // collected_amount is the stored running total; the command's value is not written.
    database::Base<JobCardModel>::update(session_, job->id,
        {
            { "party_id", command.party_id },
            { "responsible_employee_id", command.responsible_employee_id },
            { "service_item_id", command.service_item_id },
            { "title", command.title },
            { "service_name", command.service_name },
            { "description", command.description },
            { "priority", command.priority },
            { "status", command.status },
            { "start_date", command.start_date },
            { "due_date", command.due_date },
            { "delivered_at", delivered_at },
            { "currency", command.currency },
            { "billing_cycle", command.billing_cycle },
            { "regular_amount", application::common::money(command.regular_amount) },
            { "sale_amount", sale },
            { "expense_amount", expense },
            { "notes", command.notes },
        },
        user_id);
    if (command.status != job->status) {
        add_event(user_id, job->id, jobs::kEventStatus, job->status, command.status,
            QStringLiteral("İş durumu güncellendi."));
    }
    // A change to the regular amount alone logs no finance event; only the sale and expense
    // amounts are compared.
    if (sale != job->sale_amount || expense != job->expense_amount) {
        add_event(user_id, job->id, jobs::kEventFinance, std::nullopt, std::nullopt,
            QStringLiteral("Finans güncellendi: satış %1, tahsilat %2, masraf %3 %4")
                .arg(amount_text(sale), amount_text(job->collected_amount), amount_text(expense),
                    command.currency));
    }
    // Reached on every save, even when no amount changed, because the ledger rows also carry the
    // customer, title, dates and currency, each of which may have been edited.
    sync_party_transactions(company_id, user_id, job->id);
    return read_back(company_id, job->id);
}

// Changes only the status and the delivery time, then lets the ledger follow: moving to cancelled
// voids the job's ledger rows, and moving away from it brings them back. The note, when given,
// replaces the standard event text.
std::optional<JobDetails> SqlJobRepository::change_status(const QUuid& company_id,
    const QUuid& user_id, const QUuid& job_id, const QString& status,
    const std::optional<QString>& note)
{
    const std::optional<StoredJob> job = stored_job(company_id, job_id);
    if (!job) {
        return std::nullopt;
    }
    // Reopening a cancelled job brings its sale debit back: never onto a removed card.
    if (job->status == QLatin1String(jobs::kStatusCancelled)
        && status != QLatin1String(jobs::kStatusCancelled)
        && !lock_customer_of(company_id, job->id)) {
        throw core::BusinessRuleError(kCustomerNotFound);
    }
    // A status that is not delivered writes an empty value, which clears an earlier delivery time.
    const std::optional<QDateTime> delivered_at = is_delivered_status(status)
        ? std::optional<QDateTime>(QDateTime::currentDateTimeUtc())
        : std::nullopt;
    database::Base<JobCardModel>::update(
        session_, job->id, { { "status", status }, { "delivered_at", delivered_at } }, user_id);
    add_event(user_id, job->id, jobs::kEventStatus, job->status, status,
        note.value_or(QStringLiteral("İş durumu güncellendi.")));
    sync_party_transactions(company_id, user_id, job->id);
    return read_back(company_id, job->id);
}

// The helper lives only for this call and borrows this repository, so the job lock, the ledger
// step and the event it uses are the ones defined here.
std::optional<JobDetails> SqlJobRepository::record_settlement(
    const QUuid& company_id, const QUuid& user_id, const jobs::RecordJobSettlementCommand& command)
{
    return SqlJobCollectionRepository(session_, *this)
        .record_settlement(company_id, user_id, command);
}

std::optional<JobDetails> SqlJobRepository::void_settlement(
    const QUuid& company_id, const QUuid& user_id, const jobs::VoidJobSettlementCommand& command)
{
    return SqlJobCollectionRepository(session_, *this)
        .void_settlement(company_id, user_id, command);
}

// A job that is missing or already deleted is passed over without an error or an event. The card
// is only marked as deleted; its settlements and their cash, bank and income rows are not touched
// here.
void SqlJobRepository::delete_job(
    const QUuid& company_id, const QUuid& user_id, const QUuid& job_id, const QString& reason)
{
    const std::optional<StoredJob> job = stored_job(company_id, job_id);
    if (!job) {
        return;
    }
    database::Base<JobCardModel>::soft_delete(session_, job->id, user_id);
    // The ledger step reads deleted cards too, finds this one marked and voids both its sale debit
    // and its collection credit.
    sync_party_transactions(company_id, user_id, job->id);
    add_event(user_id, job->id, jobs::kEventRecordVoided, job->status, std::nullopt,
        QStringLiteral("Yanlış iş kaydı iptal edildi. Neden: ") + reason);
}

// Brings a deleted card back under its old number and with its old status and amounts. No value is
// returned when the job does not exist or is not deleted.
std::optional<JobDetails> SqlJobRepository::restore_job(
    const QUuid& company_id, const QUuid& user_id, const QUuid& job_id)
{
    // The customer before the job (the lock order); a restored job posts its debit again.
    const bool customer_live = lock_customer_of(company_id, job_id);
    const std::optional<StoredJob> job = stored_job(company_id, job_id, true);
    if (!job || !job->is_deleted) {
        return std::nullopt;
    }
    // Tested only after the job, because the customer lookup also answers false for an unknown
    // job, and that case has to end in no value rather than in this refusal.
    if (!customer_live) {
        throw core::BusinessRuleError(kCustomerNotFound);
    }
    session_.exec(
        "UPDATE job_cards SET is_deleted = false, deleted_at = NULL, deleted_by_id = NULL,"
        " updated_by_id = $3, version = version + 1"
        " WHERE company_id = $1 AND id = $2 AND is_deleted = true",
        { company_id, job->id, user_id });
    // With the card live again, the ledger step revives the rows that the deletion voided. A job
    // that was cancelled before its deletion stays without live ledger rows.
    sync_party_transactions(company_id, user_id, job->id);
    return read_back(company_id, job->id);
}

// Takes the customer's lock before the job's, the order restore_job also follows; two units of
// work that lock in opposite orders could block each other. The customer's state is ignored here,
// since the call only takes locks and refuses nothing.
void SqlJobRepository::lock_job(const QUuid& company_id, const QUuid& job_id)
{
    lock_customer_of(company_id, job_id);
    lock_rows(session_, JobCardModel::table, company_id, { job_id });
}

// For an edit that may move the job to another customer: the present and the future customer are
// locked together, then the job. Going by id gives a fixed order, so one edit moving a job from A
// to B and another moving one from B to A do not each hold the customer the other needs. When both
// are the same customer, one row is locked.
void SqlJobRepository::lock_job_moving_to(
    const QUuid& company_id, const QUuid& job_id, const QUuid& party_id)
{
    session_.exec("SELECT id FROM parties WHERE company_id = $1 AND (id = $3"
                  " OR id = (SELECT party_id FROM job_cards WHERE company_id = $1 AND id = $2))"
                  " ORDER BY id FOR UPDATE",
        { company_id, job_id, party_id });
    lock_rows(session_, JobCardModel::table, company_id, { job_id });
}

// Makes the customer's ledger match the card: at most one live debit row for the sale and one live
// credit row for what was collected. It works from the stored state and not from what changed, so
// callers need not say what they did, and repeating it leaves the same amounts. Deleted cards are
// read as well, because their rows have to be voided.
void SqlJobRepository::sync_party_transactions(
    const QUuid& company_id, const QUuid& user_id, const QUuid& job_id)
{
    const std::optional<StoredJob> job = stored_job(company_id, job_id, true);
    if (!job) {
        return;
    }
    const QString sale_kind = QString::fromLatin1(jobs::kSaleDocument);
    const QString collection_kind = QString::fromLatin1(jobs::kCollectionDocument);

    // Every row of both kinds, deleted ones included: live first, then oldest first.
    struct LedgerRowRef {
        QUuid id;
        bool is_deleted;
    };
    std::vector<LedgerRowRef> sale_rows;
    std::vector<LedgerRowRef> collection_rows;
    // False sorts before true, so if a kind has any live row, the first of its list is live. The
    // code below relies on this order.
    for (const SqlRow& row :
        session_.exec("SELECT id, document_type, is_deleted FROM party_transactions"
                      " WHERE company_id = $1 AND document_id = $2 AND document_type IN ($3, $4)"
                      " ORDER BY is_deleted, created_at, id",
            { company_id, job->id, sale_kind, collection_kind })) {
        LedgerRowRef ref { row.get<QUuid>("id"), row.get<bool>("is_deleted") };
        (row.get<QString>("document_type") == sale_kind ? sale_rows : collection_rows)
            .push_back(ref);
    }

    // A deleted or cancelled job owes nothing, so both kinds are voided whatever amounts the card
    // still holds.
    const bool counts_cancelled
        = job->is_deleted || job->status == QLatin1String(jobs::kStatusCancelled);
    const QDateTime now = QDateTime::currentDateTimeUtc();

    // Brings one kind of row in step with the wanted amount. A sale of 1000 first posts a new row;
    // an edit to 1200 rewrites that row; cancelling voids it; reopening revives the same row
    // instead of adding another. The posting is passed as a function so that it is built only when
    // a row is to be written, which spares the collection query below when nothing has been
    // collected.
    const auto keep_in_step =
        [&](const QString& kind, const std::vector<LedgerRowRef>& rows, const core::Decimal& wanted,
            const std::function<application::parties::PartyPosting()>& posting) {
            const bool any_live = !rows.empty() && !rows.front().is_deleted;
            // Zero or less also means no row: a sale lowered from 1000 to 0 voids its debit
            // instead of leaving an entry of zero.
            if (counts_cancelled || wanted <= 0) {
                if (any_live) {
                    parties_.void_postings(company_id, user_id, { kind }, job->id, now);
                }
                return;
            }
            // A new row is posted only if the job never had one of this kind; a voided one is
            // reused further down.
            if (rows.empty()) {
                parties_.post(company_id, user_id, posting());
                return;
            }
            // The oldest live row, or the oldest deleted one when none is live.
            const LedgerRowRef& kept = rows.front();
            if (kept.is_deleted) {
                // Revived in place; the rewrite below sets its values and raises its version.
                session_.exec("UPDATE party_transactions SET is_deleted = false, deleted_at = NULL,"
                              " deleted_by_id = NULL, exchange_rate = 1"
                              " WHERE company_id = $1 AND id = $2 AND is_deleted = true",
                    { company_id, kept.id });
            }
            parties_.rewrite_posting(company_id, user_id, kept.id, posting());
            // The second row is live only when several live rows exist, since live ones come
            // first. All but the kept one are then voided, so the amount is not counted more than
            // once.
            if (rows.size() > 1 && !rows[1].is_deleted) {
                session_.exec("UPDATE party_transactions SET is_deleted = true, deleted_at = $4,"
                              " deleted_by_id = $5, updated_by_id = $5, version = version + 1"
                              " WHERE company_id = $1 AND document_id = $2 AND document_type = $3"
                              " AND is_deleted = false AND id <> $6",
                    { company_id, job->id, kind, now, user_id, kept.id });
            }
        };

    // The customer owes the sale amount from the job's start date, posted as midnight UTC of that
    // day.
    keep_in_step(sale_kind, sale_rows, job->sale_amount, [&] {
        return application::parties::PartyPosting {
            .party_id = job->party_id,
            .document_type = sale_kind,
            .document_id = job->id,
            .transaction_date = QDateTime(job->start_date, QTime(0, 0), Qt::UTC),
            .document_no = job->job_no,
            .description = QStringLiteral("İş bedeli: ") + job->title,
            .debit = job->sale_amount,
            .credit = application::common::money(0),
            .currency = job->currency,
            .due_date = job->due_date,
        };
    });

    // The amount posted is the card's collected total; the settlements supply only the description
    // and the date.
    keep_in_step(collection_kind, collection_rows, job->collected_amount, [&] {
        // Per (channel, currency) totals of the live collections, by channel code then
        // currency, and the date of the latest one.
        QString description = QStringLiteral("İş tahsilatı: ") + job->title;
        // Stays in force when the job has no live settlement, as with a collected amount entered
        // at creation: the query then returns no rows and the credit is dated now.
        QDateTime latest = now;
        for (const SqlRow& row :
            session_.exec("SELECT channel, currency, sum(amount) AS total,"
                          " max(max(settlement_date)) OVER () AS latest"
                          " FROM job_settlements"
                          " WHERE company_id = $1 AND job_id = $2 AND is_deleted = false"
                          " GROUP BY channel, currency"
                          " ORDER BY channel COLLATE \"C\", currency COLLATE \"C\"",
                { company_id, job->id })) {
            // The window function puts the latest date of all groups on each row, so it does not
            // matter which row sets it last. For payments of 100 and 50 in cash and 200 by bank in
            // one currency, there are two rows, with totals of 150 and 200, and both carry the
            // date of the latest of the three payments.
            latest = row.get<QDateTime>("latest");
            description
                += QStringLiteral(" · %1: %2 %3")
                       .arg(jobs::channel_label(row.get<QString>("channel")),
                           amount_text(money_at(row, "total")), row.get<QString>("currency"));
        }
        return application::parties::PartyPosting {
            .party_id = job->party_id,
            .document_type = collection_kind,
            .document_id = job->id,
            .transaction_date = latest,
            .document_no = job->job_no,
            .description = description,
            .debit = application::common::money(0),
            .credit = job->collected_amount,
            .currency = job->currency,
            .due_date = job->due_date,
        };
    });
}

} // namespace erp::infrastructure::repositories
