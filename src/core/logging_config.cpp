/*
 * Sets up spdlog with two loggers over one sink: the default logger, filtered by the configured
 * level, and a separate one for SQL statements that stays at info. The configure_logging overloads
 * feed into each other, from settings to level name to sink, and the one taking a sink builds both
 * loggers. A SQL statement may arrive before that; log_sql_statement then builds its own logger on
 * first use, which a later configure_logging replaces.
 */
#include "core/logging_config.h"

#include "core/config.h"

#include <memory>
#include <mutex>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace erp::core {

namespace {

// The echo's logger is kept out of spdlog's registry, so that spdlog::set_level leaves it be.
std::mutex sql_logger_mutex;
// Guarded by sql_logger_mutex; null until configure_logging or the first log_sql_statement sets
// it.
std::shared_ptr<spdlog::logger> sql_logger;

std::unique_ptr<spdlog::formatter> line_formatter()
{
    // ISO-8601 in UTC, the level, the logger's name, the message.
    return std::make_unique<spdlog::pattern_formatter>(
        "%Y-%m-%dT%H:%M:%S.%fZ [%l] %n: %v", spdlog::pattern_time_type::utc);
}

std::shared_ptr<spdlog::logger> make_sql_logger(spdlog::sink_ptr sink)
{
    auto logger = std::make_shared<spdlog::logger>("velkordin.sql", std::move(sink));
    logger->set_level(spdlog::level::info);
    return logger;
}

} // namespace

spdlog::level::level_enum log_level_from_name(const QString& name)
{
    // QString::toUpper ignores the system locale, so "critical" becomes "CRITICAL" under a Turkish
    // one too, with no dotted capital I.
    const QString upper = name.trimmed().toUpper();
    if (upper == QLatin1String("NOTSET")) {
        return spdlog::level::trace;
    }
    if (upper == QLatin1String("DEBUG")) {
        return spdlog::level::debug;
    }
    if (upper == QLatin1String("WARNING") || upper == QLatin1String("WARN")) {
        return spdlog::level::warn;
    }
    if (upper == QLatin1String("ERROR")) {
        return spdlog::level::err;
    }
    if (upper == QLatin1String("CRITICAL") || upper == QLatin1String("FATAL")) {
        return spdlog::level::critical;
    }
    return spdlog::level::info;
}

int standard_level_number(spdlog::level::level_enum level)
{
    switch (level) {
    case spdlog::level::trace:
        return 0;
    case spdlog::level::debug:
        return 10;
    case spdlog::level::info:
        return 20;
    case spdlog::level::warn:
        return 30;
    case spdlog::level::err:
        return 40;
    case spdlog::level::critical:
        return 50;
    // These two have no number of their own: they leave the switch and get 20, the same as info.
    case spdlog::level::off:
    case spdlog::level::n_levels:
        break;
    }
    return 20;
}

void configure_logging(const QString& log_level, spdlog::sink_ptr sink)
{
    // The sink formats; both loggers share it.
    sink->set_formatter(line_formatter());
    auto logger = std::make_shared<spdlog::logger>("velkordin", sink);
    const auto level = log_level_from_name(log_level);
    logger->set_level(level);
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    spdlog::set_level(level);

    const std::lock_guard lock(sql_logger_mutex);
    sql_logger = make_sql_logger(std::move(sink));
}

void configure_logging(const QString& log_level)
{
    configure_logging(log_level, std::make_shared<spdlog::sinks::stdout_sink_mt>());
}

void log_sql_statement(std::string_view statement)
{
    std::shared_ptr<spdlog::logger> logger;
    {
        const std::lock_guard lock(sql_logger_mutex);
        if (!sql_logger) {
            // Logging not configured (a test, a tool): standard output with the usual lines.
            auto sink = std::make_shared<spdlog::sinks::stdout_sink_mt>();
            sink->set_formatter(line_formatter());
            sql_logger = make_sql_logger(std::move(sink));
        }
        // The copy keeps the logger alive if configure_logging replaces it meanwhile, and lets the
        // write happen outside the lock.
        logger = sql_logger;
    }
    // The statement goes in as an argument, so braces in the SQL text are not taken for format
    // placeholders.
    logger->info("{}", statement);
}

void configure_logging()
{
    configure_logging(get_settings().log_level);
}

} // namespace erp::core
