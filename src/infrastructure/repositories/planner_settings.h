#pragma once

#include "infrastructure/database/session.h"

#include <QString>
#include <string_view>
#include <utility>

// A planner setting changed for one statement of a unit of work, never for the database or the
// whole session: the statements before and after it are planned as they would be otherwise.
namespace erp::infrastructure::repositories {

// How a statement that sums a whole ledger by an index that covers it should be planned: the
// index's pages are mostly cached, so reading them in key order costs little more than reading
// the table in its own order.
inline constexpr std::string_view kRandomPageCost = "random_page_cost";
inline constexpr std::string_view kCachedRandomPageCost = "1.1";

// How much memory a statement that reads an account's whole statement may sort in: its rows
// in statement order (about 160 bytes a row in the sort) are kept in memory up to some 800,000
// rows instead of spilling to disk past the session's 32 MB.
inline constexpr std::string_view kWorkMem = "work_mem";
inline constexpr std::string_view kStatementSortMemory = "128MB";

// Sets `name` (a planner setting, always from code) to `value` for the rest of the transaction
// and answers the value it had. One statement.
QString set_planner_setting(
    database::Session& session, std::string_view name, std::string_view value);

// Sets `name` back to `previous` for the rest of the transaction. One statement.
void restore_planner_setting(
    database::Session& session, std::string_view name, const QString& previous);

// Runs `statement` (which sends one statement) with `name` set to `value` and sets it back
// afterwards: two statements more. When `statement` throws, the transaction ends in a rollback,
// which undoes the setting too.
template <typename Statement>
auto with_planner_setting(database::Session& session, std::string_view name, std::string_view value,
    Statement&& statement)
{
    const QString previous = set_planner_setting(session, name, value);
    auto result = std::forward<Statement>(statement)();
    restore_planner_setting(session, name, previous);
    return result;
}

} // namespace erp::infrastructure::repositories
