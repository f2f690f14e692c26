/*
 * Describes the bookkeeping tables as compile-time data: column name, SQL type, whether null is
 * allowed and, where given, the default. Each struct builds `columns` first and then the `table`
 * that names the SQL table and refers to them. accounting_tables() gathers the definitions for
 * all_tables(). The number given to standard_columns counts the rows listed here and has to change
 * with them.
 */
#pragma once

#include "infrastructure/database/table.h"

#include <array>
#include <vector>

namespace erp::infrastructure::database::models {

// The double-entry block: chart of accounts, journal entries and lines, posting rules and
// tax rates (held by the schema, not used by the program).

struct LedgerAccountModel {
    // parent_id may be null, which lets a top-level account stand without a parent.
    static constexpr std::array columns = standard_columns<8>({ {
        { "company_id", "uuid", false },
        { "parent_id", "uuid", true },
        { "code", "character varying(30)", false },
        { "name", "character varying(255)", false },
        { "account_type", "character varying(30)", false },
        { "normal_balance", "character varying(10)", false },
        { "is_postable", "boolean", false, "true" },
        { "is_active", "boolean", false, "true" },
    } });
    static constexpr TableDef table { "ledger_accounts", columns };
};

// An entry without other values is a draft in TRY at rate 1. The rate keeps 8 decimals and leaves
// 12 digits before the point. source_type and source_id may be null, so an entry need not come
// from another record.
struct JournalEntryModel {
    static constexpr std::array columns = standard_columns<11>({ {
        { "company_id", "uuid", false },
        { "branch_id", "uuid", true },
        { "fiscal_period_id", "uuid", false },
        { "document_no", "character varying(50)", false },
        { "entry_date", "date", false },
        { "description", "text", false },
        { "source_type", "character varying(80)", true },
        { "source_id", "uuid", true },
        { "status", "character varying(20)", false, "draft" },
        { "currency", "character varying(3)", false, "TRY" },
        { "exchange_rate", "numeric(20,8)", false, "1" },
    } });
    static constexpr TableDef table { "journal_entries", columns };
};

struct JournalLineModel {
    static constexpr std::array columns = standard_columns<9>({ {
        { "journal_entry_id", "uuid", false },
        { "ledger_account_id", "uuid", false },
        { "party_id", "uuid", true },
        { "cost_center_id", "uuid", true },
        { "description", "text", true },
        { "debit", "numeric(20,2)", false, "0" },
        { "credit", "numeric(20,2)", false, "0" },
        { "currency", "character varying(3)", false, "TRY" },
        { "foreign_amount", "numeric(20,2)", false, "0" },
    } });
    static constexpr TableDef table { "journal_lines", columns };
};

// Either account may be null, so a rule can name one side alone.
struct PostingRuleModel {
    static constexpr std::array columns = standard_columns<6>({ {
        { "company_id", "uuid", false },
        { "event_type", "character varying(80)", false },
        { "line_type", "character varying(80)", false },
        { "debit_account_id", "uuid", true },
        { "credit_account_id", "uuid", true },
        { "is_active", "boolean", false, "true" },
    } });
    static constexpr TableDef table { "posting_rules", columns };
};

// rate has no default and must be given; numeric(8,4) holds up to 9999.9999.
struct TaxRateModel {
    static constexpr std::array columns = standard_columns<6>({ {
        { "company_id", "uuid", false },
        { "code", "character varying(30)", false },
        { "name", "character varying(120)", false },
        { "rate", "numeric(8,4)", false },
        { "tax_type", "character varying(40)", false, "vat" },
        { "is_active", "boolean", false, "true" },
    } });
    static constexpr TableDef table { "tax_rates", columns };
};

// A new model has to be added here by hand, or all_tables() does not contain it. Accounts come
// before entries and entries before the lines that refer to them.
inline std::vector<TableDef> accounting_tables()
{
    return {
        LedgerAccountModel::table,
        JournalEntryModel::table,
        JournalLineModel::table,
        PostingRuleModel::table,
        TaxRateModel::table,
    };
}

} // namespace erp::infrastructure::database::models
