#pragma once

#include "infrastructure/backup_manager.h"
#include "presentation/qt/adapters/local_adapter.h"
#include "presentation/qt/settings/settings_callables.h"

#include <QString>
#include <functional>

namespace erp::presentation::adapters {

// The settings page's callables in local mode: the back office's company settings, roles and
// users over the local database. Listing roles or users first ensures the company's default
// roles in the same unit of work; `apply_theme` is the composition root's own.
SettingsPageCallables settings_local_callables(
    const LocalAdapter& local, std::function<void(const QString&)> apply_theme);

// `callables` with the database dumps of `manager` bound: proposed in backups/database under
// the working directory of the moment, named for the time given.
SettingsPageCallables with_backups(
    SettingsPageCallables callables, infrastructure::DatabaseBackupManager manager);

} // namespace erp::presentation::adapters
