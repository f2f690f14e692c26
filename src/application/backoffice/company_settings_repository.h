#pragma once

#include "application/backoffice/company_settings.h"

#include <QUuid>

namespace erp::application::backoffice {

// The company row with its two app_settings rows. Both operations raise BusinessRuleError
// "Şirket kaydı bulunamadı." when the company row is missing.
class CompanySettingsRepository {
public:
    virtual ~CompanySettingsRepository() = default;

    virtual CompanySettings get_company_settings(const QUuid& company_id) = 0;
    virtual CompanySettings update_company_settings(
        const QUuid& company_id, const QUuid& user_id, const UpdateCompanySettingsCommand& command)
        = 0;

protected:
    CompanySettingsRepository() = default;
    CompanySettingsRepository(const CompanySettingsRepository&) = default;
    CompanySettingsRepository& operator=(const CompanySettingsRepository&) = default;
};

} // namespace erp::application::backoffice
