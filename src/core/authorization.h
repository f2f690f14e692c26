#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace erp::core {

// Role codes are normalised (trimmed, blanks dropped, upper-cased without locale)
// before every question.
const QSet<QString>& write_role_codes();
const QSet<QString>& finance_role_codes();
const QSet<QString>& employee_modules();

QSet<QString> normalize_role_codes(const QStringList& role_codes);

bool has_write_access(const QStringList& role_codes);
// Throws AuthorizationError unless has_write_access holds.
void require_write_access(const QStringList& role_codes);
bool has_financial_access(const QStringList& role_codes);
QSet<QString> visible_modules_for_roles(
    const QStringList& role_codes, const QStringList& all_modules);

} // namespace erp::core
