#pragma once

#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/adapters/page_callables.h"

#include <QString>
#include <functional>

namespace erp::presentation::adapters {

// Every page's callables in local mode, over one local adapter; `apply_theme` is the
// composition root's own.
PageCallables local_page_callables(
    const LocalAdapter& local, std::function<void(const QString&)> apply_theme);

} // namespace erp::presentation::adapters
