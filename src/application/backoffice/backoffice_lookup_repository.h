#pragma once

#include "application/common/lookup_option.h"

#include <QString>
#include <QUuid>
#include <vector>

namespace erp::application::backoffice {

// Pick lists of the back office (read only).
class BackofficeLookupRepository {
public:
    virtual ~BackofficeLookupRepository() = default;

    // kind "purchase": suppliers and both; "sales": customers and both; anything else: all.
    virtual std::vector<common::LookupOption> list_parties(
        const QUuid& company_id, const QString& kind)
        = 0;
    virtual std::vector<common::LookupOption> list_products(const QUuid& company_id) = 0;
    virtual std::vector<common::LookupOption> list_warehouses(const QUuid& company_id) = 0;

protected:
    BackofficeLookupRepository() = default;
    BackofficeLookupRepository(const BackofficeLookupRepository&) = default;
    BackofficeLookupRepository& operator=(const BackofficeLookupRepository&) = default;
};

} // namespace erp::application::backoffice
