#include "presentation/qt/adapters/local_page_callables.h"

#include "presentation/qt/adapters/backoffice_local.h"
#include "presentation/qt/adapters/bank_local.h"
#include "presentation/qt/adapters/cash_local.h"
#include "presentation/qt/adapters/income_expense_local.h"

#include <QDir>
#include <utility>

namespace erp::presentation::adapters {

PageCallables local_page_callables(
    const LocalAdapter& local, std::function<void(const QString&)> apply_theme)
{
    return { .cash = cash_local_callables(local),
        .bank = bank_local_callables(local),
        .settings = with_backups(settings_local_callables(local, std::move(apply_theme)),
            infrastructure::DatabaseBackupManager(QDir::currentPath())),
        .income_expense = income_expense_local_callables(local),
        .payments = payments_local_callables(local) };
}

} // namespace erp::presentation::adapters
