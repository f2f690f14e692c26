#pragma once

#include <QString>

namespace erp::testing {

// The server the test scripts started: ERP_TEST_DATABASE_URL. Fails the test when unset.
QString server_url();

// Replaces the database name in a PostgreSQL URL.
QString url_with_database(const QString& url, const QString& database);

// A fresh, empty database of its own for one test suite, dropped when it goes away.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return name_; }
    const QString& url() const { return url_; }

private:
    QString name_;
    QString url_;
};

} // namespace erp::testing
