#include "infrastructure/api/curl_transport.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <curl/curl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <utility>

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

// What has arrived of the answer. The callbacks run inside libcurl, so nothing may be thrown
// through them: a failure is noted and the transfer ended by a short count.
struct Receipt {
    CURL* curl;
    const HttpRequest* request;
    QByteArray body;
    std::int64_t received = 0;
    bool too_large = false;
    bool out_of_memory = false;
    bool header_block_complete = false;
};

bool is_success(long status)
{
    return status >= 200 && status <= 299;
}

size_t take_body(char* data, size_t size, size_t count, void* target)
{
    auto* receipt = static_cast<Receipt*>(target);
    const size_t bytes = size * count;
    long status = 0;
    const bool sink = receipt->request->body_sink
        && curl_easy_getinfo(receipt->curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK
        && is_success(status);
    const std::int64_t limit = receipt->request->limit_for(sink);
    if (static_cast<std::uint64_t>(bytes) > static_cast<std::uint64_t>(limit - receipt->received)) {
        receipt->too_large = true;
        return 0;
    }
    receipt->received += static_cast<std::int64_t>(bytes);
    try {
        if (sink)
            return receipt->request->body_sink(data, bytes) ? bytes : 0;
        if (receipt->body.isEmpty()) {
            // A declared length is taken at once, so the body is not grown (and copied) in steps.
            curl_off_t declared = -1;
            if (curl_easy_getinfo(receipt->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared)
                    == CURLE_OK
                && declared > 0 && declared <= limit)
                receipt->body.reserve(static_cast<qsizetype>(declared));
        }
        receipt->body.append(data, static_cast<qsizetype>(bytes));
    } catch (const std::bad_alloc&) {
        receipt->out_of_memory = true;
        return 0;
    } catch (...) {
        return 0; // the sink's own failure: the transfer ends as a write error
    }
    return bytes;
}

// A body read from its file while it is sent.
struct Upload {
    QFile file;
    std::int64_t size = 0;
    std::int64_t remaining = 0;
};

size_t give_body(char* buffer, size_t size, size_t count, void* source)
{
    auto* upload = static_cast<Upload*>(source);
    const qint64 room = std::min<qint64>(static_cast<qint64>(size * count), upload->remaining);
    if (room == 0)
        return 0;
    const qint64 read = upload->file.read(buffer, room);
    if (read <= 0)
        return CURL_READFUNC_ABORT; // unreadable, or shorter than when the exchange started
    upload->remaining -= read;
    return static_cast<size_t>(read);
}

int seek_body(void* source, curl_off_t offset, int origin)
{
    auto* upload = static_cast<Upload*>(source);
    if (origin != SEEK_SET || offset < 0 || offset > upload->size || !upload->file.seek(offset))
        return CURL_SEEKFUNC_FAIL;
    upload->remaining = upload->size - offset;
    return CURL_SEEKFUNC_OK;
}

// Called once per header line; the blank line that ends a block is the only proof that the
// head of the answer arrived whole. A status line (also of a 1xx answer) starts a new block.
size_t take_header(char* data, size_t size, size_t count, void* target)
{
    auto* receipt = static_cast<Receipt*>(target);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/"))
        receipt->header_block_complete = false;
    else if (line == "\r\n" || line == "\n")
        receipt->header_block_complete = true;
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

// The system's trust store as this libcurl finds it: the bundle to name instead of the
// compiled-in one (no value: keep that), and whether the compiled-in folder is missing here.
struct SystemTrust {
    std::optional<std::string> file;
    bool drop_folder = false;
};

const SystemTrust& system_trust()
{
    static const SystemTrust trust = [] {
        QString compiled_file;
        QString compiled_folder;
#if LIBCURL_VERSION_NUM >= 0x075400 // 7.84.0: the compiled-in places can be asked for
        if (CURL* probe = curl_easy_init()) {
            char* file = nullptr;
            char* folder = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &file) == CURLE_OK && file)
                compiled_file = QFile::decodeName(file);
            if (curl_easy_getinfo(probe, CURLINFO_CAPATH, &folder) == CURLE_OK && folder)
                compiled_folder = QFile::decodeName(folder);
            curl_easy_cleanup(probe);
        }
#endif
        SystemTrust result;
        if (const auto file = fallback_ca_file(compiled_file)) {
            result.file = QFile::encodeName(*file).toStdString();
            result.drop_folder = !compiled_folder.isEmpty() && !QFileInfo(compiled_folder).isDir();
        }
        return result;
    }();
    return trust;
}

} // namespace

std::optional<QString> fallback_ca_file(
    const QString& compiled_default, const QStringList& candidates)
{
    if (!compiled_default.isEmpty() && QFileInfo(compiled_default).isFile())
        return std::nullopt;
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return std::nullopt;
}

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
    // A server that keeps dripping bytes never trips the idle time-out; this bounds the whole.
    const long whole_ms
        = std::max(1L, std::lround(timeout * HttpRequest::kWholeExchangeTimeouts * 1000.0));
    // The larger of the two limits; the body callback applies the one that counts.
    const std::int64_t declared_limit
        = std::max(request.limit_for(false), request.limit_for(bool(request.body_sink)));

    const std::string url = request.url.toStdString();
    const std::string method = request.method.toStdString();
    std::string ca_file;
    Receipt receipt { curl, &request, {} };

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
        ca_file = QFile::encodeName(*ca_file_).toStdString();
        check(curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file.c_str()));
        check(curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr));
    } else if (const SystemTrust& trust = system_trust(); trust.file) {
        check(curl_easy_setopt(curl, CURLOPT_CAINFO, trust.file->c_str()));
        if (trust.drop_folder)
            check(curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr));
    }
    check(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connect_ms));
    check(curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, whole_ms));
    // A declared length above the limit is refused before its body is read.
    check(
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(declared_limit)));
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
    check(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &take_body));
    check(curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receipt));
    check(curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &take_header));
    check(curl_easy_setopt(curl, CURLOPT_HEADERDATA, &receipt));

    Upload upload;
    if (request.body_file) {
        upload.file.setFileName(*request.body_file);
        if (!upload.file.open(QIODevice::ReadOnly))
            throw TransportFailure("the file to send cannot be read");
        upload.size = upload.file.size();
        upload.remaining = upload.size;
        check(curl_easy_setopt(curl, CURLOPT_POST, 1L));
        check(curl_easy_setopt(
            curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload.size)));
        check(curl_easy_setopt(curl, CURLOPT_READFUNCTION, &give_body));
        check(curl_easy_setopt(curl, CURLOPT_READDATA, &upload));
        check(curl_easy_setopt(curl, CURLOPT_SEEKFUNCTION, &seek_body));
        check(curl_easy_setopt(curl, CURLOPT_SEEKDATA, &upload));
        if (method != "POST")
            check(curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str()));
    } else if (request.body) {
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

    const CURLcode outcome = curl_easy_perform(curl);
    if (receipt.too_large || outcome == CURLE_FILESIZE_EXCEEDED)
        throw AnswerTooLarge("the answer is larger than allowed");
    if (receipt.out_of_memory)
        throw TransportFailure("out of memory for the answer");
    check(outcome);
    if (!receipt.header_block_complete)
        throw TransportFailure("the answer's head is incomplete");
    long status = 0;
    check(curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status));
    receipt.body.squeeze(); // an answer of unknown length may have grown beyond its size
    return { static_cast<int>(status), std::move(receipt.body) };
}

} // namespace erp::infrastructure::api
