#pragma once

#include "core/decimal.h"
#include "infrastructure/database/session.h"
#include "infrastructure/database/table.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace erp::infrastructure::repositories {

// The ledger link shared by every movement table (cash, bank, card, income-expense, stock):
// rows that another record produced carry `source_type` + `source_id`. The table always comes
// from a model, never from input.

// A money column of a movement or account row: to 0.01, half to even; NULL is 0.00.
core::Decimal money_at(const database::SqlRow& row, std::string_view column);

// " AND source_type IN ($n, ...)" with the types bound; " AND false" for no types.
std::string source_type_filter(
    database::SqlParams& params, const std::vector<QString>& source_types);

// The oldest live row of `table` that one of `source_types` and `source_id` produced.
std::optional<QUuid> find_live_posting(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id);

// Whether `id` is a live row of `table` in the company.
bool is_live_row(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, const QUuid& id);

// Soft-deletes every live row of `table` that the source produced, stamped `deleted_at`;
// answers how many.
int void_live_postings(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, const QUuid& user_id, const std::vector<QString>& source_types,
    const QUuid& source_id, const QDateTime& deleted_at);

} // namespace erp::infrastructure::repositories
