#pragma once

#include "infrastructure/database/session.h"
#include "infrastructure/database/sql_value.h"
#include "infrastructure/database/table.h"

#include <QUuid>
#include <string_view>

// Statements every account table (cash boxes, bank accounts, later cards) shares. Table and
// column always come from a model, never from input.
namespace erp::infrastructure::repositories {

// Whether a live row of `table` in the company has exactly `value` in `column` (a code, an
// IBAN). One statement.
bool live_row_exists(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, std::string_view column, const database::SqlValue& value);

// Removes the live account `id` of the company: soft delete and deactivation as one change
// of the row (deleted now in UTC, by the user; version moves by one). The account's movement
// rows stay. False when there was no such live account. One statement.
bool remove_account(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, const QUuid& user_id, const QUuid& id);

} // namespace erp::infrastructure::repositories
