/*
 * Carries a company's settings as two plain value types, one returned by a read and one taken by
 * an update. They are separate types, so stored settings cannot be passed by mistake where an
 * update is expected. Neither checks its contents; that is left to the service.
 */
#pragma once

#include <QString>
#include <optional>

namespace erp::application::backoffice {

// The company's own data with the two company-wide settings, as stored.
struct CompanySettings {
    QString legal_name;
    std::optional<QString> trade_name;
    std::optional<QString> tax_office;
    std::optional<QString> tax_number;
    std::optional<QString> mersis_number;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> logo_path;
    QString default_currency;
    QString theme;
    QString document_storage_path;

    // Compares member by member, so an absent text and a present but empty one are not equal.
    friend bool operator==(const CompanySettings&, const CompanySettings&) = default;
};

// The same twelve fields, as the settings page sends them.
struct UpdateCompanySettingsCommand {
    QString legal_name;
    std::optional<QString> trade_name;
    std::optional<QString> tax_office;
    std::optional<QString> tax_number;
    std::optional<QString> mersis_number;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> logo_path;
    QString default_currency;
    QString theme;
    QString document_storage_path;

    friend bool operator==(const UpdateCompanySettingsCommand&, const UpdateCompanySettingsCommand&)
        = default;
};

} // namespace erp::application::backoffice
