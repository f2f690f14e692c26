#pragma once

#include "application/bank/bank_records.h"
#include "application/cash/cash_records.h"
#include "application/jobs/job_records.h"
#include "application/parties/party_records.h"
#include "presentation/qt/parties/party_forms.h"

#include <QUuid>
#include <functional>
#include <vector>

namespace erp::presentation {

// What the party page calls, in local and central mode alike (adapters/party_local.*,
// adapters/party_remote.*); no widget here, so adapters include only this and the forms.
struct PartyPageCallables {
    using PartySummary = application::parties::PartySummary;
    using PartyDetails = application::parties::PartyDetails;
    using CashAccountSummary = application::cash::CashAccountSummary;
    using BankAccountSummary = application::bank::BankAccountSummary;
    using JobSummary = application::jobs::JobSummary;
    using JobDetails = application::jobs::JobDetails;
    using RecordJobSettlementCommand = application::jobs::RecordJobSettlementCommand;

    // Deleted cards included; the page filters.
    std::function<std::vector<PartySummary>()> list_parties;
    std::function<PartySummary(const PartyFormData&)> create_party;
    // Deleted cards included.
    std::function<PartyDetails(const QUuid&)> get_party_details;
    std::function<PartySummary(const QUuid&, const PartyFormData&)> update_party;
    std::function<PartySummary(const QUuid&, bool)> set_party_active;
    std::function<void(const QUuid&)> delete_party;
    // The card comes back passive.
    std::function<PartySummary(const QUuid&)> restore_party;
    std::function<PartyDetails(const QUuid&, const PartyContactFormData&)> add_party_contact;
    std::function<PartyDetails(const QUuid&, const QUuid&)> delete_party_contact;
    // The card with its balance after the posting (a write answers the summary, never the
    // whole statement); a collection or payment also moves the chosen box or account.
    std::function<PartySummary(const QUuid&, const PartyTransactionFormData&)>
        add_party_transaction;
    // Every box and account that is not deleted, passive ones included.
    std::function<std::vector<CashAccountSummary>()> list_cash_accounts;
    std::function<std::vector<BankAccountSummary>()> list_bank_accounts;
    // The job area's, in local mode only; without list_jobs, get_job and record_job_settlement
    // the account card has no jobs tab.
    std::function<std::vector<JobSummary>()> list_jobs {};
    // Optional: one customer's live jobs, newest first, which the jobs tab then reads instead
    // of every job of list_jobs.
    std::function<std::vector<JobSummary>(const QUuid&)> list_party_jobs {};
    std::function<JobDetails(const QUuid&)> get_job {};
    std::function<JobDetails(const RecordJobSettlementCommand&)> record_job_settlement {};
};

// What the account card calls: its contact actions, the re-read after a job collection, and
// the jobs tab's six; each may be missing (no jobs tab without all of the last six but the
// optional list_party_jobs).
struct PartyDetailCallables {
    using PartyDetails = application::parties::PartyDetails;

    std::function<PartyDetails(const QUuid&, const PartyContactFormData&)> add_contact {};
    std::function<PartyDetails(const QUuid&, const QUuid&)> delete_contact {};
    std::function<PartyDetails(const QUuid&)> get_party_details {};
    std::function<std::vector<PartyPageCallables::JobSummary>()> list_jobs {};
    // Optional: when given, the jobs tab reads this instead of list_jobs.
    std::function<std::vector<PartyPageCallables::JobSummary>(const QUuid&)> list_party_jobs {};
    std::function<PartyPageCallables::JobDetails(const QUuid&)> get_job {};
    std::function<PartyPageCallables::JobDetails(
        const PartyPageCallables::RecordJobSettlementCommand&)>
        record_settlement {};
    std::function<std::vector<PartyPageCallables::CashAccountSummary>()> list_cash_accounts {};
    std::function<std::vector<PartyPageCallables::BankAccountSummary>()> list_bank_accounts {};
};

// The account card's callables out of the party page's.
inline PartyDetailCallables detail_callables(const PartyPageCallables& page)
{
    return { .add_contact = page.add_party_contact,
        .delete_contact = page.delete_party_contact,
        .get_party_details = page.get_party_details,
        .list_jobs = page.list_jobs,
        .list_party_jobs = page.list_party_jobs,
        .get_job = page.get_job,
        .record_settlement = page.record_job_settlement,
        .list_cash_accounts = page.list_cash_accounts,
        .list_bank_accounts = page.list_bank_accounts };
}

} // namespace erp::presentation
