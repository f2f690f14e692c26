// Company settings operations of BackofficeService.
#include "application/backoffice/backoffice_service.h"
#include "application/backoffice/company_themes.h"
#include "core/exceptions.h"

namespace erp::application::backoffice {

CompanySettings BackofficeService::get_company_settings()
{
    return repository_.get_company_settings(company_id_);
}

CompanySettings BackofficeService::update_company_settings(
    const UpdateCompanySettingsCommand& command)
{
    UpdateCompanySettingsCommand normalized = command;
    normalized.legal_name = command.legal_name.trimmed();
    if (normalized.legal_name.isEmpty()) {
        throw core::ValidationError("Şirket unvanı zorunludur.");
    }
    // The theme is compared as given: "Corporate" is not "corporate".
    if (!is_accepted_theme(command.theme)) {
        throw core::ValidationError("Geçersiz tema seçildi.");
    }
    normalized.trade_name = _clean(command.trade_name);
    normalized.tax_office = _clean(command.tax_office);
    normalized.tax_number = _clean(command.tax_number);
    normalized.mersis_number = _clean(command.mersis_number);
    normalized.phone = _clean(command.phone);
    normalized.email = _clean(command.email);
    normalized.address = _clean(command.address);
    normalized.logo_path = _clean(command.logo_path);
    normalized.default_currency = _currency(command.default_currency);
    normalized.document_storage_path = command.document_storage_path.trimmed();
    if (normalized.document_storage_path.isEmpty()) {
        normalized.document_storage_path = QString::fromLatin1(DEFAULT_DOCUMENT_STORAGE_PATH);
    }
    return repository_.update_company_settings(company_id_, user_id_, normalized);
}

} // namespace erp::application::backoffice
