/*
 * Takes locks that last until the transaction ends: row locks on live rows of one company, and
 * advisory locks on a hashed text key where no row stands for the work.
 */
#include "infrastructure/repositories/row_locks.h"

#include <algorithm>

namespace erp::infrastructure::repositories {

void lock_rows(database::Session& session, const database::TableDef& table, const QUuid& company_id,
    std::vector<QUuid> ids)
{
    // Sorting puts equal ids side by side, which std::unique needs to drop duplicates.
    std::sort(ids.begin(), ids.end(),
        [](const QUuid& a, const QUuid& b) { return a.toString() < b.toString(); });
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // Without ids the query would contain IN (), which PostgreSQL rejects as a syntax error.
    if (ids.empty()) {
        return;
    }
    database::SqlParams params { company_id };
    std::string placeholders;
    for (const QUuid& id : ids) {
        // The company holds $1, so two ids give "$2, $3".
        placeholders += (placeholders.empty() ? "" : ", ") + params.bind(id);
    }
    // ORDER BY id makes the server take the locks in id order.
    const std::string sql = "SELECT id FROM " + std::string(table.name)
        + " WHERE company_id = $1 AND is_deleted = false AND id IN (" + placeholders
        + ") ORDER BY id FOR UPDATE";
    session.exec(sql, params);
}

bool lock_live_row(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, const QUuid& id)
{
    const std::string sql = "SELECT id FROM " + std::string(table.name)
        + " WHERE company_id = $1 AND id = $2 AND is_deleted = false FOR UPDATE";
    // False means the id is absent, deleted or another company's, and nothing was locked.
    return session.exec_optional(sql, { company_id, id }).has_value();
}

void lock_number_series(database::Session& session, const QUuid& company_id, const QString& series)
{
    // The "number:" prefix keeps these keys apart from the "name:" keys below; a hash collision
    // would only make unrelated work wait.
    session.exec("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))",
        { QStringLiteral("number:%1:%2").arg(company_id.toString(QUuid::WithoutBraces), series) });
}

void lock_named(database::Session& session, const QString& name)
{
    session.exec("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))",
        { QStringLiteral("name:%1").arg(name) });
}

} // namespace erp::infrastructure::repositories
