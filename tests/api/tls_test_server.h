#pragma once

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace erp::testing {

// A certificate authority and a server certificate for 127.0.0.1 and localhost, made with the
// openssl program in a temporary folder, plus a second authority that signed nothing here.
class TestCertificates {
public:
    TestCertificates();
    bool ok() const { return ok_; }
    std::string ca_file() const { return path("ca.crt"); }
    std::string other_ca_file() const { return path("other-ca.crt"); }
    std::string certificate_file() const { return path("server.crt"); }
    std::string key_file() const { return path("server.key"); }

private:
    std::string path(const char* name) const;
    QTemporaryDir folder_;
    bool ok_ = false;
};

// An HTTPS server on a loopback port, serving on its own thread until destroyed. Each
// connection may carry several requests; the handler gets the raw request (head and body) and
// returns the raw response, or no value to stay silent until the client gives up.
class TlsTestServer {
public:
    using Handler = std::function<std::optional<std::string>(const std::string& request)>;

    // With `silent_handshake` connections are accepted but TLS never starts.
    TlsTestServer(
        const TestCertificates& certificates, Handler handler, bool silent_handshake = false);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    // Sends each reply in pieces of `bytes` with `pause` after each; set before the first request.
    void trickle(std::size_t bytes, std::chrono::milliseconds pause)
    {
        trickle_bytes_ = bytes;
        trickle_pause_ = pause;
    }

    // Hangs up after each reply, as a server that breaks off in the middle of an answer.
    void close_after_reply() { close_after_reply_ = true; }

    int port() const { return port_; }
    std::string url(const std::string& path = {}) const;
    int connections() const;
    std::vector<std::string> requests() const;

    // A complete HTTP/1.1 response with a body.
    static std::string response(int status, const std::string& reason, const std::string& body,
        const std::string& extra_headers = {});

private:
    void serve();
    void serve_connection(int socket);
    bool wait_readable(int socket) const;
    void wait_for_hangup(int socket) const;

    Handler handler_;
    bool silent_handshake_;
    void* context_ = nullptr; // SSL_CTX
    int listener_ = -1;
    int port_ = 0;
    std::atomic<std::size_t> trickle_bytes_ { 0 };
    std::atomic<std::chrono::milliseconds> trickle_pause_ { std::chrono::milliseconds(0) };
    std::atomic<bool> close_after_reply_ { false };
    std::atomic<bool> stop_ { false };
    mutable std::mutex mutex_;
    int connections_ = 0;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace erp::testing
