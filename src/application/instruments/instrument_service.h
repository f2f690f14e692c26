#pragma once

#include "application/instruments/instrument_records.h"
#include "application/instruments/instrument_repository.h"

#include <QUuid>
#include <vector>

namespace erp::application::instruments {

// The rules of cheques and promissory notes, built for one operation over a repository on that
// operation's session, the company and the acting user. Each operation normalises its command,
// runs its checks in a fixed order (the first failure ends it before anything is written) and
// makes its repository calls. A registration holds the party row and the serial number, a
// status change the instrument row, to the end of the unit of work.
class InstrumentService {
public:
    InstrumentService(
        InstrumentRepository& repository, const QUuid& company_id, const QUuid& user_id);

    std::vector<InstrumentSummary> list_instruments();
    std::vector<InstrumentPartyOption> list_parties();
    // With the next statuses its status allows.
    InstrumentDetails get_details(const QUuid& instrument_id);
    // Registers the instrument in the first status of its type and posts it to the party.
    InstrumentDetails create(const CreateInstrumentCommand& command);
    // Moves the instrument to a status TRANSITIONS allows and, for a bounce, a return or a
    // cancellation, posts the amount back to the party (whatever the party's state now).
    InstrumentDetails change_status(const ChangeInstrumentStatusCommand& command);

private:
    InstrumentRepository& repository_;
    QUuid company_id_;
    QUuid user_id_;
};

} // namespace erp::application::instruments
