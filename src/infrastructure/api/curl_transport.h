#pragma once

#include "infrastructure/api/http_transport.h"

#include <QString>
#include <QStringList>
#include <memory>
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
// redirects are followed only when the request asks (and only to https), and the time-out
// bounds connecting (TLS included) and each wait for data, a few times it the whole exchange.
// An answer counts only with its whole head; a body beyond the request's limit is refused.
// A GET reuses a connection a finished GET left open (libcurl may send a read again on a new
// connection when the kept one turns out closed); every other request opens its own and closes
// it, so a write is never sent twice. Safe to call from several threads at once.
class CurlTransport final : public HttpTransport {
public:
    // Without `ca_file` the system's trust store verifies the server (see fallback_ca_file);
    // with it, only the certificates of that file do.
    explicit CurlTransport(std::optional<QString> ca_file = std::nullopt);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HttpResponse send(const HttpRequest& request) override;

private:
    struct KeptConnections; // the GETs' connections, shared between threads

    std::optional<QString> ca_file_;
    std::unique_ptr<KeptConnections> kept_;
};

} // namespace erp::infrastructure::api
