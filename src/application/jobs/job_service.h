#pragma once

#include "application/jobs/job_records.h"
#include "application/jobs/job_repository.h"

#include <QUuid>
#include <vector>

namespace erp::application::jobs {

// The rules of job cards, built for one operation over a repository on that operation's
// session, the company and the acting user. Each operation normalises a copy of its command,
// runs its checks in a fixed order (the first failure ends it before anything is written) and
// makes its repository calls. Every job an operation works on is read through get_job first
// (without deleted jobs), so a missing, deleted or foreign job is NotFoundError
// "İş kaydı bulunamadı.". An operation that checks the job's collected or remaining amount
// first holds the job's row (lock_job), so the amount it checks is the amount it writes to.
class JobService {
public:
    JobService(JobRepository& repository, const QUuid& company_id, const QUuid& user_id);

    QString next_job_no(int year);
    std::vector<JobSummary> list_jobs(bool include_deleted = false);
    // One customer's live jobs, as list_jobs orders them; nothing for a party of another company.
    std::vector<JobSummary> list_party_jobs(const QUuid& party_id);
    JobOverview overview();
    JobDetails get_job(const QUuid& job_id, bool include_deleted = false);
    JobDetails create_job(const CreateJobCommand& command);
    // The stored collected amount is kept and checked, never the command's.
    JobDetails update_job(const UpdateJobCommand& command);
    JobDetails change_status(const ChangeJobStatusCommand& command);
    JobDetails record_settlement(const RecordJobSettlementCommand& command);
    void delete_job(const QUuid& job_id, const QString& reason);
    JobDetails void_settlement(const VoidJobSettlementCommand& command);
    JobDetails restore_job(const QUuid& job_id);

private:
    // The live job, held to the end of the unit of work.
    JobDetails held_job(const QUuid& job_id);

    JobRepository& repository_;
    QUuid company_id_;
    QUuid user_id_;
};

} // namespace erp::application::jobs
