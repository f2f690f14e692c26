#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

namespace erp::core {

// Role codes are normalised (trimmed, blanks dropped, upper-cased without locale)
// before every question.
inline constexpr std::array<const char*, 5> WRITE_ROLE_CODES { "ADMIN", "SALES", "EMPLOYEE",
    "WAREHOUSE", "ACCOUNTING" };
inline constexpr std::array<const char*, 2> FINANCE_ROLE_CODES { "ADMIN", "ACCOUNTING" };
// What users without a finance role see.
inline constexpr std::array<const char*, 5> EMPLOYEE_MODULES { "Ana Panel", "İş Takibi",
    "Süreçler / Standartlar", "Belgeler", "Takvim" };

QSet<QString> normalize_role_codes(const QStringList& role_codes);

bool has_write_access(const QStringList& role_codes);
// Throws AuthorizationError unless has_write_access holds.
void require_write_access(const QStringList& role_codes);
bool has_financial_access(const QStringList& role_codes);
QSet<QString> visible_modules_for_roles(
    const QStringList& role_codes, const QStringList& all_modules);

} // namespace erp::core
