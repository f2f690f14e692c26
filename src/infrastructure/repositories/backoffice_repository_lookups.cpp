// Pick lists of the back office: parties by kind, products, warehouses. Nothing is written.
#include "infrastructure/database/session.h"
#include "infrastructure/repositories/backoffice_repository.h"
#include "infrastructure/repositories/row_numbers.h"

#include <array>
#include <string_view>

namespace erp::infrastructure::repositories {

using application::common::LookupOption;
using database::SqlRow;

namespace {

// The party type list is always three values; "both" may repeat.
constexpr std::string_view kSelectParties
    = "SELECT id, code, COALESCE(NULLIF(legal_name, ''), name) AS display, default_currency "
      "FROM parties WHERE company_id = $1 AND party_type IN ($2, $3, $4) "
      "AND is_active = true AND is_deleted = false ORDER BY code";

constexpr std::string_view kSelectProducts
    = "SELECT id, code, name, purchase_price, sales_price FROM products "
      "WHERE company_id = $1 AND is_active = true AND is_deleted = false ORDER BY code";

constexpr std::string_view kSelectWarehouses
    = "SELECT id, code, name FROM warehouses "
      "WHERE company_id = $1 AND is_active = true AND is_deleted = false ORDER BY code";

// The kind is compared as given: "Sales" or " purchase" select every type.
std::array<const char*, 3> party_types_for(const QString& kind)
{
    if (kind == QLatin1String("purchase")) {
        return { "supplier", "both", "both" };
    }
    if (kind == QLatin1String("sales")) {
        return { "customer", "both", "both" };
    }
    return { "customer", "supplier", "both" };
}

} // namespace

std::vector<LookupOption> SqlBackofficeRepository::list_parties(
    const QUuid& company_id, const QString& kind)
{
    const auto types = party_types_for(kind);
    std::vector<LookupOption> options;
    for (const SqlRow& row :
        session_.exec(kSelectParties, { company_id, types[0], types[1], types[2] })) {
        options.push_back({ row.get<QUuid>("id"), row.get<QString>("code"),
            row.get<QString>("display"), row.get<QString>("default_currency") });
    }
    return options;
}

std::vector<LookupOption> SqlBackofficeRepository::list_products(const QUuid& company_id)
{
    std::vector<LookupOption> options;
    for (const SqlRow& row : session_.exec(kSelectProducts, { company_id })) {
        // "12.5000|20.0000": purchase price, then sales price.
        const QString prices = quantity_at(row, "purchase_price").to_string() + QLatin1Char('|')
            + quantity_at(row, "sales_price").to_string();
        options.push_back(
            { row.get<QUuid>("id"), row.get<QString>("code"), row.get<QString>("name"), prices });
    }
    return options;
}

std::vector<LookupOption> SqlBackofficeRepository::list_warehouses(const QUuid& company_id)
{
    std::vector<LookupOption> options;
    for (const SqlRow& row : session_.exec(kSelectWarehouses, { company_id })) {
        options.push_back(
            { row.get<QUuid>("id"), row.get<QString>("code"), row.get<QString>("name"), {} });
    }
    return options;
}

} // namespace erp::infrastructure::repositories
