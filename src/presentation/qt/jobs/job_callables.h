#pragma once

#include "application/backoffice/employee_records.h"
#include "application/bank/bank_records.h"
#include "application/cash/cash_records.h"
#include "application/catalog_quotes/catalog_quote_records.h"
#include "application/common/lookup_option.h"
#include "application/jobs/job_records.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the job page is given, in the order of its constructor: every read and change of job
// cards, their collections and the lists their dialogs offer. The job dialogs hand back the
// job area's own commands, passed on unchanged. The changing callables answer the job's
// details; the page reads its whole list again instead.
struct JobPageCallables {
    using JobSummary = application::jobs::JobSummary;
    using JobDetails = application::jobs::JobDetails;

    // Always asked with true: the page filters deleted jobs itself.
    std::function<std::vector<JobSummary>(bool include_deleted)> list_jobs;
    std::function<application::jobs::JobOverview()> get_overview;
    std::function<QString(int year)> next_job_no;
    std::function<std::vector<application::common::LookupOption>()> list_parties;
    std::function<std::vector<application::backoffice::EmployeeSummary>()> list_employees;
    std::function<std::vector<application::catalog_quotes::ServiceCatalogItemSummary>()>
        list_services;
    std::function<JobDetails(const application::jobs::CreateJobCommand&)> create_job;
    // Deleted jobs too.
    std::function<JobDetails(const QUuid& job_id)> get_job;
    std::function<JobDetails(const application::jobs::UpdateJobCommand&)> update_job;
    std::function<JobDetails(const application::jobs::ChangeJobStatusCommand&)> change_status;
    std::function<std::vector<application::cash::CashAccountSummary>()> list_cash_accounts;
    std::function<std::vector<application::bank::BankAccountSummary>()> list_bank_accounts;
    std::function<JobDetails(const application::jobs::RecordJobSettlementCommand&)>
        record_settlement;
    std::function<JobDetails(const application::jobs::VoidJobSettlementCommand&)> void_settlement;
    std::function<void(const QUuid& job_id, const QString& reason)> delete_job;
    std::function<JobDetails(const QUuid& job_id)> restore_job;
};

} // namespace erp::presentation
