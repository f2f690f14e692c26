#include "infrastructure/api/curl_transport.h"

#include <chrono>
#include <cmath>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <string>

namespace erp::infrastructure::api {

namespace {

void ensure_curl_initialised()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw TransportFailure("libcurl could not be initialised");
    });
}

size_t append_body(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// A header line must stay one line: a CR, LF or NUL would let a value start another header.
bool is_single_line(const QString& text)
{
    return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QChar(0));
}

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct EasyFree {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// The idle time-out: no byte moved in either direction for the whole period. It counts from
// the end of the connection phase, which the connect time-out bounds on its own.
struct IdleWatch {
    CURL* curl;
    std::chrono::steady_clock::duration limit;
    bool connected = false;
    std::chrono::steady_clock::time_point last_activity = std::chrono::steady_clock::now();
};

// Any bytes in or out on the connection, head and TLS records included, count as activity.
int note_traffic(CURL*, curl_infotype type, char*, size_t, void* target)
{
    if (type != CURLINFO_TEXT)
        static_cast<IdleWatch*>(target)->last_activity = std::chrono::steady_clock::now();
    return 0;
}

int watch_idle(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* watch = static_cast<IdleWatch*>(target);
    const auto now = std::chrono::steady_clock::now();
    if (!watch->connected) {
        curl_off_t connected_after = 0; // microseconds until TLS was up; 0 while connecting
        if (curl_easy_getinfo(watch->curl, CURLINFO_APPCONNECT_TIME_T, &connected_after) != CURLE_OK
            || connected_after == 0)
            return 0;
        watch->connected = true;
        watch->last_activity = now;
    }
    return now - watch->last_activity >= watch->limit ? 1 : 0; // 1 aborts the transfer
}

void check(CURLcode code)
{
    if (code != CURLE_OK)
        throw TransportFailure(curl_easy_strerror(code));
}

} // namespace

CurlTransport::CurlTransport(std::optional<QString> ca_file)
    : ca_file_(std::move(ca_file))
{
}

HttpResponse CurlTransport::send(const HttpRequest& request)
{
    ensure_curl_initialised();
    std::unique_ptr<CURL, EasyFree> handle(curl_easy_init());
    if (!handle)
        throw TransportFailure("libcurl could not create a request");
    CURL* const curl = handle.get();

    std::unique_ptr<curl_slist, SlistFree> header_list;
    const auto add_header = [&](const std::string& line) {
        curl_slist* extended = curl_slist_append(header_list.get(), line.c_str());
        if (!extended)
            throw TransportFailure("out of memory for a header");
        (void)header_list.release();
        header_list.reset(extended);
    };
    bool has_content_type = false;
    for (const auto& [name, value] : request.headers) {
        if (name.isEmpty() || name.contains(QLatin1Char(':')) || !is_single_line(name)
            || !is_single_line(value))
            throw TransportFailure("a header cannot be sent");
        has_content_type = has_content_type
            || name.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0;
        add_header((name + QStringLiteral(": ") + value).toStdString());
    }
    // libcurl would add a form content type to a body and "Expect" to a large one.
    if (!has_content_type)
        add_header("Content-Type:");
    add_header("Expect:");

    const double timeout = std::isfinite(request.timeout_seconds) && request.timeout_seconds > 0
        ? request.timeout_seconds
        : 15.0;
    const long connect_ms = std::max(1L, std::lround(timeout * 1000.0));

    const std::string url = request.url.toStdString();
    const std::string method = request.method.toStdString();
    std::string ca_file;
    std::string answer;

    check(curl_easy_setopt(curl, CURLOPT_URL, url.c_str()));
    check(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https"));
    check(curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L));
    if (request.follow_redirects) {
        check(curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L));
        check(curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
    }
    check(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
    check(curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L));
    check(curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L));
    check(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L));
    check(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L));
    if (ca_file_) {
        ca_file = ca_file_->toStdString();
        check(curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file.c_str()));
        check(curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr));
    }
    check(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connect_ms));
    // Idle time-out: libcurl reports progress at least once a second while it waits, so an
    // idle exchange ends within a second after the period.
    IdleWatch idle { curl,
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(timeout)) };
    check(curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &watch_idle));
    check(curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &idle));
    check(curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L));
    // The traffic is only timed, never kept or written anywhere.
    check(curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &note_traffic));
    check(curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &idle));
    check(curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L));
    check(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, header_list.get()));
    check(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &append_body));
    check(curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer));

    if (request.body) {
        check(curl_easy_setopt(
            curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size())));
        check(curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->constData()));
        if (method != "POST")
            check(curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str()));
    } else if (method == "POST") {
        // A POST without a body still says so: an empty body of length 0.
        check(curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t { 0 }));
        check(curl_easy_setopt(curl, CURLOPT_POSTFIELDS, ""));
    } else {
        check(curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L));
        if (method != "GET")
            check(curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str()));
    }

    check(curl_easy_perform(curl));
    long status = 0;
    check(curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status));
    return { static_cast<int>(status), QByteArray::fromStdString(answer) };
}

} // namespace erp::infrastructure::api
