/*
 * Checks what the curl transport puts on the wire and how its exchanges end, over real TLS
 * connections to a server that each test scripts with a handler. Most tests go through the API
 * client's login and compare its outcome as text; others call the transport directly to see the
 * raw status and body. The server's record of requests and connections shows what really left the
 * client, which matters most where nothing should. The time-out tests also measure elapsed time,
 * with wide margins. One test needs no server and checks how a certificate bundle is chosen.
 */
#include "api_outcome.h"
#include "infrastructure/api/curl_transport.h"
#include "infrastructure/api/erp_api_client.h"
#include "tls_test_server.h"

#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace erp::testing {
namespace {

using namespace infrastructure::api;

// One text for several causes: an untrusted certificate, a time-out, a head cut short and a
// refused connection. An answer over the size limit has its own.
const char* const kUnreachable = "unavailable: Merkezi ERP sunucusuna ulaşılamıyor.";

class HttpsTransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(certificates.ok()) << "openssl could not make the certificates";
    }

    std::shared_ptr<CurlTransport> trusting_transport() const
    {
        // The server's certificate was issued by a test authority, so a transport without this
        // file refuses it.
        return std::make_shared<CurlTransport>(QString::fromStdString(certificates.ca_file()));
    }
    ErpApiClient client_for(const TlsTestServer& server, std::shared_ptr<HttpTransport> http,
        double timeout = 5.0) const
    {
        // The base address ends in a slash here, yet the requests are expected at
        // "/merkez/v1/...", so joining the two must not double it.
        return ErpApiClient(
            QString::fromStdString(server.url("/merkez/")), timeout, {}, std::move(http));
    }

    TestCertificates certificates;
};

bool has_line(const std::string& request, const std::string& line)
{
    return request.find("\r\n" + line + "\r\n") != std::string::npos;
}

// Used to show that a header is absent however it is spelled, so `part` must be given in lower
// case. The text is taken by value because it is changed.
std::size_t lower_case_find(std::string text, const std::string& part)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find(part);
}

std::string body_of(const std::string& request)
{
    return request.substr(request.find("\r\n\r\n") + 4);
}

TEST_F(HttpsTransportTest, AGoodExchangeOnFreshConnections)
{
    TlsTestServer server(
        certificates, [](const std::string& request) -> std::optional<std::string> {
            if (request.starts_with("POST /merkez/v1/auth/login "))
                return TlsTestServer::response(200, "OK",
                    "{\"access_token\": \"tok-1\", \"companies\": [{\"id\": "
                    "\"5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab\", \"name\": \"Kuzey \xc5\x9e"
                    "ube\"}]}");
            return TlsTestServer::response(200, "OK",
                R"({"user_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab", "username": "ayse",
                    "display_name": "Ay\u015fe", "company_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab",
                    "role_codes": ["ADMIN"], "expires_at": "2025-03-01T09:30:00+03:00"})");
        });
    ErpApiClient client = client_for(server, trusting_transport());

    const ApiLoginResult login = client.login(QStringLiteral(" ayşe "), QStringLiteral("p ş"));
    ASSERT_EQ(login.companies.size(), 1u);
    EXPECT_EQ(login.companies[0].name, QStringLiteral("Kuzey Şube"));
    const ApiSessionContext context = client.session_context();
    EXPECT_EQ(context.display_name, QStringLiteral("Ayşe"));
    // The offset of +03:00 is kept as 10800 seconds.
    EXPECT_EQ(context.expires_at.offset_seconds(), 3 * 3600);

    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].starts_with("POST /merkez/v1/auth/login HTTP/1.1\r\n")) << requests[0];
    EXPECT_TRUE(has_line(requests[0], "Accept: application/json")) << requests[0];
    EXPECT_TRUE(has_line(requests[0], "Content-Type: application/json")) << requests[0];
    // No token exists before the login, so none may be sent with it.
    EXPECT_EQ(requests[0].find("Authorization"), std::string::npos);
    EXPECT_EQ(body_of(requests[0]), R"({"username":"ay\u015fe","password":"p \u015f"})");
    EXPECT_TRUE(requests[1].starts_with("GET /merkez/v1/company/context HTTP/1.1\r\n"));
    EXPECT_TRUE(has_line(requests[1], "Authorization: Bearer tok-1")) << requests[1];
    // A request without a body must not announce a type for one.
    EXPECT_EQ(lower_case_find(requests[1], "content-type"), std::string::npos) << requests[1];
    EXPECT_EQ(body_of(requests[1]), "");
    EXPECT_EQ(server.connections(), 2); // no connection is reused
}

TEST_F(HttpsTransportTest, RawBodiesGoAsTheyAre)
{
    TlsTestServer server(
        certificates, [](const std::string& request) -> std::optional<std::string> {
            // Echoes the start of the body, so the test can check both directions. An empty body
            // gives an empty echo.
            return TlsTestServer::response(200, "OK", body_of(request).substr(0, 16));
        });
    CurlTransport transport(QString::fromStdString(certificates.ca_file()));
    QByteArray file(2 * 1024 * 1024, '\0');
    // The bytes run through all 256 values and start with zero, so the echoed answer also shows
    // that a zero byte does not end a body.
    for (int i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i * 7);
    const HttpResponse upload = transport.send(
        { QStringLiteral("PUT"), QString::fromStdString(server.url("/v1/documents")),
            { { QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream") },
                { QStringLiteral("X-Filename"), QStringLiteral("rapor%20%C3%B6.pdf") } },
            file, 5.0 });
    EXPECT_EQ(upload.status, 200);
    EXPECT_EQ(upload.body, file.left(16));
    // No body at all, as opposed to an empty one, on a method that normally has one.
    const HttpResponse empty_post = transport.send({ QStringLiteral("POST"),
        QString::fromStdString(server.url("/v1/reminders/1/complete")), {}, std::nullopt, 5.0 });
    EXPECT_EQ(empty_post.status, 200);

    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].starts_with("PUT /v1/documents HTTP/1.1\r\n"));
    EXPECT_TRUE(has_line(requests[0], "X-Filename: rapor%20%C3%B6.pdf"));
    EXPECT_TRUE(has_line(requests[0], "Content-Length: 2097152"));
    // For a large upload libcurl adds "Expect: 100-continue" by itself and then waits for an
    // interim reply, which this server does not script.
    EXPECT_EQ(lower_case_find(requests[0], "expect:"), std::string::npos);
    EXPECT_EQ(body_of(requests[0]), file.toStdString());
    EXPECT_TRUE(requests[1].starts_with("POST /v1/reminders/1/complete HTTP/1.1\r\n"));
    // The explicit zero tells the server not to wait for a body. libcurl would also label a POST
    // as form data by default, hence the check for no content type.
    EXPECT_TRUE(has_line(requests[1], "Content-Length: 0"));
    EXPECT_EQ(lower_case_find(requests[1], "content-type"), std::string::npos) << requests[1];
}

TEST_F(HttpsTransportTest, AnUntrustedCertificateIsRefused)
{
    // The handler would grant a login, so a handshake that wrongly succeeds shows up as "ok".
    TlsTestServer server(certificates, [](const std::string&) -> std::optional<std::string> {
        return TlsTestServer::response(200, "OK", R"({"access_token": "t"})");
    });
    ErpApiClient other_authority = client_for(server,
        std::make_shared<CurlTransport>(QString::fromStdString(certificates.other_ca_file())));
    EXPECT_EQ(api_outcome([&] { other_authority.login(QStringLiteral("a"), QStringLiteral("b")); }),
        kUnreachable);
    // Without a file the transport relies on the system's authorities, which do not know the one
    // made for this test.
    ErpApiClient system_store = client_for(server, std::make_shared<CurlTransport>());
    EXPECT_EQ(api_outcome([&] { system_store.login(QStringLiteral("a"), QStringLiteral("b")); }),
        kUnreachable);
    // The refusal comes during the handshake, so the user name and password never left the client.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(other_authority.has_session());
}

TEST(SystemTrustStore, TheCompiledInBundleUnlessItIsMissingHere)
{
    QTemporaryDir folder;
    const QString present = folder.filePath("ca-bundle.crt");
    QFile bundle(present);
    ASSERT_TRUE(bundle.open(QIODevice::WriteOnly));
    // The bundle stays empty: the choice depends on the file being there, not on its content.
    bundle.close();
    const QString missing = folder.filePath("ca-certificates.crt");
    // The order matters. The first does not exist and the second exists but is a folder, so both
    // must be passed over before the third is taken.
    const QStringList candidates { missing, folder.path(), present };
    const struct {
        const char* name;
        QString compiled;
        QStringList candidates;
        // nullopt covers two cases: the compiled-in bundle is there and needs no replacement, or
        // no candidate is a file.
        std::optional<QString> named;
    } rows[] = {
        { "compiled-in bundle present", present, candidates, std::nullopt },
        { "compiled-in bundle missing", missing, candidates, present },
        { "none compiled in", QString(), candidates, present },
        { "nothing found", missing, { missing, folder.path() }, std::nullopt },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fallback_ca_file(row.compiled, row.candidates), row.named);
    }
}

TEST_F(HttpsTransportTest, ARedirectIsNotFollowed)
{
    TlsTestServer server(certificates, [&](const std::string&) -> std::optional<std::string> {
        // Any request gets this redirect, so following it would show as a second request. The 302
        // is reported as a refusal with its detail text instead.
        return TlsTestServer::response(302, "Found", R"({"detail": "Ta\u015f\u0131nd\u0131."})",
            "Location: /merkez/v1/elsewhere\r\n");
    });
    ErpApiClient client = client_for(server, trusting_transport());
    EXPECT_EQ(api_outcome([&] { client.login(QStringLiteral("a"), QStringLiteral("b")); }),
        "refused: Taşındı.");
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(HttpsTransportTest, ARedirectAskedForIsFollowedOnlyToHttps)
{
    TlsTestServer server(
        certificates, [](const std::string& request) -> std::optional<std::string> {
            if (request.starts_with("GET /eski "))
                return TlsTestServer::response(302, "Found", "", "Location: /yeni\r\n");
            if (request.starts_with("GET /duz "))
                return TlsTestServer::response(
                    302, "Found", "", "Location: http://127.0.0.1/yeni\r\n");
            return TlsTestServer::response(200, "OK", R"({"version": "1.0"})");
        });
    const auto transport = trusting_transport();
    // The last field asks for redirects to be followed; the requests in the tests above leave it
    // out.
    HttpRequest request { QStringLiteral("GET"), QString::fromStdString(server.url("/eski")), {},
        std::nullopt, 5.0, true };
    const HttpResponse followed = transport->send(request);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body.toStdString(), R"({"version": "1.0"})");
    // One request for "/eski" and one for "/yeni", whose relative location is resolved against the
    // same server.
    EXPECT_EQ(server.requests().size(), 2u);

    // To a plain address: no request leaves, the exchange fails.
    request.url = QString::fromStdString(server.url("/duz"));
    EXPECT_THROW(transport->send(request), TransportFailure);
    // The count grows by one, for "/duz" itself.
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(HttpsTransportTest, AnIdleServerTimesOut)
{
    // The limit has to hold in both phases: while TLS is being set up, when no request has gone
    // out yet, and after the request was received.
    for (const bool silent_handshake : { false, true }) {
        SCOPED_TRACE(silent_handshake ? "silent handshake" : "silent after the request");
        TlsTestServer server(
            certificates, [](const std::string&) { return std::optional<std::string>(); },
            silent_handshake);
        ErpApiClient client = client_for(server, trusting_transport(), 1.0);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(api_outcome([&] { client.login(QStringLiteral("a"), QStringLiteral("b")); }),
            kUnreachable);
        const auto waited = std::chrono::steady_clock::now() - started;
        // The lower bound, a little under the one-second limit to allow for timer slack, shows
        // that the client really waited. The upper one shows that it did not hang.
        EXPECT_GE(waited, std::chrono::milliseconds(900));
        EXPECT_LT(waited, std::chrono::seconds(8));
        EXPECT_EQ(server.requests().size(), silent_handshake ? 0u : 1u);
    }
}

TEST_F(HttpsTransportTest, ASlowAnswerThatKeepsComingIsNotCutOff)
{
    const std::string answer = TlsTestServer::response(200, "OK", R"({"access_token": "yavas"})");
    TlsTestServer server(
        certificates, [&](const std::string&) -> std::optional<std::string> { return answer; });
    // Rounding up gives at most six pieces: 120 bytes would go as 21 at a time. Each pause of 0.4
    // s is below the one-second limit while the total is above it, so the limit must count idle
    // time and not the whole exchange.
    server.trickle(answer.size() / 6 + 1, std::chrono::milliseconds(400)); // about 2.4 s in all
    ErpApiClient client = client_for(server, trusting_transport(), 1.0);
    EXPECT_EQ(api_outcome([&] { client.login(QStringLiteral("a"), QStringLiteral("b")); }), "ok");
    EXPECT_TRUE(client.has_session());
}

TEST_F(HttpsTransportTest, AServerDrippingBytesIsCutOffAfterAFewTimeOuts)
{
    // 1 byte every 250 ms never leaves the connection idle, and would take over four minutes.
    const std::string answer = TlsTestServer::response(200, "OK", std::string(1000, ' ') + "{}");
    TlsTestServer server(
        certificates, [&](const std::string&) -> std::optional<std::string> { return answer; });
    server.trickle(1, std::chrono::milliseconds(250));
    ErpApiClient client = client_for(server, trusting_transport(), 1.0);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(
        api_outcome([&] { client.login(QStringLiteral("a"), QStringLiteral("b")); }), kUnreachable);
    const auto waited = std::chrono::steady_clock::now() - started;
    // Well past one time-out, so the answer was not cut at the first second, and far from the
    // roughly 250 s the whole body would need. A ceiling of a few time-outs must therefore exist
    // beside the idle limit.
    EXPECT_GE(waited, std::chrono::milliseconds(3500));
    EXPECT_LT(waited, std::chrono::seconds(10));
}

TEST_F(HttpsTransportTest, AnAnswerBeyondTheLimitIsRefused)
{
    struct Row {
        const char* name;
        std::string reply;
    };
    const std::string big(3 * 1024 * 1024, ' ');
    // A declared length can be refused from the head alone. The chunked answer and the one ended
    // by the close state no total, so their bytes have to be counted as they arrive.
    const Row rows[] = {
        { "declared length", TlsTestServer::response(200, "OK", big + "{}") },
        { "chunked",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                [&] {
                    std::string chunks;
                    // Chunk sizes are written in hexadecimal: 10000 is 65536 bytes, and 48 of them
                    // make 3 MiB, three times the limit set below.
                    for (int i = 0; i < 48; ++i)
                        chunks += "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
                    // A last chunk of two bytes completes the JSON and the zero-length chunk ends
                    // the body, so the answer is well formed and its size is the sole reason to
                    // refuse it.
                    return chunks + "2\r\n{}\r\n0\r\n\r\n";
                }() },
        { "until the close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big + "{}" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TlsTestServer server(certificates,
            [&](const std::string&) -> std::optional<std::string> { return row.reply; });
        // The third reply has no other end than the close of the connection.
        server.close_after_reply();
        ErpApiClient client(QString::fromStdString(server.url("/merkez/")), 5.0, {},
            trusting_transport(), 1024 * 1024);
        EXPECT_EQ(api_outcome([&] { client.login(QStringLiteral("a"), QStringLiteral("b")); }),
            "unavailable: Merkezi ERP yanıtı izin verilen boyutu aşıyor.");
    }
    // At the limit it is taken.
    const std::string fits = R"({"access_token": "t"})";
    TlsTestServer server(certificates, [&](const std::string&) -> std::optional<std::string> {
        return TlsTestServer::response(200, "OK", fits);
    });
    // The limit is the body's exact length, 21 bytes. It is therefore inclusive, and the status
    // line and headers do not count towards it.
    ErpApiClient client(QString::fromStdString(server.url("/merkez/")), 5.0, {},
        trusting_transport(), static_cast<std::int64_t>(fits.size()));
    EXPECT_EQ(api_outcome([&] { client.login(QStringLiteral("a"), QStringLiteral("b")); }), "ok");
}

TEST_F(HttpsTransportTest, AnAnswerWithoutItsWholeHeadIsNoAnswer)
{
    // None of these reaches the blank line that ends the final head. In the last one the interim
    // 100 reply has its own blank line, which must not be taken for the end of the 200 head.
    const char* const replies[] = {
        "HTTP/1.1 200 OK\r\n",
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n",
        "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        TlsTestServer server(certificates,
            [&](const std::string&) -> std::optional<std::string> { return std::string(reply); });
        // Without the close the client would wait for more of the head, and the outcome would come
        // from the time-out.
        server.close_after_reply();
        ErpApiClient client = client_for(server, trusting_transport(), 2.0);
        EXPECT_EQ(api_outcome([&] { client.login(QStringLiteral("a"), QStringLiteral("b")); }),
            kUnreachable);
    }
}

TEST_F(HttpsTransportTest, NothingListeningIsUnreachable)
{
    // A server is started just to obtain a free port. Leaving the scope shuts it down, so the
    // connection below finds nobody listening; a fixed number might belong to another program.
    int port = 0;
    {
        TlsTestServer server(certificates, [](const std::string&) { return std::nullopt; });
        port = server.port();
    }
    ErpApiClient client(
        QStringLiteral("https://127.0.0.1:%1").arg(port), 2.0, {}, trusting_transport());
    EXPECT_EQ(
        api_outcome([&] { client.login(QStringLiteral("a"), QStringLiteral("b")); }), kUnreachable);
}

} // namespace
} // namespace erp::testing
