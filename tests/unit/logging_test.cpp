/*
 * Checks that level names are read in upper or lower case, that "warn" and "Fatal" work as
 * aliases, and that an unknown name counts as INFO, number 20.
 */
#include "core/logging_config.h"

#include <gtest/gtest.h>

using erp::core::log_level_from_name;
using erp::core::standard_level_number;

TEST(Logging, LevelTable)
{
    const std::pair<const char*, int> cases[] = { { "DEBUG", 10 }, { "debug", 10 }, { "INFO", 20 },
        { "WARNING", 30 }, { "warn", 30 }, { "ERROR", 40 }, { "CRITICAL", 50 }, { "Fatal", 50 },
        { "NOTSET", 0 }, { "verbose", 20 }, { "", 20 } };
    for (const auto& [name, number] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(standard_level_number(log_level_from_name(QString::fromUtf8(name))), number);
    }
}
