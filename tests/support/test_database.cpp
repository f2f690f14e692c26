#include "support/test_database.h"

#include <QUrl>
#include <QUuid>

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <cstdlib>

namespace erp::testing {

QString server_url()
{
    const char* url = std::getenv("ERP_TEST_DATABASE_URL");
    if (url == nullptr || *url == '\0') {
        ADD_FAILURE() << "ERP_TEST_DATABASE_URL is not set; run the tests through scripts/test";
        return {};
    }
    return QString::fromUtf8(url);
}

QString url_with_database(const QString& url, const QString& database)
{
    QUrl parsed(url);
    parsed.setPath(QLatin1Char('/') + database);
    return parsed.toString();
}

namespace {

void run_on_server(const std::string& sql)
{
    pqxx::connection connection(url_with_database(server_url(), "postgres").toStdString());
    pqxx::nontransaction work(connection);
    work.exec(sql);
}

} // namespace

TestDatabase::TestDatabase()
    : name_(QStringLiteral("erp_test_")
          + QUuid::createUuid().toString(QUuid::Id128).left(16))
    , url_(url_with_database(server_url(), name_))
{
    run_on_server("CREATE DATABASE " + name_.toStdString());
}

TestDatabase::~TestDatabase()
{
    try {
        run_on_server("DROP DATABASE IF EXISTS " + name_.toStdString() + " WITH (FORCE)");
    } catch (const std::exception&) {
        // A database left behind dies with the test cluster.
    }
}

} // namespace erp::testing
