/*
 * Holds the program's version text in one place and hands it out as a QString.
 */
#pragma once

#include <QString>

namespace erp::core {

inline constexpr const char* kVersion = "0.12.9";

inline QString version()
{
    return QString::fromLatin1(kVersion);
}

} // namespace erp::core
