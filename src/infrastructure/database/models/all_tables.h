/*
 * Joins the table lists of the separate model headers into one, keeping the order of the groups
 * and of the tables within each.
 */
#pragma once

#include "infrastructure/database/models/accounting.h"
#include "infrastructure/database/models/catalog_quotes.h"
#include "infrastructure/database/models/core.h"
#include "infrastructure/database/models/documents.h"
#include "infrastructure/database/models/finance.h"
#include "infrastructure/database/models/hr.h"
#include "infrastructure/database/models/inventory.h"
#include "infrastructure/database/models/jobs.h"
#include "infrastructure/database/models/trade.h"

#include <vector>

namespace erp::infrastructure::database::models {

// Every table of the schema, group by group.
inline std::vector<TableDef> all_tables()
{
    std::vector<TableDef> tables;
    // A new group needs its header included above and its function called here; nothing registers
    // itself. The reference avoids copying each group's vector before its entries are appended.
    for (const auto& group : { core_tables(), finance_tables(), catalog_quotes_tables(),
             jobs_tables(), inventory_tables(), trade_tables(), hr_tables(), documents_tables(),
             accounting_tables() }) {
        tables.insert(tables.end(), group.begin(), group.end());
    }
    return tables;
}

} // namespace erp::infrastructure::database::models
