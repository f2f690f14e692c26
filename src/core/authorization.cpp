/*
 * Answers what a user's role codes permit: writing, seeing financial data, and which modules
 * appear. Each question normalizes the caller's list into a set and intersects it with fixed sets
 * that are built from the header's arrays on first use. The functions hold no user state, so the
 * caller passes the codes every time.
 */
#include "core/authorization.h"

#include "core/exceptions.h"

namespace erp::core {

namespace {

// Decodes as UTF-8 because module titles such as "İş Takibi" hold letters beyond ASCII.
template <std::size_t N> QSet<QString> as_set(const std::array<const char*, N>& texts)
{
    QSet<QString> result;
    for (const char* text : texts) {
        result.insert(QString::fromUtf8(text));
    }
    return result;
}

const QSet<QString>& write_role_codes()
{
    // A function-local static is built once, even under concurrent first calls, so the returned
    // reference stays valid.
    static const QSet<QString> codes = as_set(WRITE_ROLE_CODES);
    return codes;
}

const QSet<QString>& finance_role_codes()
{
    static const QSet<QString> codes = as_set(FINANCE_ROLE_CODES);
    return codes;
}

const QSet<QString>& employee_modules()
{
    static const QSet<QString> modules = as_set(EMPLOYEE_MODULES);
    return modules;
}

} // namespace

// Duplicates collapse after trimming and upper-casing: {" admin", "ADMIN", " "} gives just
// {"ADMIN"}.
QSet<QString> normalize_role_codes(const QStringList& role_codes)
{
    QSet<QString> result;
    for (const QString& code : role_codes) {
        const QString trimmed = code.trimmed();
        if (!trimmed.isEmpty()) {
            // QString::toUpper is locale-independent: "i" becomes "I", never the dotted capital.
            result.insert(trimmed.toUpper());
        }
    }
    return result;
}

// An empty or blank list normalizes to an empty set, which intersects nothing, so access is
// denied.
bool has_write_access(const QStringList& role_codes)
{
    return normalize_role_codes(role_codes).intersects(write_role_codes());
}

void require_write_access(const QStringList& role_codes)
{
    if (!has_write_access(role_codes)) {
        throw AuthorizationError(QStringLiteral(
            "Bu kullanıcı yalnızca görüntüleme yetkisine sahiptir. Kayıt ekleme, düzenleme ve "
            "silme işlemi yapılamaz."));
    }
}

bool has_financial_access(const QStringList& role_codes)
{
    return normalize_role_codes(role_codes).intersects(finance_role_codes());
}

QSet<QString> visible_modules_for_roles(
    const QStringList& role_codes, const QStringList& all_modules)
{
    const QSet<QString> codes = normalize_role_codes(role_codes);
    const bool sees_all
        = codes.contains(QStringLiteral("ADMIN")) || codes.intersects(finance_role_codes());
    // The result holds titles from all_modules alone; a listed employee module that is absent
    // there is not added. Titles are compared exactly, without the normalization that codes get.
    QSet<QString> result;
    for (const QString& title : all_modules) {
        if (sees_all || employee_modules().contains(title)) {
            result.insert(title);
        }
    }
    return result;
}

} // namespace erp::core
