/*
 * Measures how long it takes to turn the text of database fields into typed values, with fixed
 * literals in place of a server so that no query or network time is included. One benchmark
 * decodes a whole row, the other a single field whose kind is picked by the benchmark's argument.
 * Both go through the same small helper, which calls the database layer's own conversion.
 */
#include "infrastructure/database/sql_row.h"

#include <array>
#include <benchmark/benchmark.h>
#include <optional>
#include <string_view>

namespace {

namespace detail = erp::infrastructure::database::detail;
using erp::core::DateTime;
using erp::core::Decimal;

template <typename T> T as(std::string_view text)
{
    // The empty type_identity object carries T as an argument, so the conversion is selected by
    // the wanted type; "c" is passed for every field alike.
    return detail::field_as(text, "c", std::type_identity<T> {});
}

template <typename T> std::optional<T> as_optional(const char* text)
{
    // Must come before the call below: building a string_view from a null pointer is undefined
    // behaviour.
    if (text == nullptr)
        return std::nullopt;
    return as<T>(text);
}

// A list row as the server sends it: ids, texts, dates, instants, amounts, a flag, NULLs.
struct Row {
    QUuid id, party_id;
    std::optional<QUuid> employee_id, service_id;
    QString job_no, party_code, party_name, service_name, title, priority, status, currency, cycle;
    std::optional<QString> employee_name;
    QDate start_date;
    std::optional<QDate> due_date;
    std::optional<QDateTime> delivered_at;
    Decimal regular, sale, collected, expense;
    bool deleted = false;
    QDateTime created_at;
};

void BM_DecodeListRow(benchmark::State& state)
{
    for (auto _ : state) {
        // Built inside the loop, so each iteration also pays for constructing and destroying the
        // row. Of its 23 fields two are null, which leaves 21 conversions. The designated
        // initialisers must follow the order in which Row declares its members.
        Row row {
            .id = as<QUuid>("0b7d3c9e-5a41-4f6e-9b2d-8c1e7f3a6d52"),
            .party_id = as<QUuid>("7e2f9a10-3c5d-4b8e-a1f6-2d9c8b7e4a03"),
            .employee_id = as_optional<QUuid>("c4a81f26-9d3e-47b5-8e0a-6f1b2c3d4e5f"),
            .service_id = as_optional<QUuid>(nullptr),
            .job_no = as<QString>("IS-2026-000412"),
            .party_code = as<QString>("CAR000118"),
            .party_name = as<QString>("Yıldız Yapı ve Ticaret A.Ş."),
            .service_name = as<QString>("Aylık sosyal medya yönetimi"),
            .title = as<QString>("Mart kampanyası görselleri"),
            .priority = as<QString>("normal"),
            .status = as<QString>("in_progress"),
            .currency = as<QString>("TRY"),
            .cycle = as<QString>("monthly"),
            .employee_name = as_optional<QString>("Elif Şahin"),
            .start_date = as<QDate>("2026-03-02"),
            .due_date = as_optional<QDate>("2026-03-31"),
            .delivered_at = as_optional<QDateTime>(nullptr),
            .regular = as<Decimal>("12500.00"),
            .sale = as<Decimal>("11875.00"),
            .collected = as<Decimal>("5000.00"),
            .expense = as<Decimal>("1250.50"),
            .deleted = as<bool>("f"),
            .created_at = as<QDateTime>("2026-03-02 09:41:27.318604+00"),
        };
        // Keeps the compiler from dropping the row as unused, and the decoding with it.
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_DecodeListRow);

// The position is the benchmark's argument: 3 gives the label "numeric" and runs case 3 below. A
// new kind needs an entry here, a case in the switch and a wider range at the registration.
constexpr std::array<std::string_view, 5> kKinds
    = { "uuid", "date", "timestamptz", "numeric", "text" };

// One field of each kind, in the order of kKinds.
void BM_DecodeField(benchmark::State& state)
{
    const auto kind = state.range(0);
    state.SetLabel(std::string(kKinds[static_cast<std::size_t>(kind)]));
    for (auto _ : state) {
        // Chosen inside the timed loop, so each kind's figure includes this small branch.
        switch (kind) {
        case 0:
            benchmark::DoNotOptimize(as<QUuid>("0b7d3c9e-5a41-4f6e-9b2d-8c1e7f3a6d52"));
            break;
        case 1:
            benchmark::DoNotOptimize(as<QDate>("2026-03-02"));
            break;
        case 2:
            benchmark::DoNotOptimize(as<DateTime>("2026-03-02 09:41:27.318604+00"));
            break;
        case 3:
            benchmark::DoNotOptimize(as<Decimal>("11875.00"));
            break;
        // Takes argument 4, the text kind.
        default:
            benchmark::DoNotOptimize(as<QString>("Aylık sosyal medya yönetimi"));
            break;
        }
    }
}
// Both ends are included, giving five runs, 0 to 4; a larger argument would index past kKinds.
BENCHMARK(BM_DecodeField)->DenseRange(0, 4);

} // namespace
