/*
 * Describes the tables the other groups build on as compile-time column lists. Most go through
 * standard_columns; those without audit columns join kIdColumn to their own list, and the two link
 * tables list their columns alone. The two flags at the end of a TableDef must agree with that
 * choice: first `id`, then the audit columns, both left out for a standard table. core_tables()
 * passes the definitions to all_tables(), which puts this group first.
 */
#pragma once

#include "infrastructure/database/table.h"

#include <array>
#include <vector>

namespace erp::infrastructure::database::models {

// Companies, users and roles, settings, fiscal periods and the audit trail, plus the tables the
// schema holds without use (branches, permissions, counters, rates, notifications, outbox).

struct CompanyModel {
    // Has no company_id, as this is the row that company_id columns elsewhere refer to. Code and
    // legal name must be given; the currency falls back to TRY.
    static constexpr std::array columns = standard_columns<12>({ {
        { "code", "character varying(30)", false },
        { "legal_name", "character varying(255)", false },
        { "trade_name", "character varying(255)", true },
        { "tax_office", "character varying(100)", true },
        { "tax_number", "character varying(20)", true },
        { "mersis_number", "character varying(20)", true },
        { "phone", "character varying(30)", true },
        { "email", "character varying(255)", true },
        { "address", "text", true },
        { "logo_path", "character varying(500)", true },
        { "default_currency", "character varying(3)", false, "TRY" },
        { "is_active", "boolean", false, "true" },
    } });
    static constexpr TableDef table { "companies", columns };
};

// A branch belongs to one company and is not the headquarters unless the insert says so.
struct BranchModel {
    static constexpr std::array columns = standard_columns<6>({ {
        { "company_id", "uuid", false },
        { "code", "character varying(30)", false },
        { "name", "character varying(255)", false },
        { "phone", "character varying(30)", true },
        { "address", "text", true },
        { "is_headquarters", "boolean", false, "false" },
    } });
    static constexpr TableDef table { "branches", columns };
};

// Both dates are required, so a period cannot be open-ended; it starts out not closed.
struct FiscalPeriodModel {
    static constexpr std::array columns = standard_columns<5>({ {
        { "company_id", "uuid", false },
        { "code", "character varying(20)", false },
        { "start_date", "date", false },
        { "end_date", "date", false },
        { "is_closed", "boolean", false, "false" },
    } });
    static constexpr TableDef table { "fiscal_periods", columns };
};

// Has no company_id: a user is tied to a company through user_roles. A new row is active, has no
// failed logins and must change its password unless the insert says otherwise. locked_until and
// last_login_at are null until there is a time to record.
struct UserModel {
    static constexpr std::array columns = standard_columns<9>({ {
        { "username", "character varying(80)", false },
        { "password_hash", "character varying(255)", false },
        { "display_name", "character varying(160)", false },
        { "email", "character varying(255)", true },
        { "is_active", "boolean", false, "true" },
        { "must_change_password", "boolean", false, "true" },
        { "failed_login_count", "integer", false, "0" },
        { "locked_until", "timestamp with time zone", true },
        { "last_login_at", "timestamp with time zone", true },
    } });
    static constexpr TableDef table { "users", columns };
};

// company_id is required, so a role belongs to one company and the same role in two companies
// takes two rows.
struct RoleModel {
    static constexpr std::array columns = standard_columns<5>({ {
        { "company_id", "uuid", false },
        { "code", "character varying(60)", false },
        { "name", "character varying(120)", false },
        { "description", "text", true },
        { "is_system", "boolean", false, "false" },
    } });
    static constexpr TableDef table { "roles", columns };
};

// `id` only, no audit columns.
struct PermissionModel {
    // No company_id here: permissions are shared, and role_permissions links them to the roles of
    // each company. The array size must match the rows; one row too many does not compile.
    static constexpr std::array columns = join_columns(kIdColumn,
        std::array<ColumnDef, 4> { {
            { "code", "character varying(120)", false },
            { "name", "character varying(160)", false },
            { "module", "character varying(80)", false },
            { "description", "text", true },
        } });
    // true, false: the table has `id` but no audit columns.
    static constexpr TableDef table { "permissions", columns, true, false };
};

// Composite primary key (user_id, role_id), no `id`, no audit columns.
struct UserRoleModel {
    // company_id and branch_id lie outside the key, so a user holds a given role once, not once
    // per branch. branch_id may be null for an assignment that names no branch.
    static constexpr std::array<ColumnDef, 4> columns { {
        { "user_id", "uuid", false },
        { "role_id", "uuid", false },
        { "company_id", "uuid", false },
        { "branch_id", "uuid", true },
    } };
    // false, false: neither `id` nor audit columns, matching the plain array above.
    static constexpr TableDef table { "user_roles", columns, false, false };
};

// Composite primary key (role_id, permission_id), no `id`, no audit columns.
struct RolePermissionModel {
    // The pair is the whole row, so granting a permission is an insert and taking it back a
    // delete; there is nothing to update.
    static constexpr std::array<ColumnDef, 2> columns { {
        { "role_id", "uuid", false },
        { "permission_id", "uuid", false },
    } };
    static constexpr TableDef table { "role_permissions", columns, false, false };
};

// `id` and its own `created_at` (set by the program), no audit columns.
struct AuditLogModel {
    // before_data and after_data may each be null, so an action with a state on one side only can
    // be recorded, as may company_id and user_id. entity_id is text: 64 characters hold a UUID's
    // 36 and leave room for other keys. created_at has no default, so an insert without it fails.
    static constexpr std::array columns = join_columns(kIdColumn,
        std::array<ColumnDef, 10> { {
            { "company_id", "uuid", true },
            { "user_id", "uuid", true },
            { "action", "character varying(40)", false },
            { "entity_type", "character varying(120)", false },
            { "entity_id", "character varying(64)", true },
            { "before_data", "json", true },
            { "after_data", "json", true },
            { "ip_address", "character varying(64)", true },
            { "correlation_id", "character varying(64)", true },
            { "created_at", "timestamp with time zone", false },
        } });
    static constexpr TableDef table { "audit_logs", columns, true, false };
};

// A null company_id allows a setting that belongs to no single company. value is never null; left
// out, it becomes the empty JSON object {}. is_secret only marks the row and does not change how
// the value is stored.
struct AppSettingModel {
    static constexpr std::array columns = standard_columns<4>({ {
        { "company_id", "uuid", true },
        { "key", "character varying(120)", false },
        { "value", "json", false, "{}" },
        { "is_secret", "boolean", false, "false" },
    } });
    static constexpr TableDef table { "app_settings", columns };
};

// `id` only, no audit columns.
struct SequenceCounterModel {
    // A counter is tied to a company, a fiscal period and a document type, and next_value starts
    // at 1.
    static constexpr std::array columns = join_columns(kIdColumn,
        std::array<ColumnDef, 6> { {
            { "company_id", "uuid", false },
            { "fiscal_period_id", "uuid", false },
            { "document_type", "character varying(60)", false },
            { "prefix", "character varying(20)", false, "" },
            { "next_value", "integer", false, "1" },
            { "padding", "integer", false, "8" },
        } });
    static constexpr TableDef table { "sequence_counters", columns, true, false };
};

// rate has the same numeric(20,8) type as journal_entries.exchange_rate, so a rate moves between
// the two without rounding. It has no default, and both currencies must be named, since the rate
// depends on the direction.
struct CurrencyRateModel {
    static constexpr std::array columns = standard_columns<6>({ {
        { "company_id", "uuid", false },
        { "rate_date", "date", false },
        { "from_currency", "character varying(3)", false },
        { "to_currency", "character varying(3)", false },
        { "rate", "numeric(20,8)", false },
        { "source", "character varying(60)", true },
    } });
    static constexpr TableDef table { "currency_rates", columns };
};

// user_id may be null for a notification addressed to no single user; due_at may be null when
// there is no date to meet.
struct NotificationModel {
    static constexpr std::array columns = standard_columns<7>({ {
        { "company_id", "uuid", false },
        { "user_id", "uuid", true },
        { "title", "character varying(255)", false },
        { "body", "text", false },
        { "level", "character varying(20)", false, "info" },
        { "is_read", "boolean", false, "false" },
        { "due_at", "timestamp with time zone", true },
    } });
    static constexpr TableDef table { "notifications", columns };
};

// `id` only, no audit columns.
struct OutboxEventModel {
    // aggregate_id is text like entity_id in audit_logs, so it is not limited to UUIDs.
    // occurred_at and available_at are separate and both required, which lets an event become
    // available later than it happened. processed_at is null until the event is dealt with;
    // attempt_count starts at 0 and last_error may stay null.
    static constexpr std::array columns = join_columns(kIdColumn,
        std::array<ColumnDef, 9> { {
            { "event_type", "character varying(160)", false },
            { "aggregate_type", "character varying(120)", false },
            { "aggregate_id", "character varying(64)", false },
            { "payload", "json", false },
            { "occurred_at", "timestamp with time zone", false },
            { "available_at", "timestamp with time zone", false },
            { "processed_at", "timestamp with time zone", true },
            { "attempt_count", "integer", false, "0" },
            { "last_error", "text", true },
        } });
    static constexpr TableDef table { "outbox_events", columns, true, false };
};

// Returned in declaration order, with users, roles and permissions ahead of the two tables that
// link them. A model left out here is missing from all_tables() without any compile error.
inline std::vector<TableDef> core_tables()
{
    return {
        CompanyModel::table,
        BranchModel::table,
        FiscalPeriodModel::table,
        UserModel::table,
        RoleModel::table,
        PermissionModel::table,
        UserRoleModel::table,
        RolePermissionModel::table,
        AuditLogModel::table,
        AppSettingModel::table,
        SequenceCounterModel::table,
        CurrencyRateModel::table,
        NotificationModel::table,
        OutboxEventModel::table,
    };
}

} // namespace erp::infrastructure::database::models
