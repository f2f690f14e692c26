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

// The two columns of a table's ledger link: movement tables carry source_type + source_id, the
// party ledger document_type + document_id.
struct LedgerLink {
    std::string_view type_column;
    std::string_view id_column;
};
inline constexpr LedgerLink kSourceLink { "source_type", "source_id" };
inline constexpr LedgerLink kDocumentLink { "document_type", "document_id" };

// A money column of a movement or account row: to 0.01, half to even; NULL is 0.00.
core::Decimal money_at(const database::SqlRow& row, std::string_view column);

// " AND <type column> IN ($n, ...)" with the types bound; " AND false" for no types.
std::string source_type_filter(database::SqlParams& params,
    const std::vector<QString>& source_types, const LedgerLink& link = kSourceLink);

// The oldest live row of `table` that one of `source_types` and `source_id` produced.
std::optional<QUuid> find_live_posting(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id,
    const LedgerLink& link = kSourceLink);

// Whether `id` is a live row of `table` in the company.
bool is_live_row(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, const QUuid& id);

// Soft-deletes every live row of `table` that the source produced, stamped `deleted_at`;
// answers how many.
int void_live_postings(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, const QUuid& user_id, const std::vector<QString>& source_types,
    const QUuid& source_id, const QDateTime& deleted_at, const LedgerLink& link = kSourceLink);

} // namespace erp::infrastructure::repositories
