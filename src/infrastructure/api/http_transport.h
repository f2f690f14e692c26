#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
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
    // Bounds connecting and every wait for data; the whole exchange may take
    // kWholeExchangeTimeouts times as long.
    double timeout_seconds = 15.0;
    // Follows up to five redirects, each only to an https address; otherwise a redirect is
    // the answer.
    bool follow_redirects = false;
    // The largest answer body held.
    std::int64_t max_answer_bytes = kDefaultMaxAnswerBytes;
    // When set, the body of a 2xx answer is handed over here as it arrives instead of being
    // held in HttpResponse::body; returning false ends the exchange as a failure. The body of
    // any other status is held as usual.
    std::function<bool(const char* data, std::size_t size)> body_sink {};
    // The largest 2xx body handed to body_sink; no value: max_answer_bytes.
    std::optional<std::int64_t> max_streamed_bytes {};
    // Instead of `body`: the content of this file, read as it is sent, its length taken when
    // the exchange starts. A file that cannot be read, or comes out shorter, fails the exchange.
    std::optional<QString> body_file {};

    // The limit of a body that goes to body_sink when `sink` is true, else of a held one.
    std::int64_t limit_for(bool sink) const
    {
        return std::max<std::int64_t>(
            0, sink ? max_streamed_bytes.value_or(max_answer_bytes) : max_answer_bytes);
    }

    static constexpr std::int64_t kDefaultMaxAnswerBytes = 32 * 1024 * 1024;
    static constexpr double kWholeExchangeTimeouts = 4.0;
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
};

// The connection, TLS or a time-out failed, or the answer came incomplete; the client turns
// it into its own sentence.
class TransportFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The answer's body went beyond the request's limit for it.
class AnswerTooLarge : public TransportFailure {
public:
    using TransportFailure::TransportFailure;
};

// The request went out (its head at least), but no complete answer came back: a time-out, a
// connection cut, an answer broken off. The server may have acted on it.
class AnswerNotReceived : public TransportFailure {
public:
    using TransportFailure::TransportFailure;
};

// TLS refused the server: its certificate does not verify against the trusted authorities (or
// the trusted authorities could not be read), or its name does not match the address. Nothing
// was sent.
class CertificateRefused : public TransportFailure {
public:
    using TransportFailure::TransportFailure;
};

// Carries one raw exchange, blocking until the whole answer is in.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Any status is a response; throws TransportFailure when no complete answer arrives
    // (AnswerNotReceived once the request went out, CertificateRefused for an untrusted server).
    virtual HttpResponse send(const HttpRequest& request) = 0;
};

} // namespace erp::infrastructure::api
