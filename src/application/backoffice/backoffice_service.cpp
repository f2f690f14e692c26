/*
 * Ties a repository to one company and one acting user, and supplies the value checks and rounding
 * that the groups of operations share. The lookups add the company id and hand back the
 * repository's answer as it is. The helpers are static and use no service state, so a command can
 * be normalised before the repository is called; a bad order type or currency stops there with a
 * ValidationError.
 */
#include "application/backoffice/backoffice_service.h"

#include "application/common/normalize.h"
#include "core/exceptions.h"

#include <QLocale>
#include <algorithm>

namespace erp::application::backoffice {

// The repository is held by reference and must outlive the service, while the hasher is shared and
// may be null here.
BackofficeService::BackofficeService(BackofficeRepository& repository, const QUuid& company_id,
    const QUuid& user_id, std::shared_ptr<const common::PasswordHasher> password_hasher)
    : repository_(repository)
    , company_id_(company_id)
    , user_id_(user_id)
    , password_hasher_(std::move(password_hasher))
{
}

std::vector<common::LookupOption> BackofficeService::list_parties(const QString& kind)
{
    return repository_.list_parties(company_id_, kind);
}

std::vector<common::LookupOption> BackofficeService::list_products()
{
    return repository_.list_products(company_id_);
}

std::vector<common::LookupOption> BackofficeService::list_warehouses()
{
    return repository_.list_warehouses(company_id_);
}

QString BackofficeService::_order_type(const QString& value)
{
    const QString order_type = common::lower_code(value);
    if (order_type != QLatin1String("sales") && order_type != QLatin1String("purchase")) {
        throw core::ValidationError("Geçersiz sipariş türü.");
    }
    return order_type;
}

QString BackofficeService::_currency(const QString& value)
{
    const QString currency = common::upper_code(value);
    const bool valid = std::any_of(VALID_CURRENCIES.begin(), VALID_CURRENCIES.end(),
        [&](const char* code) { return currency == QLatin1String(code); });
    if (!valid) {
        throw core::ValidationError("Geçersiz para birimi.");
    }
    return currency;
}

core::Decimal BackofficeService::_money(const core::Decimal& value)
{
    return common::money(value, core::Rounding::HalfEven);
}

core::Decimal BackofficeService::_money(double value)
{
    // 2.675 is stored slightly below that value, yet its shortest text is "2.675", a true tie that
    // half to even takes to 2.68.
    return _money(
        core::Decimal::parse(QString::number(value, 'g', QLocale::FloatingPointShortest)));
}

std::optional<QString> BackofficeService::_clean(const std::optional<QString>& value)
{
    return common::cleaned(value);
}

} // namespace erp::application::backoffice
