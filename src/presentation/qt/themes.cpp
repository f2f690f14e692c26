/*
 * Resolves stored theme texts to one of sixteen values, and each value to one of four designs
 * whose colours, font and radii sit in a map. A text goes through parse_theme, becomes
 * Theme::Light when nothing matches, and then takes its design from its kEntries row. The design's
 * own theme_value is a key of THEMES: "ocean" gives Theme::Ocean, then Theme::Modern, then the key
 * "modern".
 */
#include "presentation/qt/themes.h"

namespace erp::presentation {

namespace {

// A stored setting is matched against value, so changing that text makes settings saved under the
// old one fall back to Light. design has to be a value whose own text is a key of THEMES.
struct ThemeEntry {
    Theme theme;
    const char* value;
    Theme design;
};

constexpr std::array<ThemeEntry, 16> kEntries { {
    { Theme::Light, "light", Theme::Corporate },
    { Theme::Dark, "dark", Theme::Modern },
    { Theme::NightBlue, "night_blue", Theme::Modern },
    { Theme::Forest, "forest", Theme::Fintech },
    { Theme::Ocean, "ocean", Theme::Modern },
    { Theme::Purple, "purple", Theme::Modern },
    { Theme::Sunset, "sunset", Theme::Fintech },
    { Theme::Rose, "rose", Theme::Fintech },
    { Theme::Slate, "slate", Theme::Minimal },
    { Theme::Sand, "sand", Theme::Fintech },
    { Theme::Arctic, "arctic", Theme::Corporate },
    { Theme::Obsidian, "obsidian", Theme::Modern },
    { Theme::Corporate, "corporate", Theme::Corporate },
    { Theme::Modern, "modern", Theme::Modern },
    { Theme::Fintech, "fintech", Theme::Fintech },
    { Theme::Minimal, "minimal", Theme::Minimal },
} };

// The two tables list the sixteen values in the same order; theme_label relies on THEME_LABELS.
static_assert([] {
    // Runs at compile time, so a row moved or replaced in only one of the tables stops the build.
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        if (kEntries[i].theme != THEME_LABELS[i].first) {
            return false;
        }
    }
    return true;
}());

const ThemeEntry& entry(Theme theme)
{
    for (const ThemeEntry& e : kEntries) {
        if (e.theme == theme) {
            return e;
        }
    }
    // Reached only by a number cast to Theme from outside the enum. The first row is Light, the
    // same fallback theme_from_value uses, so it should stay first.
    return kEntries.front();
}

ThemeDefinition design(const char* background, const char* surface, const char* card,
    const char* text, const char* text_secondary, const char* border, const char* accent,
    QStringList palette, const char* profile, const char* font, int card_radius, int control_radius)
{
    return ThemeDefinition {
        .background = QString::fromLatin1(background),
        .surface = QString::fromLatin1(surface),
        .card_background = QString::fromLatin1(card),
        .text = QString::fromLatin1(text),
        .text_secondary = QString::fromLatin1(text_secondary),
        .border = QString::fromLatin1(border),
        .accent = QString::fromLatin1(accent),
        .chart_palette = std::move(palette),
        .profile = QString::fromLatin1(profile),
        .font_family = QString::fromLatin1(font),
        .card_radius = card_radius,
        .control_radius = control_radius,
    };
}

} // namespace

// Filled by dynamic initialization at start-up, so a static initializer in another source file
// cannot count on finding the records.
const std::map<QString, ThemeDefinition> THEMES {
    { QStringLiteral("corporate"),
        design("#F5F7FA", "#FFFFFF", "#FFFFFF", "#172033", "#64748B", "#D9E2EC", "#175CD3",
            { "#175CD3", "#087443", "#D97706", "#7C3AED", "#0F766E" }, "finance_banking",
            "Segoe UI Variable", 12, 8) },
    { QStringLiteral("modern"),
        design("#090D18", "#111827", "#111827", "#F3F6FF", "#98A8C8", "#263552", "#7C5CFF",
            { "#7C5CFF", "#5B8CFF", "#2DD4A5", "#F8B84E", "#FF647C" }, "project_control",
            "Segoe UI Variable", 16, 10) },
    { QStringLiteral("fintech"),
        design("#FBF7F0", "#FFFDF9", "#FFFDF9", "#2B211B", "#78685E", "#E7D7C4", "#B85B36",
            { "#B85B36", "#31775F", "#D9894A", "#7E6CB4", "#55939A" }, "pos_inventory", "Aptos", 8,
            6) },
    { QStringLiteral("minimal"),
        design("#101114", "#181A1F", "#181A1F", "#FFFFFF", "#AEB4C0", "#383D49", "#FFCC15",
            { "#FFCC15", "#70E0AF", "#5B8CFF", "#FF7F8E", "#FFCB6B" }, "crm_analytics",
            "Segoe UI Variable", 4, 4) },
};

QString theme_value(Theme theme)
{
    return QString::fromLatin1(entry(theme).value);
}

QString theme_label(Theme theme)
{
    for (const auto& [value, label] : THEME_LABELS) {
        if (value == theme) {
            // Labels contain letters outside Latin-1, such as "ı", so they need the UTF-8
            // conversion, unlike the ASCII texts in theme_value.
            return QString::fromUtf8(label);
        }
    }
    return {};
}

std::optional<Theme> parse_theme(const QString& value)
{
    for (const ThemeEntry& e : kEntries) {
        if (value == QLatin1String(e.value)) {
            return e.theme;
        }
    }
    return std::nullopt;
}

Theme theme_from_value(const std::optional<QString>& value)
{
    // Dereferencing selects the QString overload, which holds the fallback for unknown texts;
    // passing the optional itself would recurse without end.
    return value ? theme_from_value(*value) : Theme::Light;
}

Theme theme_from_value(const QString& value)
{
    return parse_theme(value).value_or(Theme::Light);
}

Theme theme_from_value(Theme value)
{
    return value;
}

Theme design_theme_for(const std::optional<QString>& value)
{
    // "forest" gives Theme::Forest and so Theme::Fintech; an absent setting gives Light and so
    // Theme::Corporate.
    return entry(theme_from_value(value)).design;
}

Theme design_theme_for(const QString& value)
{
    return entry(theme_from_value(value)).design;
}

Theme design_theme_for(Theme value)
{
    return entry(value).design;
}

} // namespace erp::presentation
