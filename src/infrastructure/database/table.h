#pragma once

#include <array>
#include <span>
#include <string_view>

namespace erp::infrastructure::database {

// One column as the migrated schema holds it. `type` is written the way information_schema
// reports it: "uuid", "character varying(120)", "text", "numeric(20,2)", "integer",
// "boolean", "date", "timestamp with time zone", "json". `default_value` is the program's
// default in PostgreSQL's text form ("TRY", "0", "true", "" for an empty text), applied by
// insert_row when a new row leaves the column out; nullptr: none. The schema itself carries
// no such default.
struct ColumnDef {
    std::string_view name;
    std::string_view type;
    bool nullable = false;
    const char* default_value = nullptr;
};

// A table's description: its name, every column (id and audit columns included, in the order
// the migration creates them), and which row conventions apply.
struct TableDef {
    std::string_view name;
    std::span<const ColumnDef> columns;
    bool has_id = true; // a program-chosen UUID primary key `id`
    bool has_audit_columns = true; // the eight audit columns
};

// The eight audit columns, shared by every table that carries them.
inline constexpr std::array<ColumnDef, 8> kAuditColumns { {
    { "created_at", "timestamp with time zone", false },
    { "updated_at", "timestamp with time zone", false },
    { "created_by_id", "uuid", true },
    { "updated_by_id", "uuid", true },
    { "is_deleted", "boolean", false },
    { "deleted_at", "timestamp with time zone", true },
    { "deleted_by_id", "uuid", true },
    { "version", "integer", false },
} };

// Joins column lists at compile time: id, the table's own columns, then the audit columns.
template <std::size_t N, std::size_t M>
constexpr std::array<ColumnDef, N + M> join_columns(
    const std::array<ColumnDef, N>& a, const std::array<ColumnDef, M>& b)
{
    std::array<ColumnDef, N + M> result {};
    for (std::size_t i = 0; i < N; ++i) {
        result[i] = a[i];
    }
    for (std::size_t i = 0; i < M; ++i) {
        result[N + i] = b[i];
    }
    return result;
}

inline constexpr std::array<ColumnDef, 1> kIdColumn { { { "id", "uuid", false } } };

// Columns of a table with `id` and the audit columns around its own columns.
template <std::size_t N>
constexpr std::array<ColumnDef, N + 9> standard_columns(const std::array<ColumnDef, N>& own)
{
    return join_columns(join_columns(kIdColumn, own), kAuditColumns);
}

} // namespace erp::infrastructure::database

// A model declares, for example:
//
//   struct CompanyModel {
//       static constexpr std::array columns = standard_columns<4>({ {
//           { "code", "character varying(40)", false },
//           { "name", "character varying(200)", false },
//           { "tax_number", "character varying(20)", true },
//           { "default_currency", "character varying(3)", false, "TRY" },
//       } });
//       static constexpr TableDef table { "companies", columns };
//   };
