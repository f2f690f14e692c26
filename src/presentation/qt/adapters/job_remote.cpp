/*
 * Serves the job page from the central client, with the same set of callables as the local mode so
 * that the page need not know which one it has. Most entries forward their arguments to one client
 * member; the party, catalogue, cash and bank lists come ready-made from the shared remote
 * helpers. The commands that create a job or record a settlement have their optional texts passed
 * through empty_as_null first.
 */
#include "presentation/qt/adapters/job_remote.h"

#include "presentation/qt/adapters/shared_remote.h"

#include <utility>

namespace erp::presentation::adapters {

using infrastructure::api::ErpApiClient;
using namespace application::jobs;

JobPageCallables job_remote_callables(const RemoteAdapter& api)
{
    return {
        .list_jobs = [api](bool deleted) { return api.read(&ErpApiClient::list_jobs, deleted); },
        .get_overview = [api] { return api.read(&ErpApiClient::job_overview); },
        .next_job_no = [api](int year) { return api.read(&ErpApiClient::next_job_no, year); },
        .list_parties = remote_job_party_options(api),
        .list_employees = [api] { return api.read(&ErpApiClient::list_employees); },
        .list_services = remote_list_active_service_catalog_items(api),
        .create_job =
            [api](CreateJobCommand command) {
                // The command is taken by value so that this change touches the callable's own
                // copy and never the one the dialog holds, which it may send again after a
                // refusal.
                command.notes = empty_as_null(std::move(command.notes));
                return api.write(&ErpApiClient::create_job, command);
            },
        .get_job = [api](const QUuid& id) { return api.read(&ErpApiClient::job_details, id); },
        .update_job =
            [api](const UpdateJobCommand& command) {
                // Nothing is altered here, so a constant reference is enough and an empty text
                // goes out just as the dialog left it.
                return api.write(&ErpApiClient::update_job, command);
            },
        .change_status =
            [api](const ChangeJobStatusCommand& command) {
                return api.write(&ErpApiClient::change_job_status, command);
            },
        .list_cash_accounts = remote_list_cash_accounts(api),
        .list_bank_accounts = remote_list_bank_accounts(api),
        .record_settlement =
            [api](RecordJobSettlementCommand command) {
                // Both texts are replaced before the request is built from the command; the other
                // fields go as the dialog set them.
                command.reference_no = empty_as_null(std::move(command.reference_no));
                command.notes = empty_as_null(std::move(command.notes));
                return api.write(&ErpApiClient::record_job_settlement, command);
            },
        .void_settlement =
            [api](const VoidJobSettlementCommand& command) {
                return api.write(&ErpApiClient::void_job_settlement, command);
            },
        .delete_job
        = [api](const QUuid& id,
              const QString& reason) { api.write(&ErpApiClient::delete_job, id, reason); },
        .restore_job = [api](const QUuid& id) { return api.write(&ErpApiClient::restore_job, id); },
    };
}

} // namespace erp::presentation::adapters
