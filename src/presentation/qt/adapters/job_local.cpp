/*
 * Serves the job page from five services at once: jobs and settlements from JobService, and the
 * choices its dialogs offer from the back office, the catalogue, cash and bank. Each callable
 * picks one service and one way in: read for lists and details, write for changes, create for a
 * new job, whose number may be taken. No callable combines two services, so a dialog that fills
 * several lists reads each in a separate transaction.
 */
#include "presentation/qt/adapters/job_local.h"

#include "application/backoffice/backoffice_service.h"
#include "application/bank/bank_service.h"
#include "application/cash/cash_service.h"
#include "application/catalog_quotes/catalog_quote_service.h"
#include "application/jobs/job_service.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/bank_repository.h"
#include "infrastructure/repositories/cash_repository.h"
#include "infrastructure/repositories/catalog_quote_repository.h"
#include "infrastructure/repositories/job_repository.h"

namespace erp::presentation::adapters {

using namespace application::jobs;
using application::backoffice::BackofficeService;
using application::bank::BankService;
using application::cash::CashService;
using application::catalog_quotes::CatalogQuoteService;
namespace repositories = infrastructure::repositories;

namespace {

// The unique key uq_job_cards_company_id (company, number).
const TakenKeys kJobNoTaken { QStringLiteral("Bu iş numarası daha önce kullanılmış."),
    { "uq_job_cards_company_id" } };
// The customers a job may belong to: active parties of type "customer" or "both".
const QString kCustomerKind = QStringLiteral("sales");

} // namespace

JobPageCallables job_local_callables(const LocalAdapter& local)
{
    // These adapters hold only a copy of `local`. The repository and the service are built anew
    // inside each unit of work, so no session stays open between two calls of the page.
    const auto jobs = local.over<repositories::SqlJobRepository, JobService>();
    const auto office = local.over<repositories::SqlBackofficeRepository, BackofficeService>();
    const auto catalog = local.over<repositories::SqlCatalogQuoteRepository, CatalogQuoteService>();
    const auto cash = local.over<repositories::SqlCashRepository, CashService>();
    const auto bank = local.over<repositories::SqlBankRepository, BankService>();
    // A pointer to member carries no default arguments, which is why the flags of
    // list_catalog_items and get_job are written out; false asks the catalogue for its active
    // items. delete_job has no return statement, so the page gets no value back from it.
    return {
        .list_jobs = [jobs](bool deleted) { return jobs.read(&JobService::list_jobs, deleted); },
        .get_overview = [jobs] { return jobs.read(&JobService::overview); },
        .next_job_no = [jobs](int year) { return jobs.read(&JobService::next_job_no, year); },
        .list_parties
        = [office] { return office.read(&BackofficeService::list_parties, kCustomerKind); },
        .list_employees = [office] { return office.read(&BackofficeService::list_employees); },
        .list_services
        = [catalog] { return catalog.read(&CatalogQuoteService::list_catalog_items, false); },
        .create_job =
            [jobs](const CreateJobCommand& command) {
                // Asking for the next number and creating the job are separate units of work, so
                // the unique key settles it when two desktops send the same number: the first
                // commit stands, and the second create is rolled back and reads the text of
                // kJobNoTaken.
                return jobs.create(kJobNoTaken, &JobService::create_job, command);
            },
        .get_job = [jobs](const QUuid& id) { return jobs.read(&JobService::get_job, id, true); },
        .update_job =
            [jobs](const UpdateJobCommand& command) {
                // write makes the same write check as create and reports conflicts the same way,
                // but does not translate key violations: those pass on as DatabaseError.
                return jobs.write(&JobService::update_job, command);
            },
        .change_status =
            [jobs](const ChangeJobStatusCommand& command) {
                return jobs.write(&JobService::change_status, command);
            },
        .list_cash_accounts = [cash] { return cash.read(&CashService::list_accounts); },
        .list_bank_accounts = [bank] { return bank.read(&BankService::list_accounts); },
        .record_settlement =
            [jobs](const RecordJobSettlementCommand& command) {
                // Whatever the service writes for the settlement commits or rolls back as one.
                // After a lost conflict the whole call runs once more with the same command, so
                // the command must stay unchanged during the first run.
                return jobs.write(&JobService::record_settlement, command);
            },
        .void_settlement =
            [jobs](const VoidJobSettlementCommand& command) {
                return jobs.write(&JobService::void_settlement, command);
            },
        .delete_job
        = [jobs](const QUuid& id,
              const QString& reason) { jobs.write(&JobService::delete_job, id, reason); },
        .restore_job = [jobs](const QUuid& id) { return jobs.write(&JobService::restore_job, id); },
    };
}

} // namespace erp::presentation::adapters
