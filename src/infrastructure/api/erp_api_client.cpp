/*
 * Carries JSON and raw requests to the server and keeps the bearer token that authorises them. An
 * authorised call copies the token into a header, passes through request to either the injected
 * JSON transport or the HTTP one, and its answer is then checked for a refusal before being
 * parsed. The HTTP route narrows step by step to execute_raw_request, where transport exceptions
 * become the client's own errors. Login is the one place that stores a token; a 401 or 403 on an
 * authorised call drops it and notifies the listener. The token and the JSON transport have
 * separate mutexes, so a slow exchange does not block access to the token.
 */
#include "infrastructure/api/erp_api_client.h"

#include "infrastructure/api/api_values.h"
#include "infrastructure/api/curl_transport.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace erp::infrastructure::api {

namespace {

QString normalised_base_url(const QString& api_url)
{
    QString url = api_url.trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseSensitive))
        throw std::invalid_argument(texts::kHttpsRequired.toStdString());
    return url;
}

// The token goes into a header line; a control character there cannot be sent.
bool is_sendable_token(const std::string& token)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be
    // negative, compare below 0x20 and be rejected as a control character.
    return !token.empty() && std::ranges::none_of(token, [](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        return value < 0x20 || value == 0x7f;
    });
}

bool is_authentication_refusal(int status)
{
    return status == 401 || status == 403;
}

// A request that may change data on the server: anything but a read.
bool may_change_data(const QString& method)
{
    return method != QLatin1String("GET");
}

} // namespace

// The address is checked in the first initialiser, so a bad one throws before any transport is
// created. The HTTP transport is set up even when a JSON transport is given, because raw requests
// go through it regardless.
ErpApiClient::ErpApiClient(const QString& api_url, double timeout_seconds, JsonTransport transport,
    std::shared_ptr<HttpTransport> http, std::int64_t max_answer_bytes)
    : base_url_(normalised_base_url(api_url))
    , timeout_seconds_(timeout_seconds)
    , max_answer_bytes_(max_answer_bytes)
    , transport_(std::move(transport))
    , http_(http ? std::move(http) : std::make_shared<CurlTransport>())
{
}

bool ErpApiClient::has_session() const
{
    const std::lock_guard lock(token_mutex_);
    return access_token_.has_value();
}

void ErpApiClient::clear_session()
{
    const std::lock_guard lock(token_mutex_);
    access_token_.reset();
}

void ErpApiClient::end_session()
{
    {
        // Testing and dropping the token under one lock means that of several threads refused at
        // once, one runs the listener. The block releases the lock before the listener is called;
        // the mutex is not recursive, so a listener asking has_session would otherwise deadlock.
        const std::lock_guard lock(token_mutex_);
        if (!access_token_)
            return;
        access_token_.reset();
    }
    if (session_ended_)
        session_ended_();
}

ApiLoginResult ErpApiClient::login(
    const QString& username, const QString& password, const std::optional<QUuid>& company_id)
{
    Json payload = Json::object();
    payload["username"] = encode(username.trimmed());
    payload["password"] = encode(password);
    if (company_id)
        payload["company_id"] = encode(*company_id);

    // A login whose answer was lost leaves nothing to double: it is only unreachable.
    const ApiResponse response = [&] {
        try {
            return request(QStringLiteral("POST"), QStringLiteral("/v1/auth/login"), payload);
        } catch (const ErpApiOutcomeUnknownError&) {
            throw ErpApiUnavailableError(texts::kUnreachable);
        }
    }();
    // A refused login throws without calling end_session, so a token already held stays and the
    // listener is not run.
    if (is_authentication_refusal(response.status))
        throw ErpApiAuthenticationError(detail(response.answer, texts::kLoginRefused));
    require_success(response.status, response.answer);

    const Json& answer = response.answer;
    // Read before the token is touched: an invalid company list throws and leaves the held session
    // as it was.
    std::vector<ApiCompanyChoice> companies = company_choices(answer);
    if (truthy(value_or_null(answer, "requires_company_selection"))) {
        clear_session();
        return { true, std::move(companies), std::nullopt };
    }
    const Json& token = value_or_null(answer, "access_token");
    if (!token.is_string() || token.get_ref<const std::string&>().empty())
        throw ErpApiUnavailableError(texts::kLoginAnswerIncomplete);
    if (!is_sendable_token(token.get_ref<const std::string&>())) {
        clear_session();
        throw ErpApiUnavailableError(texts::kLoginAnswerIncomplete);
    }
    {
        const std::lock_guard lock(token_mutex_);
        access_token_ = QString::fromStdString(token.get<std::string>());
    }
    // The new token is kept even when its expiry cannot be read.
    return { false, std::move(companies), parse_datetime(value_or_null(answer, "expires_at")) };
}

ApiSessionContext ErpApiClient::session_context()
{
    const ApiResponse response
        = authorized_request(QStringLiteral("GET"), QStringLiteral("/v1/company/context"));
    raise_for_authorized_response(response.status, response.answer, *this, false);
    return parse_summary(response.answer, texts::kSessionInfoInvalid, [](const Json& answer) {
        ApiSessionContext context;
        context.user_id = read_uuid(answer, "user_id");
        context.username = read_text(answer, "username");
        context.display_name = read_text(answer, "display_name");
        context.company_id = read_uuid(answer, "company_id");
        const Json& roles = required_value(answer, "role_codes");
        if (!roles.is_array())
            throw MalformedAnswer();
        // A role that is neither text nor a number is kept as its JSON text, so true becomes
        // "true" and null becomes "null".
        for (const Json& role : roles)
            context.role_codes.insert(role.is_string() || role.is_number()
                    ? text_of(role)
                    : QString::fromStdString(role.dump()));
        context.expires_at = read_required_datetime(answer, "expires_at");
        return context;
    });
}

ApiHeaders ErpApiClient::authorization_headers() const
{
    std::optional<QString> token;
    {
        // The lock covers just the copy. A request that already has its copy goes out with it even
        // if another thread clears the session meanwhile.
        const std::lock_guard lock(token_mutex_);
        token = access_token_;
    }
    if (!token)
        throw ErpApiAuthenticationError(texts::kNoSession);
    return { { QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token } };
}

ApiResponse ErpApiClient::authorized_request(const QString& method, const QString& path,
    const std::optional<Json>& payload, StreamedArrays streamed)
{
    return request(method, path, payload, authorization_headers(), streamed);
}

ApiResponse ErpApiClient::request(const QString& method, const QString& path,
    const std::optional<Json>& payload, const ApiHeaders& headers, StreamedArrays streamed)
{
    if (transport_) {
        // Held until the transport returns, which is what limits it to one call at a time.
        const std::lock_guard lock(json_transport_mutex_);
        return transport_(method, url(path), headers, payload);
    }
    return http_transport(method, url(path), headers, payload, streamed);
}

ApiResponse ErpApiClient::http_transport(const QString& method, const QString& url,
    const ApiHeaders& headers, const std::optional<Json>& payload, StreamedArrays streamed)
{
    HttpRequest prepared { method, url,
        { { QStringLiteral("Accept"), QStringLiteral("application/json") } }, std::nullopt,
        timeout_seconds_ };
    prepared.headers.insert(prepared.headers.end(), headers.begin(), headers.end());
    if (payload) {
        prepared.body = json_body(*payload);
        prepared.headers.emplace_back(
            QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    }
    return execute_json_request(prepared, streamed);
}

ApiResponse ErpApiClient::execute_json_request(const HttpRequest& request, StreamedArrays streamed)
{
    HttpResponse response = execute_raw_request(request);
    // Refusals are decoded whole even when arrays were to be streamed, so a 404 still offers its
    // detail to the error handling.
    if (streamed.size() > 0 && response.status >= 200 && response.status <= 299) {
        Answer answer = decode_streamed(std::move(response.body), streamed);
        return { response.status, std::move(answer.object), std::move(answer.arrays) };
    }
    return { response.status, decode_json(response.body) };
}

HttpResponse ErpApiClient::execute_raw_request(
    const HttpRequest& request, const QString& unreachable_text)
{
    HttpRequest bounded = request;
    // Replaces whatever limit the caller put in the request. A body sink without
    // max_streamed_bytes of its own falls back to this value too.
    bounded.max_answer_bytes = max_answer_bytes_;
    // The specific exceptions derive from TransportFailure, so its handler must stay last or it
    // would catch them all. A lost answer depends on the method: for GET it is merely unreachable,
    // for POST the outcome is unknown.
    try {
        return http_->send(bounded);
    } catch (const AnswerTooLarge&) {
        throw ErpApiUnavailableError(texts::kAnswerTooLarge);
    } catch (const CertificateRefused&) {
        throw ErpApiUnavailableError(texts::kCertificateRefused);
    } catch (const AnswerNotReceived&) {
        if (may_change_data(request.method))
            throw ErpApiOutcomeUnknownError(texts::kOutcomeUnknown);
        throw ErpApiUnavailableError(unreachable_text);
    } catch (const TransportFailure&) {
        throw ErpApiUnavailableError(unreachable_text);
    }
}

void raise_for_authorized_response(
    int status, const Json& answer, ErpApiClient& client, bool server_detail)
{
    if (is_authentication_refusal(status)) {
        // Runs before the throw, so by the time the caller sees the exception the token is gone
        // and the listener has finished.
        client.end_session();
        throw ErpApiAuthenticationError(
            server_detail ? detail(answer, texts::kSessionEnded) : texts::kSessionEnded);
    }
    require_success(status, answer);
}

std::vector<ApiCompanyChoice> company_choices(const Json& answer)
{
    // Stays null when the answer is not an object, which then fails below. Thus {} gives an empty
    // list, while [] or {"companies": null} throws.
    const Json* companies = nullptr;
    if (answer.is_object()) {
        const auto found = answer.find("companies");
        if (found == answer.end())
            return {};
        companies = &*found;
    }
    if (!companies || !companies->is_array())
        throw ErpApiUnavailableError(texts::kCompanyListInvalid);
    std::vector<ApiCompanyChoice> choices;
    for (const Json& company : *companies) {
        if (!company.is_object())
            continue;
        choices.push_back(parse_summary(company, texts::kCompanyListInvalid, [](const Json& item) {
            return ApiCompanyChoice { read_uuid(item, "id"), read_text(item, "name") };
        }));
    }
    return choices;
}

} // namespace erp::infrastructure::api
