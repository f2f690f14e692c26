#pragma once

#include <QString>
#include <string>

namespace erp::infrastructure::database {

// The connection string libpq receives for a settings URL: a driver suffix of the scheme
// ("postgresql+driver://") is dropped and a connect time-out of 10 seconds is added unless the
// URL gives one, so an unreachable host fails instead of hanging.
std::string connection_string(const QString& database_url);

// `text` with the URL and its password replaced by "***", for error texts and logs.
QString redact_url(const QString& text, const QString& database_url);

} // namespace erp::infrastructure::database
