#pragma once

#include "infrastructure/api/http_transport.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace erp::infrastructure::api {

// The usual places of the system's bundle of trusted certificates, most common first.
inline const QStringList kSystemCaFiles { QStringLiteral("/etc/ssl/certs/ca-certificates.crt"),
    QStringLiteral("/etc/pki/tls/certs/ca-bundle.crt"), QStringLiteral("/etc/ssl/ca-bundle.pem"),
    QStringLiteral("/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem"),
    QStringLiteral("/etc/pki/tls/cacert.pem"), QStringLiteral("/etc/ssl/cert.pem") };

// The bundle to name when the program names none: no value while libcurl's compiled-in bundle
// `compiled_default` exists; else (a libcurl built for another system, as the package brings
// its own, or one without a compiled-in bundle) the first of `candidates` that exists, or no
// value when none does.
std::optional<QString> fallback_ca_file(
    const QString& compiled_default, const QStringList& candidates = kSystemCaFiles);

// HTTPS over libcurl's blocking interface: the server's certificate and name are verified,
// redirects are followed only when the request asks (and only to https), every request opens
// its own connection, and the time-out bounds connecting (TLS included) and each wait for data,
// a few times it the whole exchange. An answer counts only with its whole head; a body beyond
// the request's limit is refused. Each request has its own handle: several threads may send at
// once.
class CurlTransport final : public HttpTransport {
public:
    // Without `ca_file` the system's trust store verifies the server (see fallback_ca_file);
    // with it, only the certificates of that file do.
    explicit CurlTransport(std::optional<QString> ca_file = std::nullopt);

    HttpResponse send(const HttpRequest& request) override;

private:
    std::optional<QString> ca_file_;
};

} // namespace erp::infrastructure::api
