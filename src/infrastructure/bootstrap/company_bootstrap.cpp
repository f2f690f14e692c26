/*
 * Finds the default company or inserts it, within the caller's transaction. The lookup runs
 * without a lock first, so an ordinary start takes none; only when nothing is found is the named
 * lock taken and the lookup repeated before the insert.
 */
#include "infrastructure/bootstrap/company_bootstrap.h"

#include "infrastructure/database/base.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/row_locks.h"

#include <optional>

namespace erp::infrastructure::bootstrap {

namespace {

std::optional<QUuid> live_company(database::Session& session, const QString& code)
{
    // Should several live rows share the code, the oldest wins, with the id breaking ties, so
    // repeated calls agree on one company. A deleted company is passed over, and a new one is then
    // created.
    const auto found = session.exec_optional(
        "SELECT id FROM companies WHERE code = $1 AND is_deleted = false ORDER BY created_at, id"
        " LIMIT 1",
        { code });
    if (!found) {
        return std::nullopt;
    }
    return found->get<QUuid>("id");
}

} // namespace

QUuid ensure_default_company(database::Session& session)
{
    const QString code = QString::fromLatin1(kDefaultCompanyCode);
    if (const std::optional<QUuid> found = live_company(session, code)) {
        return *found;
    }
    // Another program may be creating it right now: wait for it, then look again.
    repositories::lock_named(session, QStringLiteral("default_company"));
    // Without this second look, a program that had waited for the lock would insert a duplicate of
    // the row just committed.
    if (const std::optional<QUuid> found = live_company(session, code)) {
        return *found;
    }
    const QString name = QStringLiteral("Velkordin Medya");
    return database::insert_row(session, database::models::CompanyModel::table,
        {
            { "code", code },
            { "legal_name", name },
            { "trade_name", name },
            { "default_currency", "TRY" },
            { "is_active", true },
        });
}

} // namespace erp::infrastructure::bootstrap
