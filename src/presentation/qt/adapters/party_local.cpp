/*
 * Binds each action of the party page to a service call over the local database. Plain card and
 * contact actions go through one adapter that pairs the party repository with its service, while a
 * movement opens its own write with three repositories because it can touch a cash box or bank
 * account as well. Forms pass through to_command first, and the account lists and most job actions
 * are borrowed from the cash, bank and job callables. Nothing is queried for the party page until
 * it calls one of the lambdas.
 */
#include "presentation/qt/adapters/party_local.h"

#include "application/jobs/job_service.h"
#include "application/parties/party_movement_service.h"
#include "application/parties/party_service.h"
#include "infrastructure/repositories/bank_repository.h"
#include "infrastructure/repositories/cash_repository.h"
#include "infrastructure/repositories/job_repository.h"
#include "infrastructure/repositories/party_repository.h"
#include "presentation/qt/adapters/bank_local.h"
#include "presentation/qt/adapters/cash_local.h"
#include "presentation/qt/adapters/job_local.h"
#include "presentation/qt/adapters/party_commands.h"

namespace erp::presentation::adapters {

using namespace application::parties;
using application::jobs::JobService;
using infrastructure::database::Session;
using infrastructure::repositories::SqlBankRepository;
using infrastructure::repositories::SqlCashRepository;
using infrastructure::repositories::SqlJobRepository;
using infrastructure::repositories::SqlPartyRepository;

namespace {

// The unique key uq_parties_company_id (company, code) also holds removed cards.
const TakenKeys kCardTaken { QStringLiteral(
                                 "Bu cari kodu, vergi numarası veya IBAN daha önce kullanılmış."),
    { "uq_parties_company_id" } };
// The same key as above with another sentence: on an update the clash is with a different card,
// not with an earlier use of the code. Both constants have namespace scope, so the lambdas use
// them without capturing them.
const TakenKeys kCardTakenElsewhere {
    QStringLiteral("Bu cari kodu, vergi numarası veya IBAN başka bir kartta kullanılıyor."),
    { "uq_parties_company_id" }
};

} // namespace

PartyPageCallables party_local_callables(const LocalAdapter& local)
{
    // Captured by value in the lambdas below, since they are called long after this function has
    // returned.
    const auto party = local.over<SqlPartyRepository, PartyService>();
    // The lists and the job callables are those of their own pages.
    const JobPageCallables jobs = job_local_callables(local);
    // Serves list_party_jobs alone; the other three job callables come from `jobs`.
    const auto job = local.over<SqlJobRepository, JobService>();
    // The page's list_jobs takes no argument, so the wrapper below fixes the job list's flag to
    // false. The delete_party lambda returns nothing, unlike restore_party and set_party_active,
    // which hand the service's answer back.
    return {
        .list_parties = [party] { return party.read(&PartyService::list_parties, true); },
        .create_party =
            [party](const PartyFormData& form) {
                return party.create(kCardTaken, &PartyService::create_party, to_command(form));
            },
        .get_party_details
        = [party](
              const QUuid& id) { return party.read(&PartyService::get_party_details, id, true); },
        .update_party =
            [party](const QUuid& id, const PartyFormData& form) {
                // An update also goes through create, because that call takes the TakenKeys:
                // changing a code to one held by another card, even a removed one, hits the unique
                // key just as a new card does.
                return party.create(
                    kCardTakenElsewhere, &PartyService::update_party, to_command(id, form));
            },
        .set_party_active
        = [party](const QUuid& id,
              bool active) { return party.write(&PartyService::set_party_active, id, active); },
        .delete_party = [party](const QUuid& id) { party.write(&PartyService::delete_party, id); },
        .restore_party
        = [party](const QUuid& id) { return party.write(&PartyService::restore_party, id); },
        .add_party_contact =
            [party](const QUuid& id, const PartyContactFormData& form) {
                return party.write(&PartyService::add_contact, to_command(id, form));
            },
        .delete_party_contact =
            [party](const QUuid& id, const QUuid& contact_id) {
                return party.write(&PartyService::delete_contact, id, contact_id);
            },
        .add_party_transaction =
            [local](const QUuid& id, const PartyTransactionFormData& form) {
                // The inner lambda takes the command and the form by reference, which works
                // because write runs it before returning its result.
                const CreatePartyTransactionCommand command = to_command(id, form);
                // The three repositories share the one Session, and that is what ties the party
                // row to the cash or bank row. A repository on another session would let one be
                // stored without the other.
                return local.write([&](Session& session, const Actor& actor) {
                    SqlPartyRepository parties(session);
                    SqlCashRepository cash(session);
                    SqlBankRepository bank(session);
                    // The company and the user come from the actor of this write, never from the
                    // page or the form.
                    return PartyMovementService(
                        parties, cash, bank, actor.company_id, actor.user_id)
                        .post(command, form.cash_account_id, form.bank_account_id);
                });
            },
        .list_cash_accounts = cash_local_callables(local).list_accounts,
        .list_bank_accounts = bank_local_callables(local).list_accounts,
        .list_jobs = [list = jobs.list_jobs] { return list(false); },
        .list_party_jobs
        = [job](const QUuid& id) { return job.read(&JobService::list_party_jobs, id); },
        .get_job = jobs.get_job,
        .record_job_settlement = jobs.record_settlement,
    };
}

} // namespace erp::presentation::adapters
