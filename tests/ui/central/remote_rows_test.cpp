// The two checks every central row passes; each area's rows test instantiates them.
#include "remote_rows.h"

namespace {

using erp::testing::CentralRowTest;
using erp::testing::expect_one_request;
using erp::testing::expect_write_check;

TEST_P(CentralRowTest, SendsOneRequest)
{
    expect_one_request(GetParam());
}

TEST_P(CentralRowTest, AReadOnlyUserSendsNothingForAWrite)
{
    expect_write_check(GetParam());
}

} // namespace
