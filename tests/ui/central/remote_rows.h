#pragma once

// The table of a page's central rows and the two checks every row passes: the one request it
// sends (method, path, body bytes, the token) with the server's refusal handed on, and the
// write check that sends nothing for a read-only user.
#include "api/endpoint_cases.h"
#include "core/exceptions.h"
#include "presentation/qt/adapters/page_callables.h"
#include "presentation/qt/adapters/remote_adapter.h"
#include "presentation/qt/adapters/remote_page_callables.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace erp::testing {

// One row: how the page calls it, the request it sends, and whether it checks write access.
struct RemoteRow {
    const char* name;
    std::function<void(const presentation::adapters::PageCallables&)> call;
    const char* method;
    std::string path; // after the base address
    const char* body; // compact JSON as sent; nullptr for none
    std::string answer; // a good answer
    bool writes;
};

inline void PrintTo(const RemoteRow& row, std::ostream* out)
{
    *out << row.name;
}

// The two checks over an area's rows (remote_rows_test.cpp): an area's test file instantiates
// it with its table, `INSTANTIATE_TEST_SUITE_P(Area, CentralRowTest, ValuesIn(rows), row_name)`.
class CentralRowTest : public ::testing::TestWithParam<RemoteRow> { };

// A row's test name: its own.
inline std::string row_name(const ::testing::TestParamInfo<RemoteRow>& info)
{
    return info.param.name;
}

// The page callables of central mode over a logged-in recording client, for a user who may
// write or not.
struct RemoteRows {
    explicit RemoteRows(bool can_write = true)
        : callables(presentation::adapters::remote_page_callables(adapter(can_write)))
    {
    }

    presentation::adapters::RemoteAdapter adapter(bool can_write)
    {
        return presentation::adapters::RemoteAdapter(fake.client, [can_write] {
            if (!can_write) {
                throw core::AuthorizationError(QStringLiteral(
                    "Bu kullanıcı yalnızca görüntüleme yetkisine sahiptir. Kayıt ekleme, "
                    "düzenleme ve silme işlemi yapılamaz."));
            }
        });
    }

    EndpointClient fake;
    presentation::adapters::PageCallables callables;
};

inline void expect_one_request(const RemoteRow& row)
{
    RemoteRows remote;
    remote.fake.http->answer(200, QByteArray::fromStdString(row.answer));
    EXPECT_EQ(api_outcome([&] { row.call(remote.callables); }), "ok");
    ASSERT_EQ(remote.fake.http->requests.size(), 1u);
    const auto& sent = remote.fake.last();
    EXPECT_EQ(sent.method.toStdString(), row.method);
    EXPECT_EQ(sent.url.toStdString(), "https://erp.example/api" + row.path);
    EXPECT_EQ(header(sent, "Authorization"), "Bearer tok");
    if (row.body) {
        ASSERT_TRUE(sent.body.has_value());
        EXPECT_EQ(sent.body->toStdString(), row.body);
    } else {
        EXPECT_FALSE(sent.body.has_value());
    }
    // The server's refusal reaches the page as the client raises it.
    remote.fake.http->answer(409, R"({"detail": "Kayıt kullanımda."})");
    EXPECT_EQ(api_outcome([&] { row.call(remote.callables); }), "refused: Kayıt kullanımda.");
}

inline void expect_write_check(const RemoteRow& row)
{
    RemoteRows remote(false);
    remote.fake.http->answer(200, QByteArray::fromStdString(row.answer));
    bool refused = false;
    try {
        row.call(remote.callables);
    } catch (const core::AuthorizationError&) {
        refused = true;
    }
    EXPECT_EQ(refused, row.writes);
    EXPECT_EQ(remote.fake.http->requests.size(), row.writes ? 0u : 1u);
}

} // namespace erp::testing
