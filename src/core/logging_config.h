#pragma once

#include <QString>
#include <spdlog/common.h>
#include <string_view>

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
// The same with the lines going into `sink` instead of standard output.
void configure_logging(const QString& log_level, spdlog::sink_ptr sink);

// Writes one statement of the SQL echo at info level through the configured sink. The echo
// is asked for by `sql_echo` alone, so it is written whatever `log_level` says.
void log_sql_statement(std::string_view statement);

} // namespace erp::core
