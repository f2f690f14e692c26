/*
 * Records and takes back the payments collected for a job, keeping every ledger the payment
 * touches in agreement. Both public calls first lock the job row through the card repository, then
 * change the settlement, the cash or bank ledger and the income entry, then the job's collected
 * total and status, and last have the job's party-ledger rows rebuilt from the stored job. The
 * settlement's id ties the rows together: recording writes it as their source id and voiding finds
 * them by it. Everything runs on the one session, so it stands or falls with the caller's unit of
 * work.
 */
#include "infrastructure/repositories/job_collection_repository.h"

#include "application/common/normalize.h"
#include "application/income_expense/income_expense_records.h"
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/models/jobs.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/job_repository.h"
#include "infrastructure/repositories/ledger_postings.h"
#include "infrastructure/repositories/row_locks.h"
#include "infrastructure/repositories/row_numbers.h"

namespace erp::infrastructure::repositories {

namespace {

namespace jobs = application::jobs;
using database::SqlRow;
using database::models::IncomeExpenseCategoryModel;
using database::models::IncomeExpenseEntryModel;
using database::models::JobCardModel;
using database::models::JobSettlementModel;
using jobs::JobDetails;

} // namespace

// Session and card repository are kept as references and must outlive this object. The cash and
// bank repositories are its own but work on the same session, so their postings belong to the same
// unit of work as the settlement.
SqlJobCollectionRepository::SqlJobCollectionRepository(
    database::Session& session, SqlJobRepository& cards)
    : session_(session)
    , jobs_(cards)
    , cash_(session)
    , bank_(session)
{
}

// Looks without a lock first, as the category nearly always exists after the first collection;
// only when it is missing or removed does it take the named lock and look again before creating or
// reviving it.
QUuid SqlJobCollectionRepository::collection_category(const QUuid& company_id, const QUuid& user_id)
{
    const QString code = QString::fromLatin1(jobs::kCollectionCategoryCode);
    // Deleted rows are read too, so that a removed category is revived rather than a second one
    // inserted under the same code.
    const auto find = [&] {
        return session_.exec_optional("SELECT id, is_deleted FROM income_expense_categories"
                                      " WHERE company_id = $1 AND code = $2",
            { company_id, code });
    };
    std::optional<SqlRow> row = find();
    if (row && !row->get<bool>("is_deleted")) {
        return row->get<QUuid>("id");
    }
    // The first collection of two desktops at once: one creates it, the other finds it.
    lock_named(session_,
        QStringLiteral("income_category:%1:%2")
            .arg(company_id.toString(QUuid::WithoutBraces), code));
    // The first answer may be out of date after the wait for the lock: another desktop may have
    // created or revived the category meanwhile. Inserting on the old answer could add the code
    // twice.
    row = find();
    if (!row) {
        return database::Base<IncomeExpenseCategoryModel>::insert(session_,
            {
                { "company_id", company_id },
                { "code", code },
                { "name", QString::fromUtf8(jobs::kCollectionCategoryName) },
                { "category_type", application::income_expense::kIncome },
            },
            user_id);
    }
    const QUuid id = row->get<QUuid>("id");
    // A row that turned live during the wait skips the update and is returned as it is.
    if (row->get<bool>("is_deleted")) {
        // The code stays taken by a removed category: bring that one back.
        session_.exec("UPDATE income_expense_categories SET is_deleted = false, deleted_at = NULL,"
                      " deleted_by_id = NULL, updated_by_id = $3, version = version + 1"
                      " WHERE company_id = $1 AND id = $2",
            { company_id, id, user_id });
    }
    return id;
}

// Checks come before writes: a missing job returns no value and a bad account throws before the
// first insert. The job row stays locked from stored_job on, so the collected total read there is
// still current when the new amount is added to it further down.
std::optional<JobDetails> SqlJobCollectionRepository::record_settlement(
    const QUuid& company_id, const QUuid& user_id, const jobs::RecordJobSettlementCommand& command)
{
    const std::optional<SqlJobRepository::StoredJob> job
        = jobs_.stored_job(company_id, command.job_id);
    if (!job) {
        return std::nullopt;
    }
    // With a channel that is neither of these, no account is checked and no inflow is posted, but
    // the settlement, the income entry and the job's total are still written.
    const bool cash = command.channel == QLatin1String(jobs::kChannelCash);
    const bool bank = command.channel == QLatin1String(jobs::kChannelBank);
    // A rule that lives in storage, with its refusal texts: JobService does not read the box
    // or account, so its presence, activity and currency are checked here. The account is held
    // before it is checked, so it stays active until the inflow commits.
    if (cash) {
        // A cash collection without an account id locks the null id and then matches no row in the
        // query below, so it is refused with the same text as an inactive account.
        cash_.lock_accounts(company_id, { command.cash_account_id.value_or(QUuid()) });
        const std::optional<SqlRow> account = session_.exec_optional(
            "SELECT currency FROM cash_accounts WHERE company_id = $1 AND id = $2"
            " AND is_deleted = false AND is_active = true",
            { company_id, command.cash_account_id });
        if (!account) {
            throw core::BusinessRuleError("Aktif kasa hesabı bulunamadı.");
        }
        if (account->get<QString>("currency") != job->currency) {
            throw core::BusinessRuleError("Kasa ve iş para birimleri aynı olmalıdır.");
        }
    }
    // The same steps for a bank account: lock, then check that it is live and active and has the
    // job's currency. No conversion takes place, so a different currency is refused.
    if (bank) {
        bank_.lock_accounts(company_id, { command.bank_account_id.value_or(QUuid()) });
        const std::optional<SqlRow> account = session_.exec_optional(
            "SELECT currency FROM bank_accounts WHERE company_id = $1 AND id = $2"
            " AND is_deleted = false AND is_active = true",
            { company_id, command.bank_account_id });
        if (!account) {
            throw core::BusinessRuleError("Aktif banka hesabı bulunamadı.");
        }
        if (account->get<QString>("currency") != job->currency) {
            throw core::BusinessRuleError("Banka ve iş para birimleri aynı olmalıdır.");
        }
    }

    // Put through money() once, so that the settlement, the inflow, the income entry and the
    // collected total all carry the same figure.
    const core::Decimal amount = application::common::money(command.amount);
    // An account id that does not belong to the chosen channel is dropped here, so a cash
    // collection never stores a bank account, nor a bank collection a cash account.
    const std::optional<QUuid> cash_account = cash ? command.cash_account_id : std::nullopt;
    const std::optional<QUuid> bank_account = bank ? command.bank_account_id : std::nullopt;
    // Inserted before the postings because they need its id as their source id.
    const QUuid settlement_id = database::Base<JobSettlementModel>::insert(session_,
        {
            { "company_id", company_id },
            { "job_id", job->id },
            { "party_id", job->party_id },
            { "settlement_date", command.settlement_date },
            { "amount", amount },
            { "currency", job->currency },
            { "channel", command.channel },
            { "cash_account_id", cash_account },
            { "bank_account_id", bank_account },
            { "reference_no", command.reference_no },
            { "notes", command.notes },
        },
        user_id);

    const QString source = QString::fromLatin1(jobs::kSettlementSource);
    const QString description = QStringLiteral("İş tahsilatı (")
        + jobs::channel_label(command.channel) + QStringLiteral("): ") + job->job_no
        + QStringLiteral(" · ") + job->title;
    // The account id has a value here, since the check above throws when there is none. The cash
    // row carries the job number as its document number, while the bank row below carries the
    // reference given with the collection.
    if (cash) {
        cash_.post(company_id, user_id,
            application::cash::CashPosting {
                .cash_account_id = *cash_account,
                .transaction_type = QString::fromLatin1(application::cash::kInflow),
                .transaction_date = command.settlement_date,
                .amount = amount,
                .currency = job->currency,
                .document_no = job->job_no,
                .description = description,
                .party_id = job->party_id,
                .source_type = source,
                .source_id = settlement_id,
            });
    }
    if (bank) {
        bank_.post(company_id, user_id,
            application::bank::BankPosting {
                .bank_account_id = *bank_account,
                .transaction_type = QStringLiteral("inflow"),
                .transaction_date = command.settlement_date,
                .amount = amount,
                .currency = job->currency,
                .reference_no = command.reference_no,
                .description = description,
                .party_id = job->party_id,
                .source_type = source,
                .source_id = settlement_id,
            });
    }
    // The category is looked up, and created if need be, while these values are put together, so
    // its row exists before the entry that points to it.
    database::Base<IncomeExpenseEntryModel>::insert(session_,
        {
            { "company_id", company_id },
            { "category_id", collection_category(company_id, user_id) },
            { "party_id", job->party_id },
            { "cash_account_id", cash_account },
            { "bank_account_id", bank_account },
            { "entry_date", command.settlement_date },
            { "entry_type", application::income_expense::kIncome },
            { "payment_channel", command.channel },
            { "amount", amount },
            { "currency", job->currency },
            { "document_no", job->job_no },
            { "description", description },
            { "source_type", source },
            { "source_id", settlement_id },
        },
        user_id);

    // A ready or delivered job is completed once nothing remains. With a sale of 1000 and 600
    // collected, a payment of 400 leaves 0 and completes it; a payment of 500 leaves -100 and does
    // so too. A job in another status keeps that status even when fully paid.
    const core::Decimal collected = job->collected_amount + amount;
    QString status = job->status;
    if (job->sale_amount - collected <= 0
        && (status == QLatin1String(jobs::kStatusReady)
            || status == QLatin1String(jobs::kStatusDelivered))) {
        status = QString::fromLatin1(jobs::kStatusCompleted); // delivered_at stays
    }
    // Must come before the sync, which reads the job again from storage and would otherwise post
    // the old collected total.
    database::Base<JobCardModel>::update(
        session_, job->id, { { "collected_amount", collected }, { "status", status } }, user_id);
    jobs_.sync_party_transactions(company_id, user_id, job->id);
    // The event names the old and new status only when this payment changed the status; otherwise
    // both stay empty.
    const bool moved = status != job->status;
    jobs_.add_event(user_id, job->id, jobs::kEventCollection,
        moved ? std::optional<QString>(job->status) : std::nullopt,
        moved ? std::optional<QString>(status) : std::nullopt,
        QStringLiteral("Tahsilat kaydedildi: %1 %2 · %3")
            .arg(SqlJobRepository::amount_text(amount), job->currency, command.channel));
    return jobs_.read_back(company_id, job->id);
}

// Finds what to take back from the stored settlement, not from the command, which gives only the
// ids and the reason. Returns no value, with nothing written, when the job or its live collection
// is missing.
std::optional<JobDetails> SqlJobCollectionRepository::void_settlement(
    const QUuid& company_id, const QUuid& user_id, const jobs::VoidJobSettlementCommand& command)
{
    const std::optional<SqlJobRepository::StoredJob> job
        = jobs_.stored_job(company_id, command.job_id);
    if (!job) {
        return std::nullopt;
    }
    // The job id is part of the match, so a settlement of another job is not found. An already
    // voided one is not found either, so its amount cannot be taken off the total twice.
    const std::optional<SqlRow> settlement = session_.exec_optional(
        "SELECT id, amount, currency, channel FROM job_settlements"
        " WHERE company_id = $1 AND job_id = $2 AND id = $3 AND is_deleted = false FOR UPDATE",
        { company_id, job->id, command.settlement_id });
    if (!settlement) {
        return std::nullopt;
    }
    const core::Decimal amount = money_at(*settlement, "amount");
    // One moment for the settlement and its postings, so that all of them carry the same deletion
    // time.
    const QDateTime voided_at = QDateTime::currentDateTimeUtc();
    session_.exec("UPDATE job_settlements SET is_deleted = true, deleted_at = $3,"
                  " deleted_by_id = $4, updated_by_id = $4, version = version + 1"
                  " WHERE company_id = $1 AND id = $2 AND is_deleted = false",
        { company_id, command.settlement_id, voided_at, user_id });
    const std::vector<QString> sources { QString::fromLatin1(jobs::kSettlementSource) };
    void_live_postings(session_, IncomeExpenseEntryModel::table, company_id, user_id, sources,
        command.settlement_id, voided_at);
    // Both ledgers are asked whatever the channel was; the source type and settlement id pick out
    // the rows that belong to this collection.
    cash_.void_postings(company_id, user_id, sources, command.settlement_id, voided_at);
    bank_.void_postings(company_id, user_id, sources, command.settlement_id, voided_at);

    // The total never goes below zero: 100 collected less a voided 150 is stored as 0, not -50.
    core::Decimal collected = job->collected_amount - amount;
    if (collected.is_negative()) {
        collected = application::common::money(0);
    }
    QString status = job->status;
    // Completed means nothing is left to collect. With a sale of 1000 fully collected, voiding 400
    // leaves 400 open and moves the job back to delivered. If 1200 had been collected, voiding 100
    // still covers the sale and the job stays completed.
    if (status == QLatin1String(jobs::kStatusCompleted) && job->sale_amount - collected > 0) {
        status = QString::fromLatin1(jobs::kStatusDelivered); // delivered_at stays
    }
    // Stored before the sync for the same reason as when recording: the party ledger is rebuilt
    // from the stored job.
    database::Base<JobCardModel>::update(
        session_, job->id, { { "collected_amount", collected }, { "status", status } }, user_id);
    jobs_.sync_party_transactions(company_id, user_id, job->id);
    const bool moved = status != job->status;
    jobs_.add_event(user_id, job->id, jobs::kEventCollectionVoided,
        moved ? std::optional<QString>(job->status) : std::nullopt,
        moved ? std::optional<QString>(status) : std::nullopt,
        QStringLiteral("Tahsilat geri alındı: %1 %2 · %3 · Neden: %4")
            .arg(SqlJobRepository::amount_text(amount), settlement->get<QString>("currency"),
                settlement->get<QString>("channel"), command.reason));
    return jobs_.read_back(company_id, job->id);
}

} // namespace erp::infrastructure::repositories
