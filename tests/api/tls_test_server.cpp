/*
 * Runs a small HTTPS server on the loopback address for client tests, with certificates made
 * through the openssl command line. A TestCertificates object has to come first, since
 * TlsTestServer loads its files on construction. One background thread then accepts connections
 * one at a time, records each complete request and sends back what the handler returns. That
 * thread and the test share the request list and connection counter under a mutex. Destruction
 * stops the thread before its socket and TLS context are released.
 */
#include "tls_test_server.h"

#include <QFile>
#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace erp::testing {

namespace {

const char* const kConfig = R"([req]
distinguished_name = dn
prompt = no
[dn]
CN = Velkordin Test
[v3_ca]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[v3_server]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1,DNS:localhost
authorityKeyIdentifier = keyid
)";

bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string lower(std::string text)
{
    // tolower() is undefined for negative char values, hence the cast to unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

TestCertificates::TestCertificates()
{
    if (!folder_.isValid())
        return;
    QFile config(QString::fromStdString(path("openssl.cnf")));
    if (!config.open(QIODevice::WriteOnly) || config.write(kConfig) < 0)
        return;
    // Flushes the text to the file before the openssl processes read it.
    config.close();
    const std::string cd = "cd '" + folder_.path().toStdString() + "' && ";
    // -nodes leaves the key without a passphrase, so nothing has to ask for one.
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // Stops at the first failure. The first CA has to exist before it can sign server.crt. The
    // other CA signs nothing here, so a client that trusts only that one must reject the server.
    ok_ = run(cd + "openssl req -x509 -new" + key
              + " -keyout ca.key -out ca.crt -days 2 -config openssl.cnf -extensions v3_ca"
                " -subj '/CN=Velkordin Test CA'")
        && run(cd + "openssl req -x509 -new" + key
            + " -keyout other-ca.key -out other-ca.crt -days 2 -config openssl.cnf"
              " -extensions v3_ca -subj '/CN=Velkordin Other CA'")
        && run(cd + "openssl req -new" + key
            + " -keyout server.key -out server.csr -config openssl.cnf -subj '/CN=localhost'")
        && run(cd
            + "openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -set_serial 2"
              " -days 2 -out server.crt -extfile openssl.cnf -extensions v3_server");
}

std::string TestCertificates::path(const char* name) const
{
    return folder_.filePath(QString::fromLatin1(name)).toStdString();
}

TlsTestServer::TlsTestServer(
    const TestCertificates& certificates, Handler handler, bool silent_handshake)
    : handler_(std::move(handler))
    , silent_handshake_(silent_handshake)
{
    std::signal(SIGPIPE, SIG_IGN); // a client that hangs up must not end the test program
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context
        || SSL_CTX_use_certificate_chain_file(context, certificates.certificate_file().c_str()) != 1
        || SSL_CTX_use_PrivateKey_file(context, certificates.key_file().c_str(), SSL_FILETYPE_PEM)
            != 1) {
        // The destructor does not run when a constructor throws, so each failure path frees what
        // it holds.
        SSL_CTX_free(context);
        throw std::runtime_error("test server certificate not usable");
    }
    context_ = context;

    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname() reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::listen(listener_, 8) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ >= 0)
            ::close(listener_);
        SSL_CTX_free(context);
        throw std::runtime_error("test server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because serve() uses the context and listener set above.
    thread_ = std::thread([this] { serve(); });
}

TlsTestServer::~TlsTestServer()
{
    // The thread must have ended before the listener and context it uses are released.
    stop_ = true;
    thread_.join();
    ::close(listener_);
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string TlsTestServer::url(const std::string& path) const
{
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

int TlsTestServer::connections() const
{
    std::lock_guard lock(mutex_);
    return connections_;
}

std::vector<std::string> TlsTestServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string TlsTestServer::response(int status, const std::string& reason, const std::string& body,
    const std::string& extra_headers)
{
    // Each extra header must bring its own \r\n, as the \r\n after them closes the head. A body of
    // "{}" gives Content-Length 2.
    return "HTTP/1.1 " + std::to_string(status) + " " + reason
        + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size())
        + "\r\n" + extra_headers + "\r\n" + body;
}

// True when the socket has something to read (data or the peer's close); false once stopped.
bool TlsTestServer::wait_readable(int socket) const
{
    while (!stop_) {
        pollfd entry { socket, POLLIN, 0 };
        // Waits at most 20 ms at a time, so that a set stop_ is noticed soon.
        if (::poll(&entry, 1, 20) > 0)
            return true;
    }
    return false;
}

// Reads and drops whatever comes until the client hangs up or the server stops.
void TlsTestServer::wait_for_hangup(int socket) const
{
    char chunk[4096];
    while (wait_readable(socket)) {
        if (::recv(socket, chunk, sizeof(chunk), 0) <= 0)
            return;
    }
}

void TlsTestServer::serve()
{
    while (!stop_) {
        if (!wait_readable(listener_))
            break;
        const int socket = ::accept(listener_, nullptr, nullptr);
        if (socket < 0)
            continue;
        {
            // Counted before the handshake, so connections whose handshake fails are included.
            std::lock_guard lock(mutex_);
            ++connections_;
        }
        if (silent_handshake_)
            wait_for_hangup(socket);
        else
            serve_connection(socket);
        ::close(socket);
    }
}

void TlsTestServer::serve_connection(int socket)
{
    // Blocking TLS calls do not look at stop_, so a stalled read or write is cut off after 5
    // seconds and cannot hold up the destructor's join for good.
    timeval limit { 5, 0 };
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(ssl, socket);
    if (SSL_accept(ssl) != 1) { // e.g. a client that does not trust the certificate
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    // Kept across requests: bytes read past the end of one request belong to the next.
    std::string buffer;
    char chunk[16384];
    for (;;) {
        // One request: the head, then as many body bytes as Content-Length says.
        std::size_t head_end;
        while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos) {
            // OpenSSL may already hold decrypted bytes, which poll() on the socket cannot see.
            if (SSL_pending(ssl) == 0 && !wait_readable(socket))
                break;
            const int read = SSL_read(ssl, chunk, sizeof(chunk));
            if (read <= 0)
                break;
            buffer.append(chunk, static_cast<std::size_t>(read));
        }
        if (head_end == std::string::npos)
            break;
        std::size_t body_length = 0;
        const std::string head = lower(buffer.substr(0, head_end));
        // The search text is 17 characters long with its leading line break, so at + 17 is where
        // the number's text starts.
        if (const auto at = head.find("\r\ncontent-length:"); at != std::string::npos)
            body_length = std::stoul(head.substr(at + 17));
        // The 4 is the \r\n\r\n after the head: "GET / HTTP/1.1\r\n\r\n" has head_end 14 and,
        // without a body, total 18.
        const std::size_t total = head_end + 4 + body_length;
        bool complete = true;
        while (buffer.size() < total) {
            const int read = SSL_read(ssl, chunk, sizeof(chunk));
            if (read <= 0) {
                complete = false;
                break;
            }
            buffer.append(chunk, static_cast<std::size_t>(read));
        }
        if (!complete)
            break;
        const std::string request = buffer.substr(0, total);
        buffer.erase(0, total);
        {
            std::lock_guard lock(mutex_);
            // Recorded before the reply goes out, so a client that has its answer can rely on
            // requests() holding the request.
            requests_.push_back(request);
        }
        // Runs on the server thread without the lock held, so the handler may call requests(). An
        // empty result keeps the connection open and unanswered.
        const std::optional<std::string> reply = handler_(request);
        if (!reply) {
            wait_for_hangup(socket);
            break;
        }
        // With trickle_bytes_ at 4, a 10 byte reply goes out as 4, 4 and 2 bytes with a pause
        // after each; 0 sends it in one piece.
        const std::size_t piece = trickle_bytes_ ? trickle_bytes_.load() : reply->size();
        bool written = true;
        for (std::size_t at = 0; written && at < reply->size(); at += piece) {
            const auto size = static_cast<int>(std::min(piece, reply->size() - at));
            written = SSL_write(ssl, reply->data() + at, size) > 0;
            if (trickle_bytes_)
                std::this_thread::sleep_for(trickle_pause_.load());
        }
        if (!written || close_after_reply_)
            break;
    }
    SSL_shutdown(ssl);
    ERR_clear_error();
    SSL_free(ssl);
}

} // namespace erp::testing
