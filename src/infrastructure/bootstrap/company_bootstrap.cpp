#include "infrastructure/bootstrap/company_bootstrap.h"

#include "infrastructure/database/base.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/session.h"

namespace erp::infrastructure::bootstrap {

QUuid ensure_default_company(database::Session& session)
{
    const QString code = QString::fromLatin1(kDefaultCompanyCode);
    const auto found = session.exec_optional(
        "SELECT id FROM companies WHERE code = $1 AND is_deleted = false ORDER BY created_at, id"
        " LIMIT 1",
        { code });
    if (found) {
        return found->get<QUuid>("id");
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
