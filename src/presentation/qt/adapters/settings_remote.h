#pragma once

#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/settings/settings_callables.h"

#include <QString>
#include <functional>

namespace erp::presentation::adapters {

// The central settings page's callables: the server's company settings, roles and users;
// `apply_theme` is the composition root's own.
CentralSettingsPageCallables central_settings_remote_callables(
    const RemoteAdapter& api, std::function<void(const QString&)> apply_theme);

} // namespace erp::presentation::adapters
