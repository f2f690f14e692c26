/*
 * Translates the two instrument forms into commands: one for a new instrument, one for a status
 * change.
 */
#include "presentation/qt/adapters/instrument_commands.h"

namespace erp::presentation::adapters {

using namespace application::instruments;

CreateInstrumentCommand to_command(const InstrumentFormData& form)
{
    return { .party_id = form.party_id,
        .instrument_type = form.instrument_type,
        .serial_no = form.serial_no,
        .issue_date = form.issue_date,
        .due_date = form.due_date,
        .amount = form.amount,
        .currency = form.currency,
        .bank_name = form.bank_name,
        .branch_name = form.branch_name,
        .account_no = form.account_no,
        .notes = form.notes };
}

ChangeInstrumentStatusCommand to_command(
    const QUuid& instrument_id, const InstrumentStatusFormData& form)
{
    // The id comes from the caller, the new status and the note from the form. Whether the change
    // is allowed is not checked here.
    return { .instrument_id = instrument_id, .new_status = form.new_status, .note = form.note };
}

} // namespace erp::presentation::adapters
