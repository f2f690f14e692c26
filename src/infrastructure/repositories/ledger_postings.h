#pragma once

#include "core/decimal.h"
#include "infrastructure/database/base.h"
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

// A PostgreSQL array of UUIDs in its text form, bound as one `$n::uuid[]` parameter whatever
// the number of ids.
QString uuid_array(const std::vector<QUuid>& ids);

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

// Where a movement table keeps the parts of a posting. The names come from its model, never
// from input.
struct LedgerTable {
    const database::TableDef& table;
    std::string_view account_column; // "cash_account_id"
    std::string_view counter_account_column; // "counter_cash_account_id"; empty: none
    std::string_view number_column; // "document_no", "reference_no"
};

// One movement row as every movement table holds it: `amount` always positive, the type gives
// the direction; `counter_account_id` names the other side of a transfer.
struct LedgerRow {
    QUuid account_id;
    std::optional<QUuid> counter_account_id {};
    QString transaction_type;
    QDateTime transaction_date;
    core::Decimal amount;
    QString currency;
    std::optional<QString> number {};
    std::optional<QString> description {};
    std::optional<QUuid> party_id {};
    QString source_type;
    std::optional<QUuid> source_id {};
};

// The four ledger operations over one movement table on one session: post, find by source,
// rewrite, void. An account area's SQL repository keeps one and writes every movement row of
// its own through `post`, so the row shape is written once for all movement tables.
class LedgerPostings {
public:
    LedgerPostings(database::Session& session, LedgerTable table);

    // Inserts one row (`amount` to 0.01) with the table's further columns `own` (a bank row's
    // fee); returns its id.
    QUuid post(const QUuid& company_id, const QUuid& user_id, const LedgerRow& row,
        const database::ColumnValues& own = {});
    // The oldest live row of the company that one of `source_types` and `source_id` produced.
    std::optional<QUuid> find(
        const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id);
    // Rewrites the live row `id` of the company in place: account, date, type, amount (to
    // 0.01), currency, number, description and source type; counter, party, source id and the
    // table's further columns stay. False when there is no such live row.
    bool rewrite(
        const QUuid& company_id, const QUuid& user_id, const QUuid& id, const LedgerRow& row);
    // Soft-deletes every live row the source produced, stamped `deleted_at`; how many.
    int void_all(const QUuid& company_id, const QUuid& user_id,
        const std::vector<QString>& source_types, const QUuid& source_id,
        const QDateTime& deleted_at);

private:
    database::Session& session_;
    LedgerTable table_;
};

} // namespace erp::infrastructure::repositories
