#include "presentation/qt/adapters/instrument_local.h"

#include "application/instruments/instrument_service.h"
#include "infrastructure/repositories/instrument_repository.h"
#include "presentation/qt/adapters/instrument_commands.h"

namespace erp::presentation::adapters {

using application::instruments::InstrumentService;
using infrastructure::repositories::SqlInstrumentRepository;

namespace {

// No unique key covers a serial number: the service refuses a taken one under the serial's
// lock with its own sentence, so no violation a registration raises means "already used".
const TakenKeys kNoTakenKey {};

} // namespace

InstrumentPageCallables instrument_local_callables(const LocalAdapter& local)
{
    const auto instruments = local.over<SqlInstrumentRepository, InstrumentService>();
    return {
        .list_instruments
        = [instruments] { return instruments.read(&InstrumentService::list_instruments); },
        .list_parties
        = [instruments] { return instruments.read(&InstrumentService::list_parties); },
        .create_instrument =
            [instruments](const InstrumentFormData& form) {
                return instruments.create(
                    kNoTakenKey, &InstrumentService::create, to_command(form));
            },
        .get_details
        = [instruments](
              const QUuid& id) { return instruments.read(&InstrumentService::get_details, id); },
        .change_status =
            [instruments](const QUuid& id, const InstrumentStatusFormData& form) {
                return instruments.write(&InstrumentService::change_status, to_command(id, form));
            },
    };
}

} // namespace erp::presentation::adapters
