#pragma once

#include "presentation/qt/adapters/page_callables.h"
#include "presentation/qt/adapters/remote_adapter.h"

#include <QString>
#include <functional>

namespace erp::presentation::adapters {

// Every page's callables in central mode, over one remote adapter; `apply_theme` is the
// composition root's own (the central settings page applies the saved theme with it).
PageCallables remote_page_callables(
    const RemoteAdapter& api, std::function<void(const QString&)> apply_theme = {});

} // namespace erp::presentation::adapters
