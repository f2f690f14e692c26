// Company settings operations of BackofficeService.
#include "application/backoffice/backoffice_service.h"
#include "application/backoffice/company_themes.h"
#include "application/common/checks.h"
#include "application/common/normalize.h"
#include "core/exceptions.h"

namespace erp::application::backoffice {

namespace {

// An optional text of the companies table: trimmed, empty as no value, within its column.
std::optional<QString> company_text(
    const std::optional<QString>& value, qsizetype width, const char* label)
{
    // Cleaned before measuring, so spaces around a text do not use up its width. Text that is
    // blank comes back as no value, which clears the column instead of storing an empty string.
    std::optional<QString> result = BackofficeService::_clean(value);
    if (width > 0) {
        common::check_max_chars(
            result, width, common::max_chars_text(QString::fromUtf8(label), width));
    }
    return result;
}

// The widths of the companies columns; 0 for an unlimited text.
constexpr qsizetype kLegalNameWidth = 255;
constexpr qsizetype kTradeNameWidth = 255;
constexpr qsizetype kTaxOfficeWidth = 100;
constexpr qsizetype kTaxNumberWidth = 20;
constexpr qsizetype kMersisNumberWidth = 20;
constexpr qsizetype kPhoneWidth = 30;
constexpr qsizetype kEmailWidth = 255;
// Makes company_text skip the length check, so an address of any length passes.
constexpr qsizetype kAddressWidth = 0;
constexpr qsizetype kLogoPathWidth = 500;

} // namespace

CompanySettings BackofficeService::get_company_settings()
{
    return repository_.get_company_settings(company_id_);
}

// Replaces the settings as a whole. Nothing here reads the stored ones, so a field left empty is
// passed on as empty and does not mean "unchanged"; a caller must send all twelve.
CompanySettings BackofficeService::update_company_settings(
    const UpdateCompanySettingsCommand& command)
{
    // Every field but the theme is overwritten below. The theme travels in this copy exactly as
    // given, once it has been accepted.
    UpdateCompanySettingsCommand normalized = command;
    // The one company text that must be present; the optional ones below may be cleared.
    normalized.legal_name
        = common::required_text(command.legal_name, QStringLiteral("Şirket unvanı zorunludur."));
    common::check_max_chars(normalized.legal_name, kLegalNameWidth,
        common::max_chars_text(QStringLiteral("Şirket unvanı"), kLegalNameWidth));
    // The theme is compared as given: "Corporate" is not "corporate".
    if (!is_accepted_theme(command.theme)) {
        throw core::ValidationError("Geçersiz tema seçildi.");
    }
    normalized.trade_name = company_text(command.trade_name, kTradeNameWidth, "Ticari unvan");
    normalized.tax_office = company_text(command.tax_office, kTaxOfficeWidth, "Vergi dairesi");
    normalized.tax_number = company_text(command.tax_number, kTaxNumberWidth, "Vergi numarası");
    normalized.mersis_number
        = company_text(command.mersis_number, kMersisNumberWidth, "MERSİS numarası");
    normalized.phone = company_text(command.phone, kPhoneWidth, "Telefon");
    normalized.email = company_text(command.email, kEmailWidth, "E-posta");
    normalized.address = company_text(command.address, kAddressWidth, "Adres");
    normalized.logo_path = company_text(command.logo_path, kLogoPathWidth, "Logo yolu");
    normalized.default_currency = _currency(command.default_currency);
    // A blank path falls back to "storage/documents", so the setting is never saved empty.
    normalized.document_storage_path
        = common::cleaned(command.document_storage_path)
              .value_or(QString::fromLatin1(DEFAULT_DOCUMENT_STORAGE_PATH));
    return repository_.update_company_settings(company_id_, user_id_, normalized);
}

} // namespace erp::application::backoffice
