/*
 * Defines the user table's columns as pairs of a heading and a function that turns one user record
 * into the cell's text. Optional values that are missing become empty cells.
 */
#include "presentation/qt/settings/user_columns.h"

#include "presentation/qt/widgets/formatters.h"

#include <QStringList>

namespace erp::presentation {

using application::backoffice::UserSummary;

namespace {

// Role codes "A" and "B" give "A, B"; a user without roles gives an empty text.
QString joined(const std::vector<QString>& parts)
{
    QStringList list;
    for (const QString& part : parts) {
        list.append(part);
    }
    return list.join(QStringLiteral(", "));
}

} // namespace

std::vector<Column<UserSummary>> user_columns()
{
    using User = UserSummary;
    return {
        { QStringLiteral("Kullanıcı Adı"), [](const User& u) { return u.username; } },
        { QStringLiteral("Görünen Ad"), [](const User& u) { return u.display_name; } },
        { QStringLiteral("E-posta"), [](const User& u) { return u.email.value_or(QString()); } },
        { QStringLiteral("Roller"), [](const User& u) { return joined(u.role_codes); } },
        { QStringLiteral("Durum"),
            [](const User& u) {
                return u.is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif");
            } },
        { QStringLiteral("Son Giriş"),
            [](const User& u) {
                // Tested before it is dereferenced: a user without a recorded login has no value
                // here.
                return u.last_login_at
                    ? date_time_text(*u.last_login_at)
                    : QString();
            } },
    };
}

} // namespace erp::presentation
