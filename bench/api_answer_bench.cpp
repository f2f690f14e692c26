// What the central client's memory costs for a large answer: a list of parties, a cash box's
// statement and a list of documents of 1, 8 and 32 MiB read from memory into their records,
// with the peak of the heap the read holds above what was live before (the answer's own bytes,
// as the transport received them, included), per byte of the answer; and the same for
// answers that are mostly structure, as a hostile server would send them, which are refused.
//
// The heap is counted by replacing malloc and its family with glibc's own functions behind a
// counter, so every allocation counts: Qt's, libstdc++'s and the JSON reader's alike.

#include "infrastructure/api/erp_api_client.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<std::int64_t> live_bytes { 0 };
std::atomic<std::int64_t> peak_bytes { 0 };

void note_allocated(void* pointer)
{
    if (pointer == nullptr)
        return;
    const auto now = live_bytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(pointer)))
        + static_cast<std::int64_t>(malloc_usable_size(pointer));
    std::int64_t peak = peak_bytes.load();
    while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) { }
}

void note_freed(void* pointer)
{
    if (pointer != nullptr)
        live_bytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(pointer)));
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    void* pointer = __libc_malloc(size);
    note_allocated(pointer);
    return pointer;
}

void* calloc(std::size_t count, std::size_t size)
{
    void* pointer = __libc_calloc(count, size);
    note_allocated(pointer);
    return pointer;
}

void* realloc(void* pointer, std::size_t size)
{
    note_freed(pointer);
    void* moved = __libc_realloc(pointer, size);
    if (moved == nullptr && size != 0)
        note_allocated(pointer); // the old block stays
    note_allocated(moved);
    return moved;
}

void free(void* pointer)
{
    note_freed(pointer);
    __libc_free(pointer);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    void* pointer = __libc_memalign(alignment, size);
    note_allocated(pointer);
    return pointer;
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
    void* pointer = memalign(alignment, size);
    if (pointer == nullptr)
        return ENOMEM;
    *result = pointer;
    return 0;
}

} // extern "C"

namespace {

using namespace erp::infrastructure::api;

constexpr std::int64_t kMiB = 1024 * 1024;

// Answers every exchange with a fresh copy of one body, as a transport receives it; the login
// with a token.
class FixedAnswer final : public HttpTransport {
public:
    explicit FixedAnswer(std::string body)
        : body_(std::move(body))
    {
    }

    HttpResponse send(const HttpRequest& request) override
    {
        if (request.url.endsWith(QLatin1String("/v1/auth/login")))
            return { 200, QByteArray(R"({"access_token": "tok"})") };
        if (static_cast<std::int64_t>(body_.size()) > request.max_answer_bytes)
            throw AnswerTooLarge("too large");
        return { 200, QByteArray(body_.data(), static_cast<qsizetype>(body_.size())) };
    }

private:
    std::string body_;
};

std::string uuid(std::int64_t n)
{
    char text[40];
    std::snprintf(text, sizeof text, "5f0c8a2e-3b1d-4c6e-9a7f-%012llx", static_cast<long long>(n));
    return text;
}

// `{"<key>": [item(0), item(1), ...]}` of about `bytes` bytes.
template <typename Item> std::string answer_of(const char* key, std::int64_t bytes, Item item)
{
    std::string body = std::string("{\"") + key + "\": [";
    body.reserve(static_cast<std::size_t>(bytes + 4096));
    for (std::int64_t n = 0; static_cast<std::int64_t>(body.size()) < bytes; ++n) {
        if (n > 0)
            body += ", ";
        body += item(n);
    }
    return body + "]}";
}

std::string party(std::int64_t n)
{
    const std::string number = std::to_string(n);
    return R"({"id": ")" + uuid(n) + R"(", "code": "CR-)" + number
        + R"(", "party_type": "customer", "name": "Poyraz Tasarım )" + number
        + R"(", "legal_name": "Poyraz Tasarım Reklam Ltd. Şti.", "authorized_person": "Ayşe Yılmaz",)"
        + R"( "phone": "+90 212 555 01 )" + number.substr(0, 2)
        + R"(", "email": "muhasebe@poyraz.example", "tax_number": "12345678)" + number.substr(0, 2)
        + R"(", "balance": "-1250.50", "is_active": true, "is_deleted": false})";
}

std::string cash_row(std::int64_t n)
{
    return R"({"id": ")" + uuid(n)
        + R"(", "transaction_date": "2025-03-01T09:30:00+03:00", "transaction_type": "inflow",)"
          R"( "document_no": "T-)"
        + std::to_string(n) + R"(", "description": "Tahsilat, fiş )" + std::to_string(n)
        + R"(", "inflow": "125.50", "outflow": "0.00", "running_balance": "10500.00",)"
          R"( "currency": "TRY", "counter_cash_account_name": null})";
}

std::string statement(std::int64_t bytes)
{
    std::string rows = answer_of("transactions", bytes, cash_row);
    rows.erase(0, 1);
    return R"({"account": {"id": ")" + uuid(0)
        + R"(", "code": "K-1", "name": "Ana Kasa", "currency": "TRY", "opening_balance": "0.00",)"
          R"( "total_inflow": "10500.00", "total_outflow": "0.00", "balance": "10500.00",)"
          R"( "is_active": true}, )"
        + rows;
}

std::string document(std::int64_t n)
{
    return R"({"id": ")" + uuid(n) + R"(", "original_name": "sozlesme-)" + std::to_string(n)
        + R"(.pdf", "mime_type": "application/pdf", "size_bytes": 48213, "storage_path": null,)"
          R"( "document_type": "Sözleşme", "description": "Mart 2025",)"
          R"( "created_at": "2025-03-01T09:30:00+03:00"})";
}

// Reads one answer per iteration and reports the heap's peak above the start, per answer byte.
template <typename Read> void measure(benchmark::State& state, const std::string& body, Read read)
{
    const auto transport = std::make_shared<FixedAnswer>(body);
    ErpApiClient client(QStringLiteral("https://erp.example"), 15.0, {}, transport, 64 * kMiB);
    client.login(QStringLiteral("ayse"), QStringLiteral("p"));
    double peak_per_byte = 0.0;
    std::size_t records = 0;
    for (auto _ : state) {
        const std::int64_t before = live_bytes.load();
        peak_bytes.store(before);
        try {
            records = read(client);
        } catch (const ErpApiError&) {
            records = 0;
        }
        peak_per_byte
            = static_cast<double>(peak_bytes.load() - before) / static_cast<double>(body.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
    state.counters["peak_per_answer_byte"] = peak_per_byte;
    state.counters["records"] = static_cast<double>(records);
}

void PartyList(benchmark::State& state)
{
    measure(state, answer_of("items", state.range(0) * kMiB, party),
        [](ErpApiClient& client) { return client.list_parties().size(); });
}

void CashStatement(benchmark::State& state)
{
    measure(state, statement(state.range(0) * kMiB), [](ErpApiClient& client) {
        return client.cash_account_details(QUuid::fromString(QString::fromStdString(uuid(0))))
            .transactions.size();
    });
}

void DocumentList(benchmark::State& state)
{
    measure(state, answer_of("items", state.range(0) * kMiB, document),
        [](ErpApiClient& client) { return client.list_documents().size(); });
}

// Every element an empty object, numbers and strings in a key beside the list: the most
// structure per byte a JSON text can carry.
void HostileList(benchmark::State& state)
{
    const std::int64_t half = state.range(0) * kMiB / 2;
    std::string body = answer_of("extra", half, [](std::int64_t) { return std::string("0"); });
    body.pop_back();
    body += ", \"items\": [{}";
    while (static_cast<std::int64_t>(body.size()) < 2 * half)
        body += ",{}";
    body += "]}";
    measure(state, body, [](ErpApiClient& client) { return client.list_documents().size(); });
}

} // namespace

BENCHMARK(PartyList)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(CashStatement)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentList)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(HostileList)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
