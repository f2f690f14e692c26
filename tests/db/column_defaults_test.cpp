// Program-side column defaults: a new row that leaves a defaulted column out (or gives it no
// value) is stored with the default, for every default of the schema.
#include "infrastructure/database/base.h"
#include "infrastructure/database/models/all_tables.h"
#include "infrastructure/database/session.h"
#include "support/test_database.h"

#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace erp::infrastructure::database;

// One expected default. The first test uses only table and column; the second also compares
// stored, as exact text, so the scale of a number counts: "0.00" and "0.0000" are different
// expectations.
struct DefaultCase {
    const char* table;
    const char* column;
    const char* stored; // as the server prints the stored value
};

// Every default of the table descriptions of the schema.
const std::vector<DefaultCase> kDefaults {
    { "companies", "default_currency", "TRY" },
    { "companies", "is_active", "true" },
    { "branches", "is_headquarters", "false" },
    { "fiscal_periods", "is_closed", "false" },
    { "users", "is_active", "true" },
    { "users", "must_change_password", "true" },
    { "users", "failed_login_count", "0" },
    { "roles", "is_system", "false" },
    { "app_settings", "value", "{}" },
    { "app_settings", "is_secret", "false" },
    { "sequence_counters", "prefix", "" },
    { "sequence_counters", "next_value", "1" },
    { "sequence_counters", "padding", "8" },
    { "notifications", "level", "info" },
    { "notifications", "is_read", "false" },
    { "outbox_events", "attempt_count", "0" },
    { "parties", "risk_limit", "0.00" },
    { "parties", "default_currency", "TRY" },
    { "parties", "is_active", "true" },
    { "party_addresses", "address_type", "invoice" },
    { "party_addresses", "country", "Türkiye" },
    { "party_addresses", "is_default", "false" },
    { "party_contacts", "is_primary", "false" },
    { "party_bank_accounts", "currency", "TRY" },
    { "party_bank_accounts", "is_default", "false" },
    { "party_transactions", "debit", "0.00" },
    { "party_transactions", "credit", "0.00" },
    { "party_transactions", "currency", "TRY" },
    { "party_transactions", "exchange_rate", "1.00000000" },
    { "cash_accounts", "currency", "TRY" },
    { "cash_accounts", "opening_balance", "0.00" },
    { "cash_accounts", "is_active", "true" },
    { "cash_transactions", "currency", "TRY" },
    { "bank_accounts", "currency", "TRY" },
    { "bank_accounts", "opening_balance", "0.00" },
    { "bank_accounts", "is_active", "true" },
    { "bank_transactions", "fee_amount", "0.00" },
    { "bank_transactions", "currency", "TRY" },
    { "credit_cards", "currency", "TRY" },
    { "credit_cards", "opening_debt", "0.00" },
    { "credit_cards", "is_active", "true" },
    { "credit_card_transactions", "currency", "TRY" },
    { "cost_centers", "is_active", "true" },
    { "income_expense_entries", "vat_rate", "0.0000" },
    { "income_expense_entries", "withholding_rate", "0.0000" },
    { "income_expense_entries", "currency", "TRY" },
    { "income_expense_entries", "reimbursed_amount", "0.00" },
    { "negotiable_instruments", "currency", "TRY" },
    { "financial_reminders", "currency", "TRY" },
    { "service_catalog_items", "min_price", "0.00" },
    { "service_catalog_items", "max_price", "0.00" },
    { "service_catalog_items", "unit", "İş" },
    { "service_catalog_items", "currency", "TRY" },
    { "service_catalog_items", "vat_rate", "0.2000" },
    { "service_catalog_items", "billing_period", "one_time" },
    { "service_catalog_items", "requires_manual_price", "false" },
    { "service_catalog_items", "is_active", "true" },
    { "sales_quotes", "revision_no", "1" },
    { "sales_quotes", "status", "draft" },
    { "sales_quotes", "currency", "TRY" },
    { "sales_quotes", "subtotal", "0.00" },
    { "sales_quotes", "discount_total", "0.00" },
    { "sales_quotes", "vat_total", "0.00" },
    { "sales_quotes", "grand_total", "0.00" },
    { "sales_quotes", "payment_plan", "%50 peşin, %50 teslimde" },
    { "sales_quotes", "price_display", "net_only" },
    { "sales_quote_lines", "unit", "İş" },
    { "sales_quote_lines", "discount_percent", "0.0000" },
    { "sales_quote_lines", "discount_amount", "0.00" },
    { "sales_quote_lines", "vat_rate", "0.2000" },
    { "job_cards", "priority", "normal" },
    { "job_cards", "status", "new_request" },
    { "job_cards", "currency", "TRY" },
    { "job_cards", "billing_cycle", "one_time" },
    { "job_cards", "regular_amount", "0.00" },
    { "job_cards", "sale_amount", "0.00" },
    { "job_cards", "collected_amount", "0.00" },
    { "job_cards", "expense_amount", "0.00" },
    { "job_settlements", "currency", "TRY" },
    { "units", "precision", "2" },
    { "products", "product_type", "stock" },
    { "products", "purchase_price", "0.0000" },
    { "products", "sales_price", "0.0000" },
    { "products", "vat_rate", "20.0000" },
    { "products", "minimum_stock", "0.0000" },
    { "products", "track_serial", "false" },
    { "products", "track_lot", "false" },
    { "products", "is_active", "true" },
    { "warehouses", "is_active", "true" },
    { "stock_serials", "status", "in_stock" },
    { "stock_movements", "quantity_in", "0.0000" },
    { "stock_movements", "quantity_out", "0.0000" },
    { "stock_movements", "unit_cost", "0.0000" },
    { "stock_balances", "quantity", "0.0000" },
    { "stock_balances", "average_cost", "0.0000" },
    { "invoices", "currency", "TRY" },
    { "invoices", "exchange_rate", "1.00000000" },
    { "invoices", "subtotal", "0.00" },
    { "invoices", "discount_total", "0.00" },
    { "invoices", "vat_total", "0.00" },
    { "invoices", "withholding_total", "0.00" },
    { "invoices", "grand_total", "0.00" },
    { "invoices", "paid_total", "0.00" },
    { "invoices", "status", "draft" },
    { "invoice_lines", "discount_rate", "0.0000" },
    { "invoice_lines", "vat_rate", "0.0000" },
    { "invoice_lines", "withholding_rate", "0.0000" },
    { "offers", "direction", "sales" },
    { "offers", "status", "draft" },
    { "offers", "currency", "TRY" },
    { "offers", "grand_total", "0.00" },
    { "orders", "status", "draft" },
    { "orders", "currency", "TRY" },
    { "orders", "grand_total", "0.00" },
    { "order_lines", "delivered_quantity", "0.0000" },
    { "shipments", "status", "draft" },
    { "sales_commissions", "rate", "0.0000" },
    { "sales_commissions", "status", "accrued" },
    { "employees", "salary", "0.00" },
    { "payrolls", "gross_salary", "0.00" },
    { "payrolls", "overtime_total", "0.00" },
    { "payrolls", "bonus_total", "0.00" },
    { "payrolls", "deduction_total", "0.00" },
    { "payrolls", "net_salary", "0.00" },
    { "payrolls", "status", "draft" },
    { "employee_advances", "status", "open" },
    { "employee_leaves", "status", "pending" },
    { "employee_overtimes", "multiplier", "1.50" },
    { "employee_overtimes", "status", "pending" },
    { "document_links", "relation_type", "attachment" },
    { "ledger_accounts", "is_postable", "true" },
    { "ledger_accounts", "is_active", "true" },
    { "journal_entries", "status", "draft" },
    { "journal_entries", "currency", "TRY" },
    { "journal_entries", "exchange_rate", "1.00000000" },
    { "journal_lines", "debit", "0.00" },
    { "journal_lines", "credit", "0.00" },
    { "journal_lines", "currency", "TRY" },
    { "journal_lines", "foreign_amount", "0.00" },
    { "posting_rules", "is_active", "true" },
    { "tax_rates", "tax_type", "vat" },
    { "tax_rates", "is_active", "true" },
};

// Finds a table description by a linear search over all models. An unknown name throws instead of
// returning nothing, so a misspelt table in kDefaults or a foreign key to a table without a model
// fails the test at once.
const TableDef& table_named(const std::string& name)
{
    // Built on the first call and kept until the program ends. The returned references point into
    // this vector, so callers may hold them across further calls.
    static const std::vector<TableDef> tables = models::all_tables();
    for (const TableDef& table : tables) {
        if (table.name == name) {
            return table;
        }
    }
    throw std::invalid_argument("no table " + name);
}

// Minimal rows for any table: each NOT NULL column without a default gets a made-up value, a
// foreign key a row of the table it refers to, made the same way (one per table).
class RowMaker {
public:
    // Reads the foreign keys from the server's catalog rather than from the models, so the schema
    // must already exist in the session's database.
    explicit RowMaker(Session& session)
        : session_(session)
    {
        // conkey[1] is the first column of a constraint, so a key over several columns is known by
        // its first column only. The regclass cast prints a table without its schema when the
        // search path finds it, and that short form is what table.name is compared with later.
        for (const SqlRow& row : session_.exec(
                 "SELECT c.conrelid::regclass::text AS source, a.attname::text AS column_name,"
                 " c.confrelid::regclass::text AS target FROM pg_constraint AS c"
                 " JOIN pg_attribute AS a ON a.attrelid = c.conrelid AND a.attnum = c.conkey[1]"
                 " WHERE c.contype = 'f' AND c.connamespace = 'public'::regnamespace")) {
            targets_[{ row.get<QString>("source").toStdString(),
                row.get<QString>("column_name").toStdString() }]
                = row.get<QString>("target").toStdString();
        }
    }

    // The values of a new row of `table`; defaulted columns are left out, or given as NULL.
    ColumnValues values_for(const TableDef& table, bool defaults_as_null)
    {
        // Building the values can insert rows of other tables through row_of, so on return every
        // row this one refers to is already there.
        ColumnValues values;
        for (const ColumnDef& column : table.columns) {
            // The id and the audit columns get no value here; they are left to insert_row. A
            // column called "id" in a table without has_id is treated like any other column.
            if ((table.has_id && column.name == "id")
                || (table.has_audit_columns && AuditMixin::is_audit_column(column.name))) {
                continue;
            }
            // This check has to come before the nullable one. A column that is nullable and has a
            // default must still be passed as NULL in the second pass; the other way round it
            // would be skipped and that case never tried.
            if (column.default_value != nullptr) {
                if (defaults_as_null) {
                    values.push_back({ column.name, std::nullopt });
                }
                continue;
            }
            // Optional references are left out too, so row_of follows only NOT NULL foreign keys.
            // Such a chain must not lead back to its own start, because made_ learns of a row only
            // after its insert has returned.
            if (column.nullable) {
                continue;
            }
            // A made-up value would break the constraint of a foreign key, so the column is looked
            // up among the keys first, whatever its type.
            const auto target
                = targets_.find({ std::string(table.name), std::string(column.name) });
            if (target != targets_.end()) {
                values.push_back({ column.name, row_of(target->second) });
            } else {
                values.push_back({ column.name, made_up(column) });
            }
        }
        return values;
    }

    // Inserts a row and returns its id without noting it in made_. A table that already serves as
    // a parent therefore gets a second row here, which is why the test selects by id where it can.
    QUuid insert(const TableDef& table, bool defaults_as_null)
    {
        return insert_row(session_, table, values_for(table, defaults_as_null));
    }

private:
    // Returns the id of the shared parent row of a table, inserting it on first use. It calls
    // insert, which calls values_for, which may come back here for the parent's own parents.
    QUuid row_of(const std::string& table)
    {
        auto found = made_.find(table);
        if (found == made_.end()) {
            // Parents are made with their defaults left out, also in the pass that gives NULL. The
            // nested insert may add other tables to made_, so the iterator is taken from the
            // emplace that follows it.
            found = made_.emplace(table, insert(table_named(table), false)).first;
        }
        return found->second;
    }

    // Picks a value by the type text of the column; whatever matches none of the types is treated
    // as text. Dates, times, JSON and numerics are returned as strings.
    SqlValue made_up(const ColumnDef& column)
    {
        const std::string type(column.type);
        // The counter moves on for every made-up value, also for types that do not use it, so
        // numbers in the rows have gaps.
        const std::string number = std::to_string(++counter_);
        if (type == "uuid") {
            return new_id();
        }
        if (type == "integer") {
            // The counter instead of a constant keeps integers of different rows apart, which
            // matters where a column is part of a unique key.
            return counter_;
        }
        if (type == "boolean") {
            return false;
        }
        if (type == "date") {
            return std::string("2026-01-15");
        }
        if (type == "timestamp with time zone") {
            return std::string("2026-01-15T10:00:00Z");
        }
        if (type == "json") {
            return std::string("{}");
        }
        // A prefix test, because the type may carry precision and scale, as in numeric(18, 2).
        if (type.starts_with("numeric")) {
            return std::string("1");
        }
        // Text: unique within the test, cut to the column.
        std::string text = "d" + number;
        // The prefix has 18 characters, so the length starts at index 18. For "character
        // varying(20)" stoul reads 20 and stops at the bracket; a text such as "d7" is shorter and
        // stays whole.
        if (type.starts_with("character varying(")) {
            text = text.substr(0, std::stoul(type.substr(18)));
        }
        return text;
    }

    // Not owned: the session must outlive the maker, and all rows made belong to its transaction.
    Session& session_;
    // Maps a table and column to the table its foreign key refers to. It is filled once in the
    // constructor.
    std::map<std::pair<std::string, std::string>, std::string> targets_;
    // Ids of the parent rows by table. They hold only within this session, since the rows vanish
    // with its rollback.
    std::map<std::string, QUuid> made_;
    int counter_ = 0;
};

// Compares names only and needs no database. Comparing whole sets works both ways: a default
// missing from the models and a default missing from kDefaults both fail.
TEST(ColumnDefaults, ModelsCarryEveryDefaultOfTheSchemaAndNoOther)
{
    std::set<std::pair<std::string, std::string>> expected;
    for (const DefaultCase& c : kDefaults) {
        // emplace reports false for a pair already in the set, so a case listed twice in kDefaults
        // is named here instead of being merged silently.
        EXPECT_TRUE(expected.emplace(c.table, c.column).second) << c.table << "." << c.column;
    }
    std::set<std::pair<std::string, std::string>> carried;
    for (const TableDef& table : models::all_tables()) {
        for (const ColumnDef& column : table.columns) {
            if (column.default_value != nullptr) {
                carried.emplace(std::string(table.name), std::string(column.name));
            }
        }
    }
    EXPECT_EQ(carried, expected);
}

// Runs every case twice, first with the defaulted columns left out of the insert and then with
// them given as NULL. Both passes must read back the same text.
TEST(ColumnDefaults, ALeftOutOrEmptyColumnIsStoredWithItsDefault)
{
    erp::testing::TestDatabase test_database;
    const auto database = erp::testing::make_database(test_database);
    for (const bool as_null : { false, true }) {
        // Rolled back at the end of the pass, so a table without an id holds one row only.
        Session session(*database);
        // A new maker for each pass, because the parent ids remembered by the old one belong to
        // rows that were rolled back.
        RowMaker maker(session);
        std::map<std::string, QUuid> rows;
        for (const DefaultCase& c : kDefaults) {
            SCOPED_TRACE(
                std::string(c.table) + "." + c.column + (as_null ? " given as NULL" : " left out"));
            const TableDef& table = table_named(c.table);
            // One row serves all cases of its table: the two defaults of companies need a single
            // insert, and the second case reads another column of the same row.
            if (!rows.contains(c.table)) {
                rows.emplace(c.table, maker.insert(table, as_null));
            }
            // The names are quoted so that one which is also an SQL word is still read as a name.
            // For parties.risk_limit this gives SELECT "risk_limit"::text AS stored FROM
            // "parties".
            const std::string select = "SELECT \"" + std::string(c.column)
                + "\"::text AS stored FROM \"" + c.table + "\"";
            // The id is needed because the table may also hold a parent row made for another
            // table. Without an id the whole table is read, so it must contain just the row
            // inserted above.
            const SqlRow row = table.has_id
                ? session.exec_one(select + " WHERE id = $1", { rows.at(c.table) })
                : session.exec_one(select);
            // The expected texts include non-ASCII ones such as "Türkiye", hence the explicit
            // UTF-8 decoding.
            EXPECT_EQ(row.get<QString>("stored"), QString::fromUtf8(c.stored));
        }
    }
}

} // namespace
