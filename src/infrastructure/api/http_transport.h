#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace erp::infrastructure::api {

// Request headers in the order they are sent.
using ApiHeaders = std::vector<std::pair<QString, QString>>;

// One HTTPS exchange with a raw body.
struct HttpRequest {
    QString method; // "GET", "POST", "PUT", "PATCH" or "DELETE"
    QString url; // absolute
    ApiHeaders headers;
    std::optional<QByteArray> body {}; // no value: the request has no body
    // Bounds connecting and every wait for data, not the whole exchange.
    double timeout_seconds = 15.0;
    // Follows up to five redirects, each only to an https address; otherwise a redirect is
    // the answer.
    bool follow_redirects = false;
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
};

// The connection, TLS or a time-out failed; the client turns it into its own sentence.
class TransportFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Carries one raw exchange, blocking until the whole answer is in.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Any status is a response; throws TransportFailure when no answer arrives.
    virtual HttpResponse send(const HttpRequest& request) = 0;
};

} // namespace erp::infrastructure::api
