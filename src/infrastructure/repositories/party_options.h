#pragma once

#include "infrastructure/database/sql_row.h"

#include <QString>
#include <QUuid>
#include <string_view>

// The parties a document (an invoice, a cheque) may name, read the same way by every area that
// offers them in a picker.
namespace erp::infrastructure::repositories {

// The company's live parties, $1 the company; callers add " AND id = $2" or " ORDER BY ...".
inline constexpr std::string_view kPartyOptionSelect
    = "SELECT id, code, name, party_type, default_currency, is_active FROM parties"
      " WHERE company_id = $1 AND is_deleted = false";

// One row of kPartyOptionSelect as the area's option record (id, code, name, party_type,
// currency, is_active).
template <typename Option> Option party_option_from(const database::SqlRow& row)
{
    return Option {
        .id = row.get<QUuid>("id"),
        .code = row.get<QString>("code"),
        .name = row.get<QString>("name"),
        .party_type = row.get<QString>("party_type"),
        .currency = row.get<QString>("default_currency"),
        .is_active = row.get<bool>("is_active"),
    };
}

} // namespace erp::infrastructure::repositories
