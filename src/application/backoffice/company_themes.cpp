/*
 * Tests a theme code against the accepted list, case-sensitively; an empty text matches none of
 * them.
 */
#include "application/backoffice/company_themes.h"

#include <algorithm>

namespace erp::application::backoffice {

bool is_accepted_theme(const QString& theme)
{
    return std::any_of(ACCEPTED_THEMES.begin(), ACCEPTED_THEMES.end(),
        [&](const char* code) { return theme == QLatin1String(code); });
}

} // namespace erp::application::backoffice
