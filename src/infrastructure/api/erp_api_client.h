#pragma once

#include "infrastructure/api/api_errors.h"
#include "infrastructure/api/api_json.h"
#include "infrastructure/api/api_records.h"
#include "infrastructure/api/http_transport.h"

#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

namespace erp::infrastructure::api {

// The HTTPS client of the central ERP server. Every operation is one synchronous request on
// the calling thread; nothing is retried, cached or pooled. The bearer token lives only in
// this object's memory. Used on the GUI thread only, so it has no lock.
class ErpApiClient {
public:
    static constexpr double kDefaultTimeoutSeconds = 15.0;

    // `api_url` is trimmed and loses every trailing "/"; unless it then begins with
    // "https://" this throws std::invalid_argument (not an ErpError) with the sentence
    // "Merkezi ERP API adresi HTTPS ile başlamalıdır.". Without `transport` the JSON exchanges
    // go over `http`; without `http` over libcurl with the system's trust store.
    explicit ErpApiClient(const QString& api_url, double timeout_seconds = kDefaultTimeoutSeconds,
        JsonTransport transport = {}, std::shared_ptr<HttpTransport> http = {});

    ErpApiClient(const ErpApiClient&) = delete;
    ErpApiClient& operator=(const ErpApiClient&) = delete;

    const QString& base_url() const { return base_url_; }
    double timeout_seconds() const { return timeout_seconds_; }
    bool has_session() const { return access_token_.has_value(); }

    // Drops the token; every later authorised call fails at once.
    void clear_session();
    // Sends no token. A company choice asked for drops the held token; an answered token
    // replaces it.
    ApiLoginResult login(const QString& username, const QString& password,
        const std::optional<QUuid>& company_id = std::nullopt);
    ApiSessionContext session_context();

    // ---- Shared by the endpoint operations ----

    // Fails with "Geçerli bir sunucu oturumu bulunamadı." before sending when no token is
    // held; otherwise sends the single header Authorization: Bearer <token>.
    ApiResponse authorized_request(const QString& method, const QString& path,
        const std::optional<Json>& payload = std::nullopt);
    // Through the transport, to the base URL followed by `path` (which begins with "/v1/").
    ApiResponse request(const QString& method, const QString& path,
        const std::optional<Json>& payload = std::nullopt, const ApiHeaders& headers = {});
    // The default JSON transport: Accept, the given headers, and a UTF-8 JSON body with its
    // Content-Type when there is a payload.
    ApiResponse http_transport(const QString& method, const QString& url, const ApiHeaders& headers,
        const std::optional<Json>& payload);
    // A prepared request with a raw body; the answer decoded as JSON whatever its status.
    ApiResponse execute_json_request(const HttpRequest& request);
    // A raw exchange; a transport failure becomes ErpApiUnavailableError(`unreachable_text`).
    HttpResponse execute_raw_request(
        const HttpRequest& request, const QString& unreachable_text = texts::kUnreachable);
    // The Authorization header, or the no-session error.
    ApiHeaders authorization_headers() const;
    // The base URL followed by `path`.
    QString url(const QString& path) const { return base_url_ + path; }

private:
    QString base_url_;
    double timeout_seconds_;
    JsonTransport transport_;
    std::shared_ptr<HttpTransport> http_;
    std::optional<QString> access_token_;
};

// Applied to every answer of an authorised call before it is read: 401 and 403 drop the token
// and give ErpApiAuthenticationError with the server's detail (or, with `server_detail` false,
// always) "Oturumunuz sona erdi. Lütfen tekrar giriş yapın."; then require_success.
void raise_for_authorized_response(
    int status, const Json& answer, ErpApiClient& client, bool server_detail = true);

// The `companies` of a login answer; absent is empty, elements that are not objects are
// skipped, anything else wrong is "Merkezi ERP şirket listesi geçersiz.".
std::vector<ApiCompanyChoice> company_choices(const Json& answer);

} // namespace erp::infrastructure::api
