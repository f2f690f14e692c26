#pragma once

#include "application/jobs/job_records.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::application::jobs {

// Storage of job cards, their history and their collections, and the rows a job keeps in the
// cash, bank, income-expense and party ledgers. Every operation works inside the given company;
// the writing ones take the acting user next. "No value" means the job (or the collection) is
// not there. An implementation works inside its caller's unit of work: it writes and flushes,
// never commits, so every row of one operation lands together or not at all.
class JobRepository {
public:
    virtual ~JobRepository() = default;

    // "IS-<year>-" and one above the highest whole-number suffix of the company's numbers with
    // that prefix, deleted jobs included, at least four digits. Taken under the company's job
    // number lock, held to the end of the unit of work, so a create in the same unit of work
    // cannot meet the same number from another desktop.
    virtual QString next_job_no(const QUuid& company_id, int year) = 0;
    // Newest created first.
    virtual std::vector<JobSummary> list_jobs(const QUuid& company_id, bool include_deleted = false)
        = 0;
    // The party's live jobs, in the list's order and with its fields; nothing for a party of
    // another company.
    virtual std::vector<JobSummary> list_party_jobs(const QUuid& company_id, const QUuid& party_id)
        = 0;
    virtual JobOverview overview(const QUuid& company_id) = 0;
    virtual std::optional<JobDetails> get_job(
        const QUuid& company_id, const QUuid& job_id, bool include_deleted = false)
        = 0;
    // A job number already taken reaches the caller as the database's unique-key violation.
    virtual JobDetails create_job(
        const QUuid& company_id, const QUuid& user_id, const CreateJobCommand& command)
        = 0;
    // Every field from the command except `collected_amount`: the stored running total stays.
    virtual std::optional<JobDetails> update_job(
        const QUuid& company_id, const QUuid& user_id, const UpdateJobCommand& command)
        = 0;
    virtual std::optional<JobDetails> change_status(const QUuid& company_id, const QUuid& user_id,
        const QUuid& job_id, const QString& status, const std::optional<QString>& note)
        = 0;
    // The collection row, a cash or bank inflow for those channels, the income entry, the
    // job's collected total and status, and its party-ledger rows.
    virtual std::optional<JobDetails> record_settlement(
        const QUuid& company_id, const QUuid& user_id, const RecordJobSettlementCommand& command)
        = 0;
    // Takes all of a collection's rows back.
    virtual std::optional<JobDetails> void_settlement(
        const QUuid& company_id, const QUuid& user_id, const VoidJobSettlementCommand& command)
        = 0;
    // Does nothing when the job is not there.
    virtual void delete_job(
        const QUuid& company_id, const QUuid& user_id, const QUuid& job_id, const QString& reason)
        = 0;
    // No value when the job is not there or not deleted.
    virtual std::optional<JobDetails> restore_job(
        const QUuid& company_id, const QUuid& user_id, const QUuid& job_id)
        = 0;

    // Holds the live job's row to the end of the unit of work, so that a check of
    // its collected or remaining amount stays true until the write commits while other
    // desktops work on the same job. Storage that no one else shares may leave it empty.
    virtual void lock_job(const QUuid& /*company_id*/, const QUuid& /*job_id*/) { }
    // lock_job for an edit that may move the job to `party_id`: both customers first, in id
    // order, then the job (the lock order).
    virtual void lock_job_moving_to(
        const QUuid& company_id, const QUuid& job_id, const QUuid& /*party_id*/)
    {
        lock_job(company_id, job_id);
    }
};

} // namespace erp::application::jobs
