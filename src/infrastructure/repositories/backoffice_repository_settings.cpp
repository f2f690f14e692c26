// Company settings: the companies row and its app_settings rows "ui.theme" and
// "documents.storage_path", each holding {"value": text}.
#include "application/backoffice/company_themes.h"
#include "core/exceptions.h"
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/row_locks.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <string_view>

namespace erp::infrastructure::repositories {

using application::backoffice::CompanySettings;
using application::backoffice::UpdateCompanySettingsCommand;
using database::SqlRow;
using database::models::AppSettingModel;
using database::models::CompanyModel;

namespace {

// Deleted or not: the one company of the run is read by its id.
constexpr std::string_view kSelectCompany
    = "SELECT legal_name, trade_name, tax_office, tax_number, mersis_number, phone, email, "
      "address, logo_path, default_currency FROM companies WHERE id = $1";

// The member "value" of each live setting; NULL when the value is no object or lacks it.
constexpr std::string_view kSelectSettings
    = "SELECT key, value ->> 'value' AS text FROM app_settings "
      "WHERE company_id = $1 AND is_deleted = false";

// A soft-deleted setting is not matched, so the next save of its key goes down the insert path and
// creates a fresh row.
constexpr std::string_view kSelectSettingId
    = "SELECT id FROM app_settings WHERE company_id = $1 AND key = $2 AND is_deleted = false";

// {"value": text}
QString setting_value(const QString& text)
{
    // Building the text through QJsonObject takes care of escaping. The path C:\docs becomes
    // {"value":"C:\\docs"}, which joining strings by hand would turn into broken JSON.
    const QJsonObject object { { QStringLiteral("value"), text } };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Shared by the read and the update, so both report a missing company with the same error. Being
// noreturn, it lets get_company_settings use the optional after the check without another branch.
[[noreturn]] void company_missing()
{
    throw core::BusinessRuleError("Şirket kaydı bulunamadı.");
}

} // namespace

// Joins two reads into one answer: the companies row, which must exist, and the settings rows,
// which need not. A company that has never saved a theme or storage path still gets complete
// settings.
CompanySettings SqlBackofficeRepository::get_company_settings(const QUuid& company_id)
{
    const std::optional<SqlRow> company = session_.exec_optional(kSelectCompany, { company_id });
    if (!company) {
        company_missing();
    }
    QHash<QString, QString> settings;
    for (const SqlRow& row : session_.exec(kSelectSettings, { company_id })) {
        // A NULL text is left out of the hash rather than stored as an empty string; otherwise
        // value() below would find the key and the default would never apply.
        if (const auto text = row.get<std::optional<QString>>("text")) {
            settings.insert(row.get<QString>("key"), *text);
        }
    }
    using namespace application::backoffice;
    // Other keys of the company may also be in the hash; they are ignored, since just the two
    // known ones are looked up.
    return CompanySettings {
        .legal_name = company->get<QString>("legal_name"),
        .trade_name = company->get<std::optional<QString>>("trade_name"),
        .tax_office = company->get<std::optional<QString>>("tax_office"),
        .tax_number = company->get<std::optional<QString>>("tax_number"),
        .mersis_number = company->get<std::optional<QString>>("mersis_number"),
        .phone = company->get<std::optional<QString>>("phone"),
        .email = company->get<std::optional<QString>>("email"),
        .address = company->get<std::optional<QString>>("address"),
        .logo_path = company->get<std::optional<QString>>("logo_path"),
        .default_currency = company->get<QString>("default_currency"),
        .theme
        = settings.value(QLatin1String(THEME_SETTING_KEY), QString::fromLatin1(DEFAULT_THEME)),
        .document_storage_path = settings.value(QLatin1String(DOCUMENT_STORAGE_PATH_SETTING_KEY),
            QString::fromLatin1(DEFAULT_DOCUMENT_STORAGE_PATH)),
    };
}

// Replaces the settings as a whole. Each column listed here is written from the command, changed
// or not, so a caller has to send the full state and not just the edited fields.
CompanySettings SqlBackofficeRepository::update_company_settings(
    const QUuid& company_id, const QUuid& user_id, const UpdateCompanySettingsCommand& command)
{
    const bool updated = database::Base<CompanyModel>::update(session_, company_id,
        { { "legal_name", command.legal_name }, { "trade_name", command.trade_name },
            { "tax_office", command.tax_office }, { "tax_number", command.tax_number },
            { "mersis_number", command.mersis_number }, { "phone", command.phone },
            { "email", command.email }, { "address", command.address },
            { "logo_path", command.logo_path }, { "default_currency", command.default_currency } },
        user_id);
    // This check comes before the settings are stored, so an unknown company id leaves no
    // app_settings rows behind.
    if (!updated) {
        company_missing();
    }
    using namespace application::backoffice;
    store_setting(company_id, user_id, QString::fromLatin1(THEME_SETTING_KEY), command.theme);
    store_setting(company_id, user_id, QString::fromLatin1(DOCUMENT_STORAGE_PATH_SETTING_KEY),
        command.document_storage_path);
    // Reading back, instead of echoing the command, gives the caller the same view a later
    // get_company_settings would give, defaults included.
    return get_company_settings(company_id);
}

// Updates the live row of this key or inserts one. The lock name holds both company and key, so
// saving the theme does not wait for a save of the storage path.
void SqlBackofficeRepository::store_setting(
    const QUuid& company_id, const QUuid& user_id, const QString& key, const QString& value)
{
    // This first look takes no named lock: once the row exists, saves skip that lock altogether.
    std::optional<SqlRow> row = session_.exec_optional(kSelectSettingId, { company_id, key });
    if (!row) {
        // The first save of two desktops at once: one inserts, the other updates that row.
        lock_named(session_,
            QStringLiteral("setting:%1:%2").arg(company_id.toString(QUuid::WithoutBraces), key));
        // The first answer may be stale once the lock is granted, because another desktop may have
        // inserted the row meanwhile. Without this second look both would insert the same key.
        row = session_.exec_optional(kSelectSettingId, { company_id, key });
    }
    // Reached with a row from either look; the insert below runs just when both found nothing.
    if (row) {
        database::Base<AppSettingModel>::update(
            session_, row->get<QUuid>("id"), { { "value", setting_value(value) } }, user_id);
        return;
    }
    database::Base<AppSettingModel>::insert(session_,
        { { "company_id", company_id }, { "key", key }, { "value", setting_value(value) },
            { "is_secret", false } },
        user_id);
}

} // namespace erp::infrastructure::repositories
