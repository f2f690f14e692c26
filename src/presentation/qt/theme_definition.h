#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace erp::presentation {

// One visual design: colours as "#RRGGBB" texts, the chart series colours by position, the layout
// profile that selects the design's own style rules, the font and two corner radii in pixels.
struct ThemeDefinition {
    QString background;
    QString surface;
    QString card_background;
    QString text;
    QString text_secondary;
    QString border;
    QString accent;
    QStringList chart_palette;
    QString profile;
    QString font_family;
    int card_radius = 0;
    int control_radius = 0;

    friend bool operator==(const ThemeDefinition&, const ThemeDefinition&) = default;
};

} // namespace erp::presentation

Q_DECLARE_METATYPE(erp::presentation::ThemeDefinition)
