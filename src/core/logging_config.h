#pragma once

#include <QString>
#include <spdlog/common.h>

namespace erp::core {

// The standard level names: DEBUG, INFO, WARNING/WARN, ERROR, CRITICAL/FATAL, NOTSET, any
// letter case; anything else is INFO.
spdlog::level::level_enum log_level_from_name(const QString& name);

// Numeric value of a level in the standard table: NOTSET 0, DEBUG 10, INFO 20, WARNING 30,
// ERROR 40, CRITICAL 50.
int standard_level_number(spdlog::level::level_enum level);

// Standard output logging at the level of get_settings().log_level, one line per event with
// an ISO-8601 UTC time stamp. Called once, first, by the program entry.
void configure_logging();
void configure_logging(const QString& log_level);

} // namespace erp::core
