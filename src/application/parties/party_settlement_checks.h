#pragma once

#include "application/parties/party_records.h"
#include "application/parties/party_service.h"

#include <QString>

// The party side of a settlement, shared by the cash and the bank path.
namespace erp::application::parties::settlement {

// Whether the movement, trimmed and lower-cased, is a collection (true) or a payment (false);
// ValidationError with `wrong_type_text` for any other type.
bool is_collection(const QString& transaction_type, const QString& wrong_type_text);

// The party read with deleted ones included, refused when deleted or inactive.
PartyDetails postable_party(PartyService& parties, const QUuid& party_id);

} // namespace erp::application::parties::settlement
