#pragma once

#include <QString>
#include <QUuid>

namespace erp::infrastructure::database {
class Session;
}

namespace erp::infrastructure::bootstrap {

// The one company of local mode.
inline constexpr const char* kDefaultCompanyCode = "VELKORDIN";

// The id of the company with code VELKORDIN that is not deleted, created (with no acting user)
// when there is none. Runs in the caller's session and never commits. Two programs starting at
// once on an empty database create it once: the second waits for the first to commit and
// answers its company.
QUuid ensure_default_company(database::Session& session);

} // namespace erp::infrastructure::bootstrap
