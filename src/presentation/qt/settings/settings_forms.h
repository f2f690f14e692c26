#pragma once

#include <QString>
#include <QUuid>
#include <optional>

namespace erp::presentation {

// What the settings page and the user dialog hand back; the adapters copy them into the back
// office's commands field by field (adapters/backoffice_commands.*). Texts are exactly as typed:
// the back office trims them, turns blanks into no value and checks them.

struct CompanySettingsFormData {
    QString legal_name;
    QString trade_name;
    QString tax_office;
    QString tax_number;
    QString mersis_number;
    QString phone;
    QString email;
    QString address;
    QString logo_path;
    QString default_currency;
    QString theme;
    QString document_storage_path;

    friend bool operator==(const CompanySettingsFormData&, const CompanySettingsFormData&)
        = default;
};

struct UserFormData {
    QString username;
    QString display_name;
    QString email;
    QString password;
    std::optional<QUuid> role_id {}; // none for "Rol seçilmedi"

    friend bool operator==(const UserFormData&, const UserFormData&) = default;
};

} // namespace erp::presentation
