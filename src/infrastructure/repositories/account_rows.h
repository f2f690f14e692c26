#pragma once

#include "application/common/normalize.h"
#include "core/decimal.h"
#include "infrastructure/database/session.h"
#include "infrastructure/database/sql_result.h"
#include "infrastructure/database/sql_value.h"
#include "infrastructure/database/table.h"

#include <QUuid>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

// Statements every account table (cash boxes, bank accounts, cards) shares. Table and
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

// The movements of a statement that one statement read: the account's own row first (the
// caller's), then its movements in statement order. Each row becomes a movement through
// `read(row)` (a long statement on several threads, see SqlResult::records: `read` reads only
// its row); then, in statement order, `step(movement)` adds it to the caller's totals and
// answers the running figure after it, which the movement's `running` member receives brought
// to 0.01 (half to even).
template <typename Movement, typename Read, typename Step>
std::vector<Movement> statement_movements(
    const database::SqlResult& result, core::Decimal Movement::*running, Read&& read, Step&& step)
{
    std::vector<Movement> movements = result.records(std::forward<Read>(read), 1);
    for (Movement& movement : movements) {
        movement.*running = application::common::money(step(std::as_const(movement)));
    }
    return movements;
}

} // namespace erp::infrastructure::repositories
