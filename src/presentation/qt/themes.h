#pragma once

#include "presentation/qt/theme_definition.h"

#include <QString>
#include <array>
#include <map>
#include <optional>
#include <utility>

namespace erp::presentation {

// The theme values company settings may hold: the four designs and twelve older values.
enum class Theme {
    Light,
    Dark,
    NightBlue,
    Forest,
    Ocean,
    Purple,
    Sunset,
    Rose,
    Slate,
    Sand,
    Arctic,
    Obsidian,
    Corporate,
    Modern,
    Fintech,
    Minimal,
};

// Every theme value with its label, in the order above.
inline constexpr std::array<std::pair<Theme, const char*>, 16> THEME_LABELS { {
    { Theme::Light, "Açık Tema (eski)" },
    { Theme::Dark, "Koyu Tema (eski)" },
    { Theme::NightBlue, "Gece Mavisi (eski)" },
    { Theme::Forest, "Orman (eski)" },
    { Theme::Ocean, "Okyanus (eski)" },
    { Theme::Purple, "Erguvan (eski)" },
    { Theme::Sunset, "Gün Batımı (eski)" },
    { Theme::Rose, "Gül (eski)" },
    { Theme::Slate, "Arduvaz (eski)" },
    { Theme::Sand, "Kum (eski)" },
    { Theme::Arctic, "Arktik (eski)" },
    { Theme::Obsidian, "Obsidyen (eski)" },
    { Theme::Corporate, "Kurumsal Açık" },
    { Theme::Modern, "Modern Koyu" },
    { Theme::Fintech, "Atölye Sıcak" },
    { Theme::Minimal, "Kontrol Kontrast" },
} };

// The designs the settings pages offer, in display order.
inline constexpr std::array<Theme, 4> SELECTABLE_THEMES { {
    Theme::Corporate,
    Theme::Modern,
    Theme::Fintech,
    Theme::Minimal,
} };

// The stored text of a theme value ("night_blue") and its label ("Gece Mavisi (eski)").
QString theme_value(Theme theme);
QString theme_label(Theme theme);

// The value a stored text names; nothing for a text outside the sixteen (compared exactly).
std::optional<Theme> parse_theme(const QString& value);

// Nothing, or a text outside the sixteen values, the empty one included, gives Theme::Light.
Theme theme_from_value(const std::optional<QString>& value);
Theme theme_from_value(const QString& value);
Theme theme_from_value(Theme value);

// theme_from_value, then the design the value is shown with; the four designs map to themselves.
Theme design_theme_for(const std::optional<QString>& value);
Theme design_theme_for(const QString& value);
Theme design_theme_for(Theme value);

// The four design records by design name ("corporate", "modern", "fintech", "minimal").
extern const std::map<QString, ThemeDefinition> THEMES;

} // namespace erp::presentation
