#pragma once

#include "presentation/qt/theme_definition.h"

#include <QString>

namespace erp::presentation {

// The application-wide style sheet of a theme: the base rules, then the rules of its profile.
// Throws std::invalid_argument "Geçersiz tema rengi: …" when the accent is not six hexadecimal
// digits after an optional "#".
QString build_qss(const ThemeDefinition& theme);

// The accent in the style-sheet form "rgba(r, g, b, alpha)"; same failure as build_qss.
QString translucent_color(const QString& color, int alpha);

} // namespace erp::presentation
