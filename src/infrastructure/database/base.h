#pragma once

#include "infrastructure/database/naming_convention.h"
#include "infrastructure/database/session.h"
#include "infrastructure/database/sql_row.h"
#include "infrastructure/database/sql_value.h"
#include "infrastructure/database/table.h"

#include <QUuid>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace erp::infrastructure::database {

// The row conventions, written once for every table.

// `id`: a random UUID (version 4) that the program chooses before the insert.
struct IdMixin {
    static constexpr std::string_view column = "id";
    static QUuid new_id();
};

// The eight audit columns; the program fills the *_by_id columns, is_deleted, deleted_at and
// version, the server created_at and updated_at (now(); a trigger moves updated_at on every
// update).
struct AuditMixin {
    static constexpr std::span<const ColumnDef> columns { kAuditColumns };
    static bool is_audit_column(std::string_view name);
};

inline QUuid new_id()
{
    return IdMixin::new_id();
}

// One column and its value, as `{ "code", code }`. The name must be a column of the table;
// it is checked against the table's description and never reaches SQL from input.
struct ColumnValue {
    std::string_view column;
    SqlValue value;
};
using ColumnValues = std::vector<ColumnValue>;

enum class DeletedRows { Excluded, Included };

// Inserts one row and returns its id: the "id" of `values` when given (so rows can refer to
// each other before they are written), else a new one. A column with a program default that
// `values` leaves out (or gives as NULL while NOT NULL) gets that default. Audit columns are set
// here and may not appear in `values`: created_by_id and updated_by_id the acting user, is_deleted
// false, version 1; created_at and updated_at by the server. Tables without `id` return a null
// QUuid.
QUuid insert_row(Session& session, const TableDef& table, const ColumnValues& values,
    const std::optional<QUuid>& acting_user = std::nullopt);

// Inserts several rows in one statement, each as insert_row would; every row names the same
// columns in the same order. Returns their ids in order; sends nothing for no rows.
std::vector<QUuid> insert_rows(Session& session, const TableDef& table,
    const std::vector<ColumnValues>& rows, const std::optional<QUuid>& acting_user = std::nullopt);

// Changes the given columns of row `id`, sets updated_by_id and raises version by one.
// Returns false when no such row exists.
bool update_row(Session& session, const TableDef& table, const QUuid& id,
    const ColumnValues& values, const std::optional<QUuid>& acting_user = std::nullopt);

// Every column of row `id`; a soft-deleted row only when asked for.
std::optional<SqlRow> select_by_id(Session& session, const TableDef& table, const QUuid& id,
    DeletedRows deleted = DeletedRows::Excluded);

// Marks row `id` deleted: is_deleted true, deleted_at the current UTC time, deleted_by_id and
// updated_by_id the acting user, version + 1. The row stays, and so do its unique keys.
// Returns false when there is no such row that is not already deleted.
bool soft_delete_row(Session& session, const TableDef& table, const QUuid& id,
    const std::optional<QUuid>& acting_user = std::nullopt);

// The common base of the models: `CompanyModel::insert(session, { ... }, user)` for a model
// declared as `struct CompanyModel : Base<CompanyModel>`, or `Base<CompanyModel>::insert(...)`
// for any model with a static `table`.
template <typename Model> struct Base {
    static QUuid insert(Session& session, const ColumnValues& values,
        const std::optional<QUuid>& acting_user = std::nullopt)
    {
        return insert_row(session, Model::table, values, acting_user);
    }
    static std::vector<QUuid> insert_all(Session& session, const std::vector<ColumnValues>& rows,
        const std::optional<QUuid>& acting_user = std::nullopt)
    {
        return insert_rows(session, Model::table, rows, acting_user);
    }
    static bool update(Session& session, const QUuid& id, const ColumnValues& values,
        const std::optional<QUuid>& acting_user = std::nullopt)
    {
        return update_row(session, Model::table, id, values, acting_user);
    }
    static std::optional<SqlRow> find(
        Session& session, const QUuid& id, DeletedRows deleted = DeletedRows::Excluded)
    {
        return select_by_id(session, Model::table, id, deleted);
    }
    static bool soft_delete(
        Session& session, const QUuid& id, const std::optional<QUuid>& acting_user = std::nullopt)
    {
        return soft_delete_row(session, Model::table, id, acting_user);
    }
};

} // namespace erp::infrastructure::database
