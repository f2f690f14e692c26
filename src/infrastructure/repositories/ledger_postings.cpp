/*
 * Writes, finds, rewrites and voids the ledger rows that another record produced, by SQL text
 * assembled from table and column names with each value bound as a parameter. The free functions
 * work on a given table and link columns, while LedgerPostings fixes one session and one table and
 * passes its work on to them. A source is recognised by its id plus a list of types, and only live
 * rows count, so a voided row can no longer be found, rewritten or voided again. Nothing is
 * committed here.
 */
#include "infrastructure/repositories/ledger_postings.h"

#include "application/common/normalize.h"

#include <QStringList>

namespace erp::infrastructure::repositories {

using database::SqlParams;
using database::SqlRow;

QString uuid_array(const std::vector<QUuid>& ids)
{
    QStringList items;
    for (const QUuid& id : ids) {
        items << id.toString(QUuid::WithoutBraces);
    }
    return QStringLiteral("{") + items.join(u',') + QStringLiteral("}");
}

// Binding goes on from the parameters already in `params`, so the caller must put its own fixed
// ones in first. With company and source bound as $1 and $2, two types give " AND source_type IN
// ($3, $4)".
std::string source_type_filter(
    SqlParams& params, const std::vector<QString>& source_types, const LedgerLink& link)
{
    // PostgreSQL rejects an empty IN (), and leaving the condition out would match rows of every
    // type. With false, a find answers nothing and a void changes no row.
    if (source_types.empty()) {
        return " AND false";
    }
    std::string placeholders;
    for (const QString& source_type : source_types) {
        placeholders += (placeholders.empty() ? "" : ", ") + params.bind(source_type);
    }
    return " AND " + std::string(link.type_column) + " IN (" + placeholders + ")";
}

std::optional<QUuid> find_live_posting(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id,
    const LedgerLink& link)
{
    // The SQL text is completed before the statement runs, because source_type_filter adds the
    // types to `params` while the text is being built.
    SqlParams params { company_id, source_id };
    const std::string sql = "SELECT id FROM " + std::string(table.name)
        + " WHERE company_id = $1 AND " + std::string(link.id_column)
        + " = $2 AND is_deleted = false" + source_type_filter(params, source_types, link)
        + " ORDER BY created_at, id LIMIT 1";
    const std::optional<SqlRow> row = session.exec_optional(sql, params);
    if (!row) {
        return std::nullopt;
    }
    return row->get<QUuid>("id");
}

bool is_live_row(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, const QUuid& id)
{
    const std::string sql = "SELECT 1 FROM " + std::string(table.name)
        + " WHERE company_id = $1 AND id = $2 AND is_deleted = false";
    return session.exec_optional(sql, { company_id, id }).has_value();
}

int void_live_postings(database::Session& session, const database::TableDef& table,
    const QUuid& company_id, const QUuid& user_id, const std::vector<QString>& source_types,
    const QUuid& source_id, const QDateTime& deleted_at, const LedgerLink& link)
{
    // The user is $4 and fills both deleted_by_id and updated_by_id, so the types start at $5.
    // Rows already deleted are left out, which keeps their first deletion stamp and makes a
    // repeated call answer 0.
    SqlParams params { company_id, source_id, deleted_at, user_id };
    const std::string sql = "UPDATE " + std::string(table.name)
        + " SET is_deleted = true, deleted_at = $3, deleted_by_id = $4, updated_by_id = $4,"
          " version = version + 1"
          " WHERE company_id = $1 AND "
        + std::string(link.id_column) + " = $2 AND is_deleted = false"
        + source_type_filter(params, source_types, link);
    return static_cast<int>(session.exec(sql, params).affected_rows());
}

namespace {

// The columns a rewrite changes; a post writes them and the row's links.
database::ColumnValues rewritable_values(const LedgerTable& table, const LedgerRow& row)
{
    // post and rewrite share this list, so a column added here is also overwritten by every
    // rewrite. Values that must stay as first posted belong in post.
    return {
        { table.account_column, row.account_id },
        { "transaction_date", row.transaction_date },
        { "transaction_type", row.transaction_type },
        { "amount", application::common::money(row.amount) },
        { "currency", row.currency },
        { table.number_column, row.number },
        { "description", row.description },
        { "source_type", row.source_type },
    };
}

} // namespace

LedgerPostings::LedgerPostings(database::Session& session, LedgerTable table)
    : session_(session)
    , table_(table)
{
}

QUuid LedgerPostings::post(const QUuid& company_id, const QUuid& user_id, const LedgerRow& row,
    const database::ColumnValues& own)
{
    database::ColumnValues values = rewritable_values(table_, row);
    values.insert(values.end(),
        {
            { "company_id", company_id },
            { "party_id", row.party_id },
            { "source_id", row.source_id },
        });
    // A table without a counter column has an empty name here, and the row's counter_account_id is
    // then not written.
    if (!table_.counter_account_column.empty()) {
        values.push_back({ table_.counter_account_column, row.counter_account_id });
    }
    values.insert(values.end(), own.begin(), own.end());
    return database::insert_row(session_, table_.table, values, user_id);
}

std::optional<QUuid> LedgerPostings::find(
    const QUuid& company_id, const std::vector<QString>& source_types, const QUuid& source_id)
{
    return find_live_posting(session_, table_.table, company_id, source_types, source_id);
}

bool LedgerPostings::rewrite(
    const QUuid& company_id, const QUuid& user_id, const QUuid& id, const LedgerRow& row)
{
    // update_row is given only the id, so the company and the live state are checked first; a row
    // failing that check is never updated.
    return is_live_row(session_, table_.table, company_id, id)
        && database::update_row(
            session_, table_.table, id, rewritable_values(table_, row), user_id);
}

int LedgerPostings::void_all(const QUuid& company_id, const QUuid& user_id,
    const std::vector<QString>& source_types, const QUuid& source_id, const QDateTime& deleted_at)
{
    return void_live_postings(
        session_, table_.table, company_id, user_id, source_types, source_id, deleted_at);
}

} // namespace erp::infrastructure::repositories
