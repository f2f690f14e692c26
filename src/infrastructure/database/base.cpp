/*
 * Builds and sends the SQL that inserts, updates, reads and soft-deletes rows, working from a
 * table's description instead of statements written per table. Both inserts pass each row through
 * prepared_row, which checks the names and fills in the id, defaults and audit values; update_row
 * shares only the name check. Values travel as bound parameters, so apart from fixed text only
 * names checked by quoted enter a statement. A wrong table or column argument throws
 * std::invalid_argument before anything is sent.
 */
#include "infrastructure/database/base.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace erp::infrastructure::database {

namespace {

// Table and column names come from the table descriptions; quoting keeps words like "key" and
// "order" plain names.
std::string quoted(std::string_view name)
{
    // all_of holds for an empty range, so the empty name needs its own test. A name that passes
    // contains no double quote, so the wrapping needs no escaping: order is quoted as it stands,
    // while Order throws.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!plain) {
        throw std::invalid_argument("not a plain identifier: " + std::string(name));
    }
    return "\"" + std::string(name) + "\"";
}

// The result refers to the element in the table's own column list, so callers can keep its address
// and compare columns by pointer.
const ColumnDef& column_of(const TableDef& table, std::string_view name)
{
    const auto found = std::find_if(table.columns.begin(), table.columns.end(),
        [name](const ColumnDef& column) { return column.name == name; });
    if (found == table.columns.end()) {
        throw std::invalid_argument(
            "table " + std::string(table.name) + " has no column " + std::string(name));
    }
    return *found;
}

// The table's own columns named in `values`, each once, never id or an audit column.
std::vector<const ColumnDef*> checked_columns(const TableDef& table, const ColumnValues& values)
{
    // Entry i belongs to values[i], since each value adds one pointer or throws; prepared_row and
    // update_row index both lists together. An id passes this check: prepared_row takes it as the
    // new row's id, and update_row refuses it.
    std::vector<const ColumnDef*> columns;
    for (const ColumnValue& value : values) {
        const ColumnDef& column = column_of(table, value.column);
        if (table.has_audit_columns && AuditMixin::is_audit_column(column.name)) {
            throw std::invalid_argument(
                "column " + std::string(column.name) + " is kept by the row conventions");
        }
        if (std::find(columns.begin(), columns.end(), &column) != columns.end()) {
            throw std::invalid_argument("column " + std::string(column.name) + " given twice");
        }
        columns.push_back(&column);
    }
    return columns;
}

void require_id(const TableDef& table)
{
    if (!table.has_id) {
        throw std::invalid_argument("table " + std::string(table.name) + " has no id column");
    }
}

std::string select_list(const TableDef& table)
{
    std::string list;
    for (const ColumnDef& column : table.columns) {
        list += (list.empty() ? "" : ", ") + quoted(column.name);
    }
    return list;
}

} // namespace

QUuid IdMixin::new_id()
{
    return QUuid::createUuid();
}

bool AuditMixin::is_audit_column(std::string_view name)
{
    return std::any_of(columns.begin(), columns.end(),
        [name](const ColumnDef& column) { return column.name == name; });
}

namespace {

// One new row as insert_row writes it: the columns in order, their values and the row's id.
struct PreparedRow {
    std::vector<std::string_view> names;
    std::vector<SqlValue> values;
    QUuid id;
};

// Puts the columns in a fixed order: the caller's, a generated id, missing defaults in table
// order, then the audit values. insert_rows compares the resulting names, so this order decides
// which rows can share a statement.
PreparedRow prepared_row(
    const TableDef& table, const ColumnValues& values, const std::optional<QUuid>& acting_user)
{
    const std::vector<const ColumnDef*> columns = checked_columns(table, values);
    PreparedRow row;
    const auto add = [&](std::string_view name, SqlValue value) {
        row.names.push_back(name);
        row.values.push_back(std::move(value));
    };

    for (std::size_t i = 0; i < values.size(); ++i) {
        if (columns[i]->name == IdMixin::column) {
            row.id = QUuid::fromString(QString::fromStdString(values[i].value.text()));
            // QUuid::fromString gives a null QUuid for text it cannot parse, so this catches
            // malformed ids.
            if (row.id.isNull()) {
                throw std::invalid_argument("the id of a new row must be a UUID");
            }
        }
        // No value for a NOT NULL column with a default means the default, as leaving it out.
        const bool use_default = values[i].value.is_null() && !columns[i]->nullable
            && columns[i]->default_value != nullptr;
        // A NULL given for a nullable column stays NULL, even when that column has a default.
        add(columns[i]->name, use_default ? SqlValue(columns[i]->default_value) : values[i].value);
    }
    // A null id here means the caller gave none, since a given one that failed to parse has
    // already thrown. Tables without an id keep the null QUuid.
    if (table.has_id && row.id.isNull()) {
        row.id = IdMixin::new_id();
        add(IdMixin::column, row.id);
    }
    for (const ColumnDef& column : table.columns) {
        if (column.default_value != nullptr
            && std::find(columns.begin(), columns.end(), &column) == columns.end()) {
            add(column.name, SqlValue(column.default_value));
        }
    }
    if (table.has_audit_columns) {
        const SqlValue user = acting_user ? SqlValue(*acting_user) : SqlValue(nullptr);
        add("created_by_id", user);
        add("updated_by_id", user);
        add("is_deleted", false);
        add("version", 1);
    }
    return row;
}

std::string name_list(const std::vector<std::string_view>& names)
{
    std::string list;
    for (std::string_view name : names) {
        list += (list.empty() ? "" : ", ") + quoted(name);
    }
    return list;
}

// Binds the values in order and returns one parenthesised tuple. insert_rows passes the same
// SqlParams for every row, so all its tuples draw on one parameter list.
std::string placeholder_list(SqlParams& params, std::vector<SqlValue> values)
{
    std::string list;
    for (SqlValue& value : values) {
        list += (list.empty() ? "" : ", ") + params.bind(std::move(value));
    }
    return "(" + list + ")";
}

} // namespace

QUuid insert_row(Session& session, const TableDef& table, const ColumnValues& values,
    const std::optional<QUuid>& acting_user)
{
    PreparedRow row = prepared_row(table, values, acting_user);
    SqlParams params;
    const std::string placeholders = placeholder_list(params, std::move(row.values));
    session.exec("INSERT INTO " + quoted(table.name) + " (" + name_list(row.names) + ") VALUES "
            + placeholders,
        params);
    return row.id;
}

std::vector<QUuid> insert_rows(Session& session, const TableDef& table,
    const std::vector<ColumnValues>& rows, const std::optional<QUuid>& acting_user)
{
    std::vector<QUuid> ids;
    if (rows.empty()) {
        return ids;
    }
    ids.reserve(rows.size());
    SqlParams params;
    std::string names;
    std::string tuples;
    std::vector<std::string_view> first_names;
    for (const ColumnValues& values : rows) {
        PreparedRow row = prepared_row(table, values, acting_user);
        if (ids.empty()) {
            first_names = row.names;
            names = name_list(row.names);
        } else if (row.names != first_names) {
            // The column list comes from the first row, so another order would put values under
            // the wrong columns. On a table with an id, {code} and {code, id} both expand to code,
            // id and match, while {id, code} does not.
            throw std::invalid_argument("rows of one insert must name the same columns");
        }
        tuples += (tuples.empty() ? "" : ", ") + placeholder_list(params, std::move(row.values));
        ids.push_back(row.id);
    }
    session.exec("INSERT INTO " + quoted(table.name) + " (" + names + ") VALUES " + tuples, params);
    return ids;
}

bool update_row(Session& session, const TableDef& table, const QUuid& id,
    const ColumnValues& values, const std::optional<QUuid>& acting_user)
{
    require_id(table);
    const std::vector<const ColumnDef*> columns = checked_columns(table, values);
    std::string assignments;
    SqlParams params;
    const auto assign = [&](const std::string& assignment) {
        assignments += (assignments.empty() ? "" : ", ") + assignment;
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (columns[i]->name == IdMixin::column) {
            throw std::invalid_argument("the id of a row never changes");
        }
        assign(quoted(columns[i]->name) + " = " + params.bind(values[i].value));
    }
    if (table.has_audit_columns) {
        assign("updated_by_id = "
            + params.bind(acting_user ? SqlValue(*acting_user) : SqlValue(nullptr)));
        // The server adds one to the stored value, so the row need not be read first. On an
        // audited table this happens even when no values are given.
        assign("version = version + 1");
    }
    // Only a table without audit columns, given no values, gets here. An UPDATE with an empty SET
    // is not valid SQL, so a read answers whether the row exists.
    if (assignments.empty()) {
        return select_by_id(session, table, id, DeletedRows::Included).has_value();
    }
    // The row is matched by id alone, so a soft-deleted one is updated too. Two values on an
    // audited table are bound as value, value, acting user, id.
    const std::string where = " WHERE id = " + params.bind(id);
    return session.exec("UPDATE " + quoted(table.name) + " SET " + assignments + where, params)
               .affected_rows()
        > 0;
}

std::optional<SqlRow> select_by_id(
    Session& session, const TableDef& table, const QUuid& id, DeletedRows deleted)
{
    require_id(table);
    std::string sql
        = "SELECT " + select_list(table) + " FROM " + quoted(table.name) + " WHERE id = $1";
    // is_deleted is an audit column, so on tables without those the deleted argument has no
    // effect.
    if (table.has_audit_columns && deleted == DeletedRows::Excluded) {
        sql += " AND is_deleted = false";
    }
    return session.exec_optional(sql, { id });
}

bool soft_delete_row(Session& session, const TableDef& table, const QUuid& id,
    const std::optional<QUuid>& acting_user)
{
    require_id(table);
    if (!table.has_audit_columns) {
        throw std::invalid_argument(
            "table " + std::string(table.name) + " has no soft-delete columns");
    }
    const SqlValue user = acting_user ? SqlValue(*acting_user) : SqlValue(nullptr);
    // The is_deleted = false condition makes a second call match nothing: the time, user and
    // version of the first deletion stay, and the result is false.
    return session
               .exec("UPDATE " + quoted(table.name)
                       + " SET is_deleted = true, deleted_at = $2, deleted_by_id = $3,"
                         " updated_by_id = $3, version = version + 1"
                         " WHERE id = $1 AND is_deleted = false",
                   { id, core::DateTime::now_utc(), user })
               .affected_rows()
        > 0;
}

} // namespace erp::infrastructure::database
