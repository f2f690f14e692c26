#pragma once

#include <QString>
#include <array>

namespace erp::application::backoffice {

// Every theme code the settings accept, compared exactly (no trimming, no case change). The
// settings page offers the four current designs; the theme manager maps the older ones onto them.
inline constexpr std::array<const char*, 16> ACCEPTED_THEMES { {
    "light",
    "dark",
    "night_blue",
    "forest",
    "ocean",
    "purple",
    "sunset",
    "rose",
    "slate",
    "sand",
    "arctic",
    "obsidian",
    "corporate",
    "modern",
    "fintech",
    "minimal",
} };

inline constexpr const char* DEFAULT_THEME = "light";
inline constexpr const char* DEFAULT_DOCUMENT_STORAGE_PATH = "storage/documents";

inline constexpr const char* THEME_SETTING_KEY = "ui.theme";
inline constexpr const char* DOCUMENT_STORAGE_PATH_SETTING_KEY = "documents.storage_path";

bool is_accepted_theme(const QString& theme);

} // namespace erp::application::backoffice
