/*
 * Compares the schema that the migrations build in a real PostgreSQL database with the table
 * descriptions the program holds in code. The suite shares one database and one connection and
 * only reads the catalogues, so its tests do not depend on their order. Columns are read into a
 * form that can be compared directly with the descriptions, and the comparison runs both ways.
 * Further tests hold defaults, triggers and the names of keys and indexes to common rules. The
 * last test needs no database and checks the name builder by itself.
 */
#include "infrastructure/database/models/all_tables.h"
#include "infrastructure/database/naming_convention.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <map>
#include <pqxx/pqxx>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace erp::infrastructure::database;

// One column in a form that both the catalogue and the models can be turned into. Equality covers
// name, type text and nullability, so two vectors are equal only if the columns also stand in the
// same order.
struct Column {
    std::string name;
    std::string type;
    bool nullable;
    bool operator==(const Column&) const = default;
};

// GoogleTest picks this up to print columns when a comparison fails, for example "id uuid not
// null" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Column& column)
{
    return out << column.name << " " << column.type << (column.nullable ? " null" : " not null");
}

// One migrated database for the whole suite.
class SchemaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database_ = std::make_unique<erp::testing::TestDatabase>();
        connection_ = std::make_unique<pqxx::connection>(database_->url().toStdString());
    }
    static void TearDownTestSuite()
    {
        // The connection is closed before its database goes: PostgreSQL refuses a plain drop of a
        // database that still has a session on it.
        connection_.reset();
        database_.reset();
    }

    // The transaction object ends with the call, which frees the connection for the next query,
    // since pqxx allows one at a time. The result keeps its own data and may be used after that.
    static pqxx::result query(const std::string& sql)
    {
        pqxx::nontransaction work(*connection_);
        return work.exec(sql);
    }

    // Columns of every table of schema public but the migration runner's own, in order.
    static std::map<std::string, std::vector<Column>> migrated_columns()
    {
        std::map<std::string, std::vector<Column>> tables;
        for (const auto& row :
            query("SELECT c.table_name, c.column_name, c.data_type, c.character_maximum_length,"
                  " c.numeric_precision, c.numeric_scale, c.is_nullable"
                  " FROM information_schema.columns c JOIN information_schema.tables t"
                  " ON t.table_schema = c.table_schema AND t.table_name = c.table_name"
                  " WHERE c.table_schema = 'public' AND t.table_type = 'BASE TABLE'"
                  " AND c.table_name <> 'schema_migrations'"
                  " ORDER BY c.table_name, c.ordinal_position")) {
            // The catalogue keeps length, precision and scale apart from the type name. They are
            // joined here into the spelling the models must use, such as "character varying(255)"
            // or "numeric(18,2)". A type declared without them has nulls there and stays bare.
            std::string type = row[2].as<std::string>();
            if (type == "character varying" && !row[3].is_null()) {
                type += "(" + row[3].as<std::string>() + ")";
            } else if (type == "numeric" && !row[4].is_null()) {
                type += "(" + row[4].as<std::string>() + "," + row[5].as<std::string>() + ")";
            }
            // is_nullable is the text YES or NO, not a boolean. Rows arrive by ordinal_position,
            // so each vector keeps the table's column order.
            tables[row[0].as<std::string>()].push_back(
                { row[1].as<std::string>(), type, row[6].as<std::string>() == "YES" });
        }
        return tables;
    }

    static inline std::unique_ptr<erp::testing::TestDatabase> database_;
    static inline std::unique_ptr<pqxx::connection> connection_;
};

TEST_F(SchemaTest, MigratedTablesAndColumnsMatchTheModels)
{
    const auto migrated = migrated_columns();
    const auto models = models::all_tables();
    // Fixed counts on both sides: adding or removing a table means changing both numbers. They
    // also catch a table that is missing from models and migrations alike, which the comparison
    // below cannot see.
    EXPECT_EQ(models.size(), 68u);
    EXPECT_EQ(migrated.size(), 68u);

    std::set<std::string> model_names;
    for (const TableDef& table : models) {
        SCOPED_TRACE(std::string(table.name));
        EXPECT_TRUE(model_names.insert(std::string(table.name)).second) << "listed twice";
        const auto found = migrated.find(std::string(table.name));
        // Reports the table and goes on, so one missing table does not hide differences in the
        // rest, and the end iterator is never dereferenced.
        if (found == migrated.end()) {
            ADD_FAILURE() << "no such table in the migrated schema";
            continue;
        }
        std::vector<Column> expected;
        for (const ColumnDef& column : table.columns) {
            expected.push_back(
                { std::string(column.name), std::string(column.type), column.nullable });
        }
        EXPECT_EQ(found->second, expected);
    }
    // The other direction: a migrated table that no model describes would go unnoticed in the loop
    // above.
    for (const auto& [name, columns] : migrated) {
        EXPECT_TRUE(model_names.count(name)) << "table " << name << " has no model";
    }
}

TEST_F(SchemaTest, ConventionsHoldForIdsAuditColumnsAndServerDefaults)
{
    for (const TableDef& table : models::all_tables()) {
        SCOPED_TRACE(std::string(table.name));
        std::set<std::string> names;
        for (const ColumnDef& column : table.columns) {
            names.insert(std::string(column.name));
        }
        // Checked both ways: a table with an id column must say so, and one without must not. The
        // audit columns below are only required where the flag is set; having them without it is
        // not an error.
        EXPECT_EQ(names.count("id") == 1, table.has_id);
        for (const ColumnDef& audit : kAuditColumns) {
            if (table.has_audit_columns) {
                EXPECT_TRUE(names.count(std::string(audit.name))) << audit.name;
            }
        }
    }
    // The only server defaults: now() for created_at / updated_at, false for is_deleted.
    for (const auto& row : query("SELECT table_name, column_name, column_default"
                                 " FROM information_schema.columns WHERE table_schema = 'public'"
                                 " AND column_default IS NOT NULL"
                                 " AND table_name <> 'schema_migrations'")) {
        const auto column = row[1].as<std::string>();
        const auto value = row[2].as<std::string>();
        SCOPED_TRACE(row[0].as<std::string>() + "." + column);
        // Any default outside the three known columns ends up in the else branch and fails on its
        // column name.
        if (column == "is_deleted") {
            EXPECT_EQ(value, "false");
        } else {
            EXPECT_TRUE(column == "created_at" || column == "updated_at");
            EXPECT_EQ(value, "now()");
        }
    }
}

TEST_F(SchemaTest, EveryTableWithUpdatedAtHasTheTrigger)
{
    // Selects only the offenders, so an empty result is a pass. quote_ident() keeps the cast to
    // regclass working for table names that need quotes.
    const auto missing
        = query("SELECT c.table_name FROM information_schema.columns c"
                " WHERE c.table_schema = 'public' AND c.column_name = 'updated_at'"
                " AND NOT EXISTS (SELECT 1 FROM pg_trigger t WHERE t.tgrelid = ('public.' ||"
                " quote_ident(c.table_name))::regclass AND t.tgname = 'trg_set_updated_at')");
    for (const auto& row : missing) {
        ADD_FAILURE() << row[0].as<std::string>();
    }
    // Guards against an empty pass: with no updated_at columns at all, the query above would find
    // nothing to report.
    EXPECT_GT(query("SELECT 1 FROM pg_trigger WHERE tgname = 'trg_set_updated_at'").size(), 60u);
}

TEST_F(SchemaTest, ConstraintAndIndexNamesFollowTheNamingConvention)
{
    // Names the table descriptions give themselves.
    const std::set<std::string> named { "ix_audit_entity", "ix_audit_created",
        "ix_outbox_pending" };
    // Unique keys and plain indexes are held to the convention only in the core tables; primary
    // and foreign keys are held to it in all tables read here.
    std::set<std::string> core;
    for (const TableDef& table : models::core_tables()) {
        core.insert(std::string(table.name));
    }

    int checked = 0;
    // Only the first column of a key goes into its name, also when the key has several. conkey
    // counts from 1, while indkey in the index query below counts from 0.
    for (const auto& row :
        query("SELECT c.conrelid::regclass::text, c.conname, c.contype,"
              " (SELECT a.attname FROM pg_attribute a WHERE a.attrelid = c.conrelid"
              "  AND a.attnum = c.conkey[1]), c.confrelid::regclass::text"
              " FROM pg_constraint c JOIN pg_namespace n ON n.oid = c.connamespace"
              " WHERE n.nspname = 'public' AND c.contype IN ('p', 'f', 'u')"
              " AND c.conrelid::regclass::text <> 'schema_migrations'")) {
        const auto table = row[0].as<std::string>();
        const auto name = row[1].as<std::string>();
        const auto type = row[2].as<std::string>();
        const auto column = row[3].as<std::string>();
        const auto referred = row[4].is_null() ? std::string() : row[4].as<std::string>();
        const NameParts parts { table, column, referred };
        SCOPED_TRACE(table + ": " + name);
        if (type == "p") {
            EXPECT_EQ(name, convention_name(ConstraintKind::PrimaryKey, parts));
        } else if (type == "f") {
            EXPECT_EQ(name, convention_name(ConstraintKind::ForeignKey, parts));
        } else if (core.count(table)) {
            EXPECT_EQ(name, convention_name(ConstraintKind::UniqueKey, parts));
        }
        ++checked;
    }
    // A query that matched nothing would run no checks and pass, so a minimum number of
    // constraints is required.
    EXPECT_GT(checked, 200);

    // Indexes that belong to a constraint are left out, because they carry the constraint's name.
    for (const auto& row :
        query("SELECT t.relname, i.relname, (SELECT a.attname FROM pg_attribute a"
              "  WHERE a.attrelid = t.oid AND a.attnum = x.indkey[0])"
              " FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid"
              " JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace"
              " WHERE n.nspname = 'public' AND NOT EXISTS"
              " (SELECT 1 FROM pg_constraint c WHERE c.conindid = x.indexrelid)")) {
        const auto table = row[0].as<std::string>();
        const auto name = row[1].as<std::string>();
        if (!core.count(table) || named.count(name)) {
            continue;
        }
        // Read only after the skip: an index that begins with an expression has no column here,
        // and the null cannot be read as a string.
        const auto column = row[2].as<std::string>();
        SCOPED_TRACE(table + ": " + name);
        EXPECT_EQ(name, convention_name(ConstraintKind::Index, { table, column }));
    }
}

TEST(NamingConvention, BuildsNamesFromThePatterns)
{
    // The parts are filled by position: table, column, referred table, then the constraint's own
    // name, which only the check constraint uses.
    struct Case {
        ConstraintKind kind;
        NameParts parts;
        std::string expected;
    };
    // Each of the five kinds appears at least once. In the last case the full name has 64
    // characters; the result keeps the first 54, then an underscore and eight more characters, 63
    // in all, which is as much of a name as PostgreSQL stores.
    const std::vector<Case> cases {
        { ConstraintKind::Index, { "companies", "tax_number" }, "ix_companies_tax_number" },
        { ConstraintKind::UniqueKey, { "roles", "company_id" }, "uq_roles_company_id" },
        { ConstraintKind::CheckConstraint, { "jobs", {}, {}, "positive" }, "ck_jobs_positive" },
        { ConstraintKind::ForeignKey, { "branches", "company_id", "companies" },
            "fk_branches_company_id_companies" },
        { ConstraintKind::PrimaryKey, { "companies" }, "pk_companies" },
        // 64 characters: shortened to the identifier limit.
        { ConstraintKind::ForeignKey,
            { "income_expense_categories", "parent_id", "income_expense_categories" },
            "fk_income_expense_categories_parent_id_income_expense__2f3b6171" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convention_name(c.kind, c.parts), c.expected);
        EXPECT_LE(convention_name(c.kind, c.parts).size(), kMaxIdentifierLength);
    }
    EXPECT_EQ(NAMING_CONVENTION.size(), 5u);
}

} // namespace
