#pragma once

#include "application/instruments/instrument_records.h"
#include "presentation/qt/instruments/instrument_forms.h"

#include <QUuid>

// The cheque and note forms as the instrument area's commands: every field copied into the
// command field of the same name, no value changed (trimming, rounding and checks are the
// service's).
namespace erp::presentation::adapters {

application::instruments::CreateInstrumentCommand to_command(const InstrumentFormData& form);
application::instruments::ChangeInstrumentStatusCommand to_command(
    const QUuid& instrument_id, const InstrumentStatusFormData& form);

} // namespace erp::presentation::adapters
