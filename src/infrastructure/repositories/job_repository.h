#pragma once

#include "application/jobs/job_repository.h"
#include "core/decimal.h"
#include "infrastructure/repositories/party_repository.h"

#include <QDateTime>
#include <QUuid>
#include <optional>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::repositories {

// Job cards over job_cards and job_events, on one session given at construction: the cards,
// their status moves and history, and the job's two party-ledger rows through PartyLedger.
// Collections (job_settlements and their postings) are SqlJobCollectionRepository's, which
// record_settlement and void_settlement hand on to on the same session. Every statement runs
// at once; the caller's unit of work commits or rolls back, so nothing is ever half written.
// Every call sends a fixed number of statements, whatever the number of jobs or collections.
class SqlJobRepository final : public application::jobs::JobRepository {
public:
    explicit SqlJobRepository(database::Session& session);

    QString next_job_no(const QUuid& company_id, int year) override;
    std::vector<application::jobs::JobSummary> list_jobs(
        const QUuid& company_id, bool include_deleted = false) override;
    // One statement, over the company's live jobs by party.
    std::vector<application::jobs::JobSummary> list_party_jobs(
        const QUuid& company_id, const QUuid& party_id) override;
    // One statement; "today" is the computer's local date.
    application::jobs::JobOverview overview(const QUuid& company_id) override;
    std::optional<application::jobs::JobDetails> get_job(
        const QUuid& company_id, const QUuid& job_id, bool include_deleted = false) override;
    application::jobs::JobDetails create_job(const QUuid& company_id, const QUuid& user_id,
        const application::jobs::CreateJobCommand& command) override;
    std::optional<application::jobs::JobDetails> update_job(const QUuid& company_id,
        const QUuid& user_id, const application::jobs::UpdateJobCommand& command) override;
    std::optional<application::jobs::JobDetails> change_status(const QUuid& company_id,
        const QUuid& user_id, const QUuid& job_id, const QString& status,
        const std::optional<QString>& note) override;
    std::optional<application::jobs::JobDetails> record_settlement(const QUuid& company_id,
        const QUuid& user_id,
        const application::jobs::RecordJobSettlementCommand& command) override;
    std::optional<application::jobs::JobDetails> void_settlement(const QUuid& company_id,
        const QUuid& user_id, const application::jobs::VoidJobSettlementCommand& command) override;
    void delete_job(const QUuid& company_id, const QUuid& user_id, const QUuid& job_id,
        const QString& reason) override;
    std::optional<application::jobs::JobDetails> restore_job(
        const QUuid& company_id, const QUuid& user_id, const QUuid& job_id) override;
    // SELECT ... FOR UPDATE on the job's customer, then on the live job (the lock order of
    // docs/architecture.md: the party before the record).
    void lock_job(const QUuid& company_id, const QUuid& job_id) override;
    void lock_job_moving_to(
        const QUuid& company_id, const QUuid& job_id, const QUuid& party_id) override;

    // Keeps the job's two party-ledger rows ("job_sale": the sale as a debit, "job_collection":
    // the collected total as a credit) in step with the job: at most one live row of each kind,
    // none while the job is cancelled, deleted or its amount is zero; a row that went is revived
    // rather than written anew. Run after every write of a job.
    void sync_party_transactions(
        const QUuid& company_id, const QUuid& user_id, const QUuid& job_id);

private:
    // The collections work on the card's stored row, its history and its party-ledger rows.
    friend class SqlJobCollectionRepository;

    // Amounts in descriptions: two decimals, a point, no grouping.
    static QString amount_text(const core::Decimal& amount);

    // The stored values a write works from.
    struct StoredJob {
        QUuid id;
        QUuid party_id;
        QString job_no;
        QString title;
        QString status;
        QString currency;
        QDate start_date;
        std::optional<QDate> due_date;
        std::optional<QDateTime> delivered_at;
        core::Decimal sale_amount;
        core::Decimal collected_amount;
        core::Decimal expense_amount;
        bool is_deleted = false;
    };
    // The job's row of the company, held to the end of the unit of work.
    std::optional<StoredJob> stored_job(
        const QUuid& company_id, const QUuid& job_id, bool include_deleted = false);
    // Locks the job's customer (removed or not) and tells whether it is a live card. One
    // statement.
    bool lock_customer_of(const QUuid& company_id, const QUuid& job_id);
    // Customer (locked), responsible employee and catalogue service of the company, not
    // deleted.
    void check_links(const QUuid& company_id, const QUuid& party_id,
        const std::optional<QUuid>& employee_id, const std::optional<QUuid>& service_item_id);
    void add_event(const QUuid& user_id, const QUuid& job_id, const char* event_type,
        const std::optional<QString>& old_status, const std::optional<QString>& new_status,
        const QString& description);
    application::jobs::JobDetails read_back(const QUuid& company_id, const QUuid& job_id);

    database::Session& session_;
    SqlPartyRepository parties_;
};

} // namespace erp::infrastructure::repositories
