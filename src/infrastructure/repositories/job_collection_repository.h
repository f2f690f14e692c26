#pragma once

#include "application/jobs/job_records.h"
#include "infrastructure/repositories/bank_repository.h"
#include "infrastructure/repositories/cash_repository.h"

#include <QUuid>
#include <optional>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::repositories {

class SqlJobRepository;

// A job's collections over job_settlements, on the session of the job repository that hands
// them on; the one place where a job touches the other ledgers. A collection writes, on that
// session: its job_settlements row, a cash or bank inflow through CashLedger or BankLedger
// (channels cash and bank), its income entry under "IS-TAHSILAT" (the category created when
// first needed), the job's collected total and status, and the job's two party-ledger rows
// (SqlJobRepository::sync_party_transactions); a void takes all of it back. Every call sends a
// fixed number of statements, whatever the number of jobs or collections.
class SqlJobCollectionRepository final {
public:
    SqlJobCollectionRepository(database::Session& session, SqlJobRepository& cards);

    // No value when the job is not there (JobRepository::record_settlement).
    std::optional<application::jobs::JobDetails> record_settlement(const QUuid& company_id,
        const QUuid& user_id, const application::jobs::RecordJobSettlementCommand& command);
    // No value when the job or its live collection is not there.
    std::optional<application::jobs::JobDetails> void_settlement(const QUuid& company_id,
        const QUuid& user_id, const application::jobs::VoidJobSettlementCommand& command);

private:
    // The live "IS-TAHSILAT" income category, created (or revived) when there is none.
    QUuid collection_category(const QUuid& company_id, const QUuid& user_id);

    database::Session& session_;
    SqlJobRepository& jobs_;
    SqlCashRepository cash_;
    SqlBankRepository bank_;
};

} // namespace erp::infrastructure::repositories
