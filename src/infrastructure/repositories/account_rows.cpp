/*
 * Runs the existence check and soft delete shared by account tables, splicing table and column
 * names into the SQL text, since names cannot be bound, and binding the values.
 */
#include "infrastructure/repositories/account_rows.h"

#include "core/date_time.h"

#include <string>

namespace erp::infrastructure::repositories {

bool live_row_exists(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, std::string_view column, const database::SqlValue& value)
{
    const std::string sql = "SELECT 1 FROM " + std::string(table.name)
        + " WHERE company_id = $1 AND " + std::string(column)
        + " = $2 AND is_deleted = false LIMIT 1";
    return session.exec_optional(sql, { company_id, value }).has_value();
}

bool remove_account(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, const QUuid& user_id, const QUuid& id)
{
    // $4 fills both user columns. The values are bound as company, account, time, user, unlike the
    // parameter order. Removing an account twice matches no row the second time, so the version
    // stays put and false comes back.
    const std::string sql = "UPDATE " + std::string(table.name)
        + " SET is_deleted = true, is_active = false, deleted_at = $3, deleted_by_id = $4,"
          " updated_by_id = $4, version = version + 1"
          " WHERE company_id = $1 AND id = $2 AND is_deleted = false";
    return session.exec(sql, { company_id, id, core::DateTime::now_utc(), user_id }).affected_rows()
        > 0;
}

} // namespace erp::infrastructure::repositories
