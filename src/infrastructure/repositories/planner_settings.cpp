/*
 * Swaps a server setting inside the current transaction and hands back the old value, which the
 * caller keeps and passes to the second function once its own statement has run.
 */
#include "infrastructure/repositories/planner_settings.h"

namespace erp::infrastructure::repositories {

QString set_planner_setting(
    database::Session& session, std::string_view name, std::string_view value)
{
    // The materialized row is read before the outer projection calls set_config.
    return session.exec_scalar<QString>(
        "WITH s AS MATERIALIZED (SELECT current_setting($1) AS previous)"
        " SELECT s.previous, set_config($1, $2, true) FROM s",
        { QString::fromUtf8(name.data(), qsizetype(name.size())),
            QString::fromUtf8(value.data(), qsizetype(value.size())) });
}

void restore_planner_setting(
    database::Session& session, std::string_view name, const QString& previous)
{
    // The true argument keeps the change local to the transaction, so commit or rollback ends it.
    session.exec("SELECT set_config($1, $2, true)",
        { QString::fromUtf8(name.data(), qsizetype(name.size())), previous });
}

} // namespace erp::infrastructure::repositories
