#pragma once

#include "application/parties/party_records.h"
#include "presentation/qt/parties/party_forms.h"

#include <QUuid>

// The party forms as the party area's commands, for the local and the central adapter alike:
// every field copied into the command field of the same name, no value changed (trimming,
// rounding and checks are the service's). A movement's two account ids are not part of its
// command: they choose how it is settled.
namespace erp::presentation::adapters {

application::parties::CreatePartyCommand to_command(const PartyFormData& form);
application::parties::UpdatePartyCommand to_command(
    const QUuid& party_id, const PartyFormData& form);
application::parties::CreatePartyContactCommand to_command(
    const QUuid& party_id, const PartyContactFormData& form);
application::parties::CreatePartyTransactionCommand to_command(
    const QUuid& party_id, const PartyTransactionFormData& form);

} // namespace erp::presentation::adapters
