/*
 * Checks ErpApiClient from its constructor to the bytes it sends, without a network. Each test
 * queues answers in a fake transport, calls the client and then compares three things: the outcome
 * text from api_outcome, the recorded requests and whether the client still holds its token. Most
 * tests use the fake below the HTTP layer, so the client's own JSON writing and reading runs too;
 * one replaces the JSON transport itself. The tables pair an answer with its outcome and the token
 * left afterwards, because an error that wrongly drops or keeps a session would otherwise go
 * unnoticed.
 */
#include "api_outcome.h"
#include "fake_transport.h"
#include "infrastructure/api/erp_api_client.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace erp::testing {
namespace {

using namespace infrastructure::api;

const char* const kCompanyId = "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab";

// `http` is declared before `client` because the client's initialiser uses it. Both share the same
// fake, so a test can queue answers and read requests after the client was built. The empty third
// argument leaves the client with its default JSON transport.
struct ClientWithFake {
    std::shared_ptr<FakeHttpTransport> http = std::make_shared<FakeHttpTransport>();
    ErpApiClient client { QStringLiteral("https://erp.example/api"), 7.5, {}, http };

    void log_in(const char* token = "t-old")
    {
        // The token is pasted into the JSON without escaping, so it must not contain quotes or
        // backslashes. The login also leaves one request in the record, which is why later checks
        // read `back()` or compare counts.
        http->answer(200, QByteArray("{\"access_token\":\"") + token + "\"}");
        client.login(QStringLiteral("ayse"), QStringLiteral("gizli"));
    }
    // The Authorization header of the next authorised call, or "none" when it fails
    // before anything is sent.
    std::string bearer()
    {
        const auto sent = http->requests.size();
        // Without a session the call has to fail and the number of requests has to stay the same,
        // so "none" stands for both facts and not just for the flag.
        if (!client.has_session()) {
            EXPECT_EQ(api_outcome([&] {
                client.authorized_request(QStringLiteral("GET"), QStringLiteral("/v1/jobs"));
            }),
                "auth: Geçerli bir sunucu oturumu bulunamadı.");
            EXPECT_EQ(http->requests.size(), sent);
            return "none";
        }
        // The helper queues its own answer. Answers are used in the order they were queued, so a
        // test has to have consumed its own before it asks for the bearer.
        http->answer(200, "{}");
        client.authorized_request(QStringLiteral("GET"), QStringLiteral("/v1/jobs"));
        for (const auto& [name, value] : http->requests.back().headers) {
            if (name == QLatin1String("Authorization"))
                return value.toStdString();
        }
        // Differs from "none": a request went out, but without the header.
        return "missing";
    }
};

// ---- Construction ----

TEST(ApiClientConstruction, TrimsBlanksAndTrailingSlashes)
{
    FakeJsonTransport fake;
    fake.answer(200, json("{}"));
    ErpApiClient client(QStringLiteral("  https://erp.example/kurum//  "), 15.0, fake.transport());
    EXPECT_EQ(client.base_url(), QStringLiteral("https://erp.example/kurum"));
    EXPECT_EQ(client.timeout_seconds(), 15.0);
    EXPECT_FALSE(client.has_session());
    client.request(QStringLiteral("GET"), QStringLiteral("/v1/jobs"));
    ASSERT_EQ(fake.calls().size(), 1u);
    EXPECT_EQ(fake.calls()[0].url, QStringLiteral("https://erp.example/kurum/v1/jobs"));
    EXPECT_EQ(fake.calls()[0].method, QStringLiteral("GET"));
    EXPECT_FALSE(fake.calls()[0].payload.has_value());
}

TEST(ApiClientConstruction, RefusesAddressesWithoutHttps)
{
    for (const char* address : { "", "   ", "http://erp.example", "HTTPS://erp.example", "https://",
             " https:/// ", "ftp://erp.example", "erp.example" }) {
        SCOPED_TRACE(address);
        try {
            ErpApiClient client(QString::fromUtf8(address));
            ADD_FAILURE() << "accepted";
        } catch (const core::ErpError&) {
            ADD_FAILURE() << "an ErpError";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), texts::kHttpsRequired);
        }
    }
}

// ---- Login ----

TEST(ApiClientLogin, SendsTrimmedNameExactPasswordAndNoCompanyUnlessChosen)
{
    ClientWithFake fake;
    // The first answer asks for a company and so leaves no token behind; the second belongs to the
    // login that names one.
    fake.http->answer(200, R"({"requires_company_selection": true, "companies": []})");
    fake.http->answer(200, R"({"access_token": "t"})");
    fake.client.login(QStringLiteral("  ayşe "), QStringLiteral(" gizli parola "));
    // The id is parsed from upper case, yet the body below expects it in lower case and without
    // braces, so the client writes its own form of it.
    fake.client.login(QStringLiteral("ayşe"), QStringLiteral("x"),
        QUuid::fromString(QString::fromLatin1(kCompanyId).toUpper()));

    ASSERT_EQ(fake.http->requests.size(), 2u);
    const HttpRequest& first = fake.http->requests[0];
    EXPECT_EQ(first.method, QStringLiteral("POST"));
    EXPECT_EQ(first.url, QStringLiteral("https://erp.example/api/v1/auth/login"));
    EXPECT_EQ(first.timeout_seconds, 7.5);
    EXPECT_EQ(first.body, QByteArray(R"({"username":"ay\u015fe","password":" gizli parola "})"));
    const ApiHeaders json_headers { { "Accept", "application/json" },
        { "Content-Type", "application/json" } };
    EXPECT_EQ(first.headers, json_headers); // no Authorization at login
    EXPECT_EQ(fake.http->requests[1].body,
        QByteArray(R"({"username":"ay\u015fe","password":"x","company_id":")") + kCompanyId
            + "\"}");
}

// One server answer and what must follow from it. `outcome` is "ok" or the kind of error, a colon
// and the message for the user.
struct LoginCase {
    const char* name;
    int status;
    const char* body;
    const char* outcome;
    const char* token_after; // "t-old", "t-new" or "none"
};

class ApiClientLoginAnswers : public ::testing::TestWithParam<LoginCase> { };

TEST_P(ApiClientLoginAnswers, EndAsTheAnswerSays)
{
    const LoginCase& row = GetParam();
    ClientWithFake fake;
    // Starting with a known token lets each row tell three results apart: the old one kept, the
    // new one stored, or none left.
    fake.log_in("t-old");
    fake.http->answer(row.status, row.body);
    // The message comes from "detail" when it is usable: a text is trimmed, and a list gives its
    // "msg" texts joined by a space, so "a " and "b" with two unusable entries between and after
    // become "a b". A blank detail falls back to the general sentence, and an unreadable body or
    // one that is not an object has a sentence of its own.
    EXPECT_EQ(api_outcome([&] { fake.client.login(QStringLiteral("ayse"), QStringLiteral("p")); }),
        row.outcome);
    EXPECT_EQ(fake.bearer(),
        std::string(row.token_after) == "none" ? "none" : std::string("Bearer ") + row.token_after);
}

// The last column also fixes the order of the client's steps. A bad company list leaves "t-old"
// even beside a valid token, so the list is checked before the token is stored; a bad expiry
// leaves "t-new", so the date is read after it. A company choice drops the old token and ignores
// one sent along. "requires_company_selection" goes by truthiness: the text "false" is not empty
// and counts as yes, 0 counts as no. A missing "companies" is accepted, null is not.
const LoginCase kLoginCases[] = {
    { "Token", 200, R"({"access_token": "t-new", "expires_at": null})", "ok", "t-new" },
    { "ChoiceWithToken", 200,
        R"({"requires_company_selection": true, "access_token": "t-new", "companies": []})", "ok",
        "none" },
    { "ChoiceAsText", 200, R"({"requires_company_selection": "false", "companies": []})", "ok",
        "none" },
    { "NoChoiceAsZero", 200, R"({"requires_company_selection": 0, "access_token": "t-new"})", "ok",
        "t-new" },
    { "EmptyToken", 200, R"({"access_token": ""})", "unavailable: Merkezi ERP oturum yanıtı eksik.",
        "t-old" },
    // A token that no header can carry would make every later call fail to send.
    { "TokenWithLineBreak", 200, R"({"access_token": "t-new\r\nX-Rol: ADMIN"})",
        "unavailable: Merkezi ERP oturum yanıtı eksik.", "none" },
    { "TokenWithNul", 200, R"({"access_token": "t-new\u0000"})",
        "unavailable: Merkezi ERP oturum yanıtı eksik.", "none" },
    { "TokenWithTab", 200, R"({"access_token": "t\tnew"})",
        "unavailable: Merkezi ERP oturum yanıtı eksik.", "none" },
    { "NoToken", 200, R"({"companies": []})", "unavailable: Merkezi ERP oturum yanıtı eksik.",
        "t-old" },
    { "TokenNotText", 200, R"({"access_token": 12})",
        "unavailable: Merkezi ERP oturum yanıtı eksik.", "t-old" },
    { "CompaniesNotArray", 200, R"({"access_token": "t-new", "companies": {}})",
        "unavailable: Merkezi ERP şirket listesi geçersiz.", "t-old" },
    { "CompaniesNull", 200, R"({"access_token": "t-new", "companies": null})",
        "unavailable: Merkezi ERP şirket listesi geçersiz.", "t-old" },
    { "CompanyBadId", 200,
        R"({"requires_company_selection": true, "companies": [{"id": "x", "name": "A"}]})",
        "unavailable: Merkezi ERP şirket listesi geçersiz.", "t-old" },
    { "CompanyNoName", 200,
        R"({"access_token": "t-new", "companies": [{"id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab"}]})",
        "unavailable: Merkezi ERP şirket listesi geçersiz.", "t-old" },
    { "BadExpiry", 200, R"({"access_token": "t-new", "expires_at": "01.03.2025"})",
        "unavailable: Merkezi ERP tarih bilgisi geçersiz.", "t-new" },
    { "DetailMessages", 401, R"({"detail": [{"msg": "a "}, {"loc": 1}, {"msg": "b"}, 3]})",
        "auth: a b", "t-old" },
    { "NotJson", 401, "<html>", "auth: Sunucu yanıtı okunamadı.", "t-old" },
    { "NoDetail", 403, "{}", "auth: Giriş bilgileri doğrulanamadı.", "t-old" },
    { "NotAnObject", 403, "[1]", "auth: Sunucu yanıtı geçersiz.", "t-old" },
    { "BlankDetail", 500, R"({"detail": "  "})", "refused: Merkezi ERP isteği tamamlanamadı.",
        "t-old" },
    { "Redirect", 302, R"({"detail": " Taşındı. "})", "refused: Taşındı.", "t-old" },
    { "RedirectWithoutBody", 302, "", "refused: Sunucu yanıtı okunamadı.", "t-old" },
    { "Informational", 101, "{}", "refused: Merkezi ERP isteği tamamlanamadı.", "t-old" },
    { "Unprocessable", 422, R"({"detail": [{"msg": ""}, {"msg": null}]})",
        "refused: Merkezi ERP isteği tamamlanamadı.", "t-old" },
};

// The row's name replaces the index in the test's name. GoogleTest accepts only letters, digits
// and underscores there, and each name once.
INSTANTIATE_TEST_SUITE_P(Cases, ApiClientLoginAnswers, ::testing::ValuesIn(kLoginCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApiClientLogin, ReturnsTheChoiceOrTheExpiry)
{
    ClientWithFake fake;
    // The entry 1 is not an object and is skipped instead of failing the list. The upper-case id
    // and the one in braces both parse, and the number 42 becomes the text "42".
    fake.http->answer(200, R"({"requires_company_selection": true, "access_token": "t",
            "companies": [1, {"id": "5F0C8A2E-3B1D-4C6E-9A7F-0123456789AB", "name": "Kuzey Şube"},
                          {"id": "{00000000-0000-0000-0000-000000000001}", "name": 42}]})");
    const ApiLoginResult choice = fake.client.login(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_TRUE(choice.requires_company_selection);
    EXPECT_FALSE(choice.expires_at.has_value());
    const std::vector<ApiCompanyChoice> companies {
        { QUuid::fromString(QString::fromLatin1(kCompanyId)), QStringLiteral("Kuzey Şube") },
        { QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000001")),
            QStringLiteral("42") },
    };
    EXPECT_EQ(choice.companies, companies);
    // The answer held a token, but until a company is chosen it must not open a session.
    EXPECT_FALSE(fake.client.has_session());

    fake.http->answer(200, R"({"access_token": "t", "expires_at": "2025-03-01T09:30:00Z"})");
    const ApiLoginResult login = fake.client.login(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_FALSE(login.requires_company_selection);
    EXPECT_TRUE(login.companies.empty());
    // The "Z" at the end is read as an offset of 0, not as a time without one.
    EXPECT_EQ(login.expires_at, core::DateTime::with_offset(QDate(2025, 3, 1), QTime(9, 30), 0));
    EXPECT_TRUE(fake.client.has_session());
}

TEST(ApiClientLogin, ATransportFailureIsUnreachableAndKeepsTheToken)
{
    ClientWithFake fake;
    fake.log_in("t-old");
    // The failure covers one exchange only, so the call that `bearer` makes afterwards can succeed
    // and show the token.
    fake.http->fail();
    EXPECT_EQ(api_outcome([&] { fake.client.login(QStringLiteral("a"), QStringLiteral("b")); }),
        "unavailable: Merkezi ERP sunucusuna ulaşılamıyor.");
    EXPECT_EQ(fake.bearer(), "Bearer t-old");
}

// ---- Session context ----

TEST(ApiClientSession, ReadsTheContextWithTheToken)
{
    ClientWithFake fake;
    fake.log_in("t-1");
    fake.http->answer(200, R"({"user_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab",
            "username": "ayse", "display_name": "Ayşe Kara",
            "company_id": "00000000-0000-0000-0000-000000000002",
            "role_codes": ["ADMIN", "SALES", "ADMIN", 7], "expires_at": "2025-03-01T09:30:00"})");
    const ApiSessionContext context = fake.client.session_context();

    const HttpRequest& sent = fake.http->requests.back();
    EXPECT_EQ(sent.method, QStringLiteral("GET"));
    EXPECT_EQ(sent.url, QStringLiteral("https://erp.example/api/v1/company/context"));
    // A GET without a body carries no Content-Type, just the accepted type and the token.
    const ApiHeaders headers { { "Accept", "application/json" },
        { "Authorization", "Bearer t-1" } };
    EXPECT_EQ(sent.headers, headers);
    EXPECT_FALSE(sent.body.has_value());

    EXPECT_EQ(context.user_id, QUuid::fromString(QString::fromLatin1(kCompanyId)));
    EXPECT_EQ(context.username, QStringLiteral("ayse"));
    EXPECT_EQ(context.display_name, QStringLiteral("Ayşe Kara"));
    EXPECT_EQ(context.company_id,
        QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000002")));
    // The repeated "ADMIN" collapses in the set, and the number 7 is kept as the text "7".
    EXPECT_EQ(context.role_codes, (QSet<QString> { "ADMIN", "SALES", "7" }));
    EXPECT_EQ(context.expires_at, core::DateTime::naive(QDate(2025, 3, 1), QTime(9, 30)));
    // A time sent without an offset stays without one; the client does not assume UTC or local
    // time.
    EXPECT_FALSE(context.expires_at.has_offset());
}

// Like LoginCase, but the answers never bring a new token, so a flag is enough for what happens to
// the old one.
struct SessionCase {
    const char* name;
    int status;
    const char* body;
    const char* outcome;
    bool token_kept;
};

class ApiClientSessionAnswers : public ::testing::TestWithParam<SessionCase> { };

TEST_P(ApiClientSessionAnswers, EndAsTheAnswerSays)
{
    const SessionCase& row = GetParam();
    ClientWithFake fake;
    fake.log_in("t-1");
    fake.http->answer(row.status, row.body);
    EXPECT_EQ(api_outcome([&] { fake.client.session_context(); }), row.outcome);
    EXPECT_EQ(fake.bearer(), row.token_kept ? "Bearer t-1" : "none");
}

// Only 401 and 403 end the session, and here their fixed sentence replaces the server's detail,
// even when the body is not JSON. An answer of 200 that cannot be used is the server's fault and
// not a refusal of the token, so the token stays. A bad field and a missing or numeric expiry have
// different messages.
const SessionCase kSessionCases[] = {
    { "Refused401WithDetail", 401, R"({"detail": "Token süresi doldu"})",
        "auth: Oturumunuz sona erdi. Lütfen tekrar giriş yapın.", false },
    { "Refused403", 403, "not json", "auth: Oturumunuz sona erdi. Lütfen tekrar giriş yapın.",
        false },
    { "ServerError", 500, R"({"detail": "Bakımda"})", "refused: Bakımda", true },
    { "MissingUsername", 200,
        R"({"user_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab", "display_name": "A",
                "company_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab", "role_codes": [],
                "expires_at": "2025-03-01T09:30:00Z"})",
        "unavailable: Merkezi ERP oturum bilgisi geçersiz.", true },
    { "BadUserId", 200,
        R"({"user_id": "abc", "username": "a", "display_name": "A",
                "company_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab", "role_codes": [],
                "expires_at": "2025-03-01T09:30:00Z"})",
        "unavailable: Merkezi ERP oturum bilgisi geçersiz.", true },
    { "RolesNotArray", 200,
        R"({"user_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab", "username": "a",
                "display_name": "A", "company_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab",
                "role_codes": "ADMIN", "expires_at": "2025-03-01T09:30:00Z"})",
        "unavailable: Merkezi ERP oturum bilgisi geçersiz.", true },
    { "NoExpiry", 200,
        R"({"user_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab", "username": "a",
                "display_name": "A", "company_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab",
                "role_codes": []})",
        "unavailable: Merkezi ERP tarih bilgisi geçersiz.", true },
    { "ExpiryNotText", 200,
        R"({"user_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab", "username": "a",
                "display_name": "A", "company_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab",
                "role_codes": [], "expires_at": 1740821400})",
        "unavailable: Merkezi ERP tarih bilgisi geçersiz.", true },
    { "NotJsonOk", 200, "", "unavailable: Merkezi ERP oturum bilgisi geçersiz.", true },
};

INSTANTIATE_TEST_SUITE_P(Cases, ApiClientSessionAnswers, ::testing::ValuesIn(kSessionCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Authorised calls ----

TEST(ApiClientAuthorised, WithoutATokenNothingIsSent)
{
    ClientWithFake fake;
    // The missing token is noticed before the transport is reached, hence the empty record below.
    EXPECT_EQ(api_outcome([&] { fake.client.session_context(); }),
        "auth: Geçerli bir sunucu oturumu bulunamadı.");
    EXPECT_TRUE(fake.http->requests.empty());
}

TEST(ApiClientAuthorised, A403DropsTheTokenForEveryLaterCall)
{
    ClientWithFake fake;
    fake.log_in("t-1");
    fake.http->answer(403, R"({"detail": "Yetkiniz yok."})");
    // authorized_request hands back a 403 like any other answer and does not throw. The caller has
    // to pass it to raise_for_authorized_response, which makes the error.
    const ApiResponse response
        = fake.client.authorized_request(QStringLiteral("DELETE"), QStringLiteral("/v1/jobs/1"));
    EXPECT_EQ(fake.http->requests.back().method, QStringLiteral("DELETE"));
    EXPECT_EQ(api_outcome([&] {
        raise_for_authorized_response(response.status, response.answer, fake.client);
    }),
        "auth: Yetkiniz yok.");
    // The count is taken after the refused call, so the two calls that follow, one without and one
    // with a payload, must both stop before sending.
    const auto sent = fake.http->requests.size();
    EXPECT_EQ(api_outcome([&] { fake.client.session_context(); }),
        "auth: Geçerli bir sunucu oturumu bulunamadı.");
    EXPECT_EQ(api_outcome([&] {
        fake.client.authorized_request(
            QStringLiteral("POST"), QStringLiteral("/v1/jobs"), Json::object());
    }),
        "auth: Geçerli bir sunucu oturumu bulunamadı.");
    EXPECT_EQ(fake.http->requests.size(), sent);
}

TEST(ApiClientAuthorised, StatusMapping)
{
    struct Row {
        int status;
        const char* body;
        const char* outcome;
        bool token_kept;
    };
    // The range of success is tried up to 299, with an empty body and an array accepted. 401 and
    // 403 end the session; 302, 404, 409 and 503 leave it alone. The bytes \xff\xfe are not valid
    // UTF-8 and count as an unreadable answer, while "[1, 2]" is readable but not an object.
    const Row rows[] = {
        { 200, "{}", "ok", true },
        { 204, "", "ok", true },
        { 299, "[]", "ok", true },
        { 401, "{}", "auth: Oturumunuz sona erdi. Lütfen tekrar giriş yapın.", false },
        { 403, R"({"detail": [{"msg": "Rol yok"}]})", "auth: Rol yok", false },
        { 404, R"({"detail": "İş bulunamadı."})", "refused: İş bulunamadı.", true },
        { 409, "[1, 2]", "refused: Sunucu yanıtı geçersiz.", true },
        { 302, "{}", "refused: Merkezi ERP isteği tamamlanamadı.", true },
        { 503, "\xff\xfe", "refused: Sunucu yanıtı okunamadı.", true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        // A fresh client for every row, since a 401 or 403 takes away the token that the next row
        // needs.
        ClientWithFake fake;
        fake.log_in("t-1");
        fake.http->answer(row.status, row.body);
        const ApiResponse response
            = fake.client.authorized_request(QStringLiteral("GET"), QStringLiteral("/v1/jobs"));
        EXPECT_EQ(response.status, row.status);
        EXPECT_EQ(api_outcome([&] {
            raise_for_authorized_response(response.status, response.answer, fake.client);
        }),
            row.outcome);
        EXPECT_EQ(fake.bearer(), row.token_kept ? "Bearer t-1" : "none");
    }
}

TEST(ApiClientAuthorised, FixedTextIgnoresTheServersDetail)
{
    ClientWithFake fake;
    fake.log_in();
    EXPECT_EQ(api_outcome([&] {
        // The last argument, false, turns the server's "detail" off: "x" must not appear. Left
        // out, a 403 shows the detail, as in the test with "Yetkiniz yok.". No request is needed,
        // because the function works on a status and an answer alone.
        raise_for_authorized_response(401, json(R"({"detail": "x"})"), fake.client, false);
    }),
        "auth: Oturumunuz sona erdi. Lütfen tekrar giriş yapın.");
    EXPECT_FALSE(fake.client.has_session());
}

TEST(ApiClientAuthorised, ATransportFailureKeepsTheToken)
{
    ClientWithFake fake;
    fake.log_in("t-1");
    // A server that cannot be reached has not refused the token, so the same session must go on
    // working once the connection is back.
    fake.http->fail();
    EXPECT_EQ(api_outcome([&] { fake.client.session_context(); }),
        "unavailable: Merkezi ERP sunucusuna ulaşılamıyor.");
    EXPECT_EQ(fake.bearer(), "Bearer t-1");
}

TEST(ApiClientAuthorised, RawExchangesCarryTheirOwnFailureText)
{
    ClientWithFake fake;
    fake.http->fail();
    // Raw requests need the full address, which `url` builds from the base, and they run without a
    // login.
    const HttpRequest request { QStringLiteral("GET"),
        fake.client.url(QStringLiteral("/v1/documents/1/content")), {} };
    EXPECT_EQ(api_outcome([&] {
        // The second argument replaces the usual sentence about the unreachable server, so that a
        // caller can name the service it was using.
        fake.client.execute_raw_request(request, QStringLiteral("Belge sunucusuna ulaşılamıyor."));
    }),
        "unavailable: Belge sunucusuna ulaşılamıyor.");
    // The length is given because the content starts with a zero byte; as a plain C string it
    // would be empty. The answer has to come back byte for byte, with no attempt to read it as
    // JSON.
    fake.http->answer(200, QByteArray("\x00\x01", 2));
    EXPECT_EQ(fake.client.execute_raw_request(request).body, QByteArray("\x00\x01", 2));
    EXPECT_EQ(api_outcome([&] { fake.client.authorization_headers(); }),
        "auth: Geçerli bir sunucu oturumu bulunamadı.");
}

// ---- Hostile answers ----

// `inner` inside `depth` nested arrays.
std::string nested(int depth, const std::string& inner = "1")
{
    // For example, depth 2 gives "[[1]]". The text is built without recursion, so the depth is no
    // burden on the test itself.
    return std::string(static_cast<std::size_t>(depth), '[') + inner
        + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(ApiClientHostileAnswers, DeepNestingIsTheEndpointsMalformedAnswer)
{
    // Code that goes down one call per level could run out of stack at 100000 levels. The client
    // has to turn such an answer into an ordinary error instead.
    const std::string deep = nested(100000);
    struct Row {
        const char* name;
        std::string answer;
        // Each row brings its own call, because the expected sentence belongs to the endpoint and
        // not to the JSON reader.
        std::function<void(ErpApiClient&)> call;
        const char* outcome;
    };
    // The nested arrays sit in different places: in a list of roles, in a list of activities, in a
    // role list inside an item, and in a field named "extra". In the session row the other fields
    // are valid, so the depth alone is what makes it fail.
    const Row rows[] = {
        { "session roles",
            R"({"user_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab", "username": "a",
                "display_name": "A", "company_id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab",
                "expires_at": "2025-03-01T09:30:00Z", "role_codes": [)"
                + deep + "]}",
            [](ErpApiClient& client) { client.session_context(); },
            "unavailable: Merkezi ERP oturum bilgisi geçersiz." },
        { "recent activity", R"({"recent_activity": [)" + deep + "]}",
            [](ErpApiClient& client) { client.dashboard_snapshot(); },
            "unavailable: Merkezi ERP genel bakış yanıtı geçersiz." },
        { "user roles", R"({"items": [{"role_codes": [)" + deep + "]}]}",
            [](ErpApiClient& client) { client.list_users(); },
            "unavailable: Merkezi ERP kullanıcı listesi geçersiz." },
        { "loose text",
            R"({"items": [{"id": "5f0c8a2e-3b1d-4c6e-9a7f-0123456789ab", "code": "C",
                "name": "N", "extra": )"
                + deep + "}]}",
            [](ErpApiClient& client) { client.list_order_parties(QStringLiteral("supplier")); },
            "unavailable: Merkezi ERP sipariş cari listesi geçersiz." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClientWithFake fake;
        fake.log_in();
        fake.http->answer(200, QByteArray::fromStdString(row.answer));
        EXPECT_EQ(api_outcome([&] { row.call(fake.client); }), row.outcome);
    }
}

TEST(ApiClientHostileAnswers, EveryExchangeCarriesTheAnswerLimit)
{
    auto http = std::make_shared<FakeHttpTransport>();
    // The last argument limits an answer to 64 bytes, small enough to go past it with a short body
    // while the login answer still fits.
    ErpApiClient client(QStringLiteral("https://erp.example/api"), 7.5, {}, http, 64);
    EXPECT_EQ(client.max_answer_bytes(), 64);
    http->answer(200, R"({"access_token": "t"})");
    client.login(QStringLiteral("a"), QStringLiteral("b"));
    // 65 bytes are just one over the limit. The error names the size and not a malformed user
    // list, so the length is judged before the content.
    http->answer(200, QByteArray(65, ' '));
    EXPECT_EQ(api_outcome([&] { client.list_users(); }),
        "unavailable: Merkezi ERP yanıtı izin verilen boyutu aşıyor.");
    // The limit travels with every request, the login included, so that the transport knows it
    // during the exchange.
    for (const HttpRequest& sent : http->requests)
        EXPECT_EQ(sent.max_answer_bytes, 64);
    // An answer that is too large says nothing about the token, so the session stays.
    EXPECT_TRUE(client.has_session());
    // Without the argument the limit is 32 * 1024 * 1024 = 33554432 bytes.
    EXPECT_EQ(
        ErpApiClient(QStringLiteral("https://erp.example")).max_answer_bytes(), 32 * 1024 * 1024);
}

// ---- The default JSON transport ----

TEST(ApiClientHttpTransport, WritesBodiesInKeyOrderWithEscapes)
{
    ClientWithFake fake;
    // "zeta" is set before "alpha", and "b" before "a" in the line below, so a writer that sorted
    // its keys would fail the comparison.
    Json payload = Json::object();
    payload["zeta"] = encode(QStringLiteral("çığ öşü ÇİĞ 😀"));
    payload["alpha"] = nullptr;
    payload["lines"] = Json::array({ Json { { "b", 1 }, { "a", true } } });
    fake.http->answer(201, R"({"ok": "evet"})");
    // Called directly, the transport takes the full address and the caller's headers as they are;
    // no login is needed and the client adds no token.
    const ApiResponse response = fake.client.http_transport(QStringLiteral("PATCH"),
        QStringLiteral("https://erp.example/x"), { { "Authorization", "Bearer q" } }, payload);
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.answer, json(R"({"ok": "evet"})"));

    const HttpRequest& sent = fake.http->requests.back();
    EXPECT_EQ(sent.method, QStringLiteral("PATCH"));
    EXPECT_EQ(sent.body,
        QByteArray(R"({"zeta":"\u00e7\u0131\u011f \u00f6\u015f\u00fc \u00c7\u0130\u011e )"
                   R"(\ud83d\ude00","alpha":null,"lines":[{"b":1,"a":true}]})"));
    // The order counts in this comparison: the accepted type first, then the caller's headers, and
    // the content type last because it is added only for a body.
    const ApiHeaders headers { { "Accept", "application/json" }, { "Authorization", "Bearer q" },
        { "Content-Type", "application/json" } };
    EXPECT_EQ(sent.headers, headers);
}

TEST(ApiClientHttpTransport, AnEmptyPayloadIsStillSentAndNoPayloadIsNoBody)
{
    ClientWithFake fake;
    fake.http->answer(200, "{}");
    fake.http->answer(200, "{}");
    // An empty object is still a payload: it goes out as "{}" with a Content-Type, which makes two
    // headers. The call after it passes none, so it has no body and only the Accept header.
    fake.client.request(
        QStringLiteral("POST"), QStringLiteral("/v1/reminders/1/complete"), Json::object());
    fake.client.request(QStringLiteral("POST"), QStringLiteral("/v1/reminders/1/complete"));
    EXPECT_EQ(fake.http->requests[0].body, QByteArray("{}"));
    EXPECT_EQ(fake.http->requests[0].headers.size(), 2u);
    EXPECT_FALSE(fake.http->requests[1].body.has_value());
    EXPECT_EQ(fake.http->requests[1].headers, (ApiHeaders { { "Accept", "application/json" } }));
}

} // namespace
} // namespace erp::testing
