#pragma once

#include "api_outcome.h"
#include "fake_transport.h"
#include "infrastructure/api/erp_api_client.h"

#include <QUuid>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace erp::testing {

// A logged-in client over the recording raw transport.
struct EndpointClient {
    std::shared_ptr<FakeHttpTransport> http = std::make_shared<FakeHttpTransport>();
    infrastructure::api::ErpApiClient client { QStringLiteral("https://erp.example/api"), 7.5, {},
        http };

    explicit EndpointClient(bool logged_in = true)
    {
        if (!logged_in)
            return;
        http->answer(200, R"({"access_token": "tok"})");
        client.login(QStringLiteral("ayse"), QStringLiteral("p"));
        http->requests.clear();
    }

    const infrastructure::api::HttpRequest& last() const { return http->requests.back(); }
};

inline QUuid uuid(const char* text)
{
    return QUuid::fromString(QString::fromLatin1(text));
}

// One operation of an endpoint table: how it is called, what goes over the wire and how its
// answers end.
struct EndpointCase {
    const char* name;
    std::function<void(infrastructure::api::ErpApiClient&)> call;
    const char* method;
    const char* path; // after the base URL
    const char* body; // compact JSON in key order; nullptr for a request without a body
    const char* answer; // a good answer
    const char* malformed; // an answer that cannot be read; nullptr when nothing is read
    const char* text; // the text of that malformed answer
};

inline void PrintTo(const EndpointCase& row, std::ostream* out)
{
    *out << row.name;
}

inline std::string header(const infrastructure::api::HttpRequest& request, const char* name)
{
    for (const auto& [key, value] : request.headers) {
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value.toStdString();
    }
    return "absent";
}

// Sends the good answer, the malformed one, a refusal, and a call without a token.
inline void check_endpoint(const EndpointCase& row)
{
    using namespace infrastructure::api;
    {
        EndpointClient fake;
        fake.http->answer(200, row.answer);
        EXPECT_EQ(api_outcome([&] { row.call(fake.client); }), "ok");
        ASSERT_EQ(fake.http->requests.size(), 1u);
        const HttpRequest& sent = fake.last();
        EXPECT_EQ(sent.method.toStdString(), row.method);
        EXPECT_EQ(sent.url.toStdString(), std::string("https://erp.example/api") + row.path);
        EXPECT_EQ(header(sent, "Authorization"), "Bearer tok");
        if (row.body) {
            ASSERT_TRUE(sent.body.has_value());
            EXPECT_EQ(sent.body->toStdString(), row.body);
            EXPECT_EQ(header(sent, "Content-Type"), "application/json");
        } else {
            EXPECT_FALSE(sent.body.has_value());
        }
    }
    {
        EndpointClient fake;
        if (row.malformed) {
            fake.http->answer(200, row.malformed);
            EXPECT_EQ(api_outcome([&] { row.call(fake.client); }),
                std::string("unavailable: ") + row.text)
                << row.malformed;
        } else {
            fake.http->answer(204, ""); // nothing is read
            EXPECT_EQ(api_outcome([&] { row.call(fake.client); }), "ok");
        }
        fake.http->answer(409, R"({"detail": "Kayıt kullanımda."})");
        EXPECT_EQ(api_outcome([&] { row.call(fake.client); }), "refused: Kayıt kullanımda.");
        fake.http->answer(403, "{}");
        EXPECT_EQ(api_outcome([&] { row.call(fake.client); }),
            "auth: Oturumunuz sona erdi. Lütfen tekrar giriş yapın.");
        EXPECT_FALSE(fake.client.has_session());
    }
    {
        EndpointClient fake(false);
        EXPECT_EQ(api_outcome([&] { row.call(fake.client); }),
            "auth: Geçerli bir sunucu oturumu bulunamadı.");
        EXPECT_TRUE(fake.http->requests.empty());
    }
}

} // namespace erp::testing
