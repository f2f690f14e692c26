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
// when there is none. Runs in the caller's session and never commits.
QUuid ensure_default_company(database::Session& session);

} // namespace erp::infrastructure::bootstrap
