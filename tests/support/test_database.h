#pragma once

#include "core/config.h"

#include <QString>
#include <memory>

namespace erp::infrastructure::database {
class Database;
}

namespace erp::testing {

// The server the test scripts started: ERP_TEST_DATABASE_URL. Fails the test when unset.
QString server_url();

// Replaces the database name in a PostgreSQL URL.
QString url_with_database(const QString& url, const QString& database);

enum class Schema {
    Migrated, // cloned from a template migrated to head with the project's migrations
    Empty,
};

// A fresh database of its own for one test suite, dropped when it goes away. The migrated
// template is built once per set of migration files (its name carries their checksum) under an
// advisory lock, so test programs started in parallel share it.
class TestDatabase {
public:
    explicit TestDatabase(Schema schema = Schema::Migrated);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return name_; }
    const QString& url() const { return url_; }

    // Settings whose database_url is this database.
    core::Settings settings(bool sql_echo = false) const;

private:
    QString name_;
    QString url_;
};

// A Database (pool and sessions) over a test database.
std::unique_ptr<infrastructure::database::Database> make_database(
    const TestDatabase& database, bool sql_echo = false);

// Runs one statement batch on the database at `url` outside any session, for fixtures.
void execute_sql(const QString& url, const QString& sql);

// The name of the migrated template for the files of ERP_MIGRATIONS_DIR, built when missing.
QString migrated_template();

} // namespace erp::testing
