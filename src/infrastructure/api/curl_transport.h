#pragma once

#include "infrastructure/api/http_transport.h"

#include <QString>
#include <optional>

namespace erp::infrastructure::api {

// HTTPS over libcurl's blocking interface: the server's certificate and name are verified,
// redirects are followed only when the request asks (and only to https), every request opens
// its own connection, and the time-out bounds connecting (TLS included) and each wait for data.
class CurlTransport final : public HttpTransport {
public:
    // Without `ca_file` the system's trust store verifies the server; with it, only the
    // certificates of that file do.
    explicit CurlTransport(std::optional<QString> ca_file = std::nullopt);

    HttpResponse send(const HttpRequest& request) override;

private:
    std::optional<QString> ca_file_;
};

} // namespace erp::infrastructure::api
