#pragma once

#include <QString>
#include <array>

namespace erp::application::backoffice {

struct DefaultRole {
    const char* code;
    const char* name; // UTF-8
    bool is_system;

    QString qcode() const { return QString::fromLatin1(code); }
    QString qname() const { return QString::fromUtf8(name); }
    // "Yönetici rolü"
    QString description() const { return qname() + QStringLiteral(" rolü"); }
};

// The six roles every company gets, in the order they are created.
inline constexpr std::array<DefaultRole, 6> DEFAULT_ROLES { {
    { "ADMIN", "Yönetici", true },
    { "ACCOUNTING", "Muhasebe", false },
    { "SALES", "Satış", false },
    { "WAREHOUSE", "Depo", false },
    { "EMPLOYEE", "Personel", false },
    { "VIEWER", "Görüntüleyici", false },
} };

inline constexpr const char* ADMIN_ROLE_CODE = "ADMIN";
// The one user the seeding links to ADMIN.
inline constexpr const char* ADMIN_USERNAME = "admin";

} // namespace erp::application::backoffice
