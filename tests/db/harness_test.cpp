#include "support/test_database.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>

// The harness itself: each suite gets a database of its own on the test server.
TEST(TestHarness, FreshDatabasePerSuite)
{
    erp::testing::TestDatabase first;
    erp::testing::TestDatabase second;
    EXPECT_NE(first.name(), second.name());

    pqxx::connection connection(first.url().toStdString());
    pqxx::work work(connection);
    const auto row = work.exec1("SELECT current_database(), current_user");
    EXPECT_EQ(row[0].as<std::string>(), first.name().toStdString());
    EXPECT_EQ(row[1].as<std::string>(), "erp_user");
}
