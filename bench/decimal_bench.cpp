/*
 * Times the Decimal type one operation at a time, from parsing and arithmetic to rounding,
 * comparing and printing. Operands are parsed before the timed loop starts, so outside the parse
 * benchmark the loop holds little but the operation itself, and results pass through DoNotOptimize
 * so that the compiler cannot drop the work. Where a benchmark takes an argument, it picks the
 * operand or the rounding mode.
 */
#include "core/decimal.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string_view>

using erp::core::Decimal;
using erp::core::Rounding;

namespace {

// The texts grow in digits and scale: the third has 18 digits and would still fit a 64-bit integer
// without its point, the fourth would not. The DenseRange(0, 3) registrations index this array, so
// they must change with its length.
constexpr std::array<std::string_view, 4> kTexts
    = { "1250.50", "-0.0825", "12345678901234.5678", "99999999999999999999.99999999" };

const std::array<Decimal, 4>& values()
{
    // Parsed once, on the first call, and shared afterwards; callers fetch their operands before
    // their loops.
    static const std::array<Decimal, 4> parsed = [] {
        std::array<Decimal, 4> result;
        for (std::size_t i = 0; i < kTexts.size(); ++i)
            result[i] = Decimal::parse(kTexts[i]);
        return result;
    }();
    return parsed;
}

void BM_Parse(benchmark::State& state)
{
    const std::string_view text = kTexts[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(Decimal::parse(text));
}
BENCHMARK(BM_Parse)->DenseRange(0, 3);

void BM_AddSameScale(benchmark::State& state)
{
    Decimal total = Decimal::parse("0.00");
    const Decimal step = Decimal::parse("1250.50");
    for (auto _ : state) {
        total += step;
        // Starting again from zero past 10^15 keeps the total bounded, however many iterations the
        // library chooses.
        if (total.mantissa() > 1'000'000'000'000'000LL)
            total = Decimal::parse("0.00");
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_AddSameScale);

void BM_AddAligning(benchmark::State& state)
{
    const Decimal a = values()[0];
    const Decimal b = values()[1];
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(a + b);
    }
}
BENCHMARK(BM_AddAligning);

void BM_Multiply(benchmark::State& state)
{
    const Decimal price = Decimal::parse("1250.5075");
    // 1250.5075 x 12.5 is 15631.34375; with the long quantity the unscaled product is about 1.5 x
    // 10^22, beyond 64 bits.
    const Decimal quantity = Decimal::parse(state.range(0) == 0 ? "12.5" : "123456789012.3456");
    for (auto _ : state) {
        benchmark::DoNotOptimize(price);
        benchmark::DoNotOptimize(price * quantity);
    }
}
BENCHMARK(BM_Multiply)->Arg(0)->Arg(1);

void BM_QuantizeTo2(benchmark::State& state)
{
    const Rounding rounding = state.range(0) == 0 ? Rounding::HalfEven : Rounding::HalfUp;
    // The part dropped, 0.00375, is below half a hundredth, so both modes arrive at 15631.34.
    const Decimal value = Decimal::parse("15631.34375");
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(value.quantize(2, rounding));
    }
}
BENCHMARK(BM_QuantizeTo2)->Arg(0)->Arg(1);

void BM_Divide(benchmark::State& state)
{
    const Decimal amount = Decimal::parse("1250.50");
    const Decimal divisor = Decimal::parse(state.range(0) == 0 ? "3" : "1234567.891");
    const int scale = state.range(0) == 0 ? 2 : 30;
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount);
        benchmark::DoNotOptimize(amount.divide(divisor, scale));
    }
}
BENCHMARK(BM_Divide)->Arg(0)->Arg(1);

void BM_CompareAcrossScales(benchmark::State& state)
{
    const Decimal a = values()[0];
    const Decimal b = values()[2];
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(a < b);
    }
}
BENCHMARK(BM_CompareAcrossScales);

void BM_ToStdString(benchmark::State& state)
{
    const Decimal value = values()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(value.to_std_string());
}
BENCHMARK(BM_ToStdString)->DenseRange(0, 3);

void BM_ToString(benchmark::State& state)
{
    const Decimal value = values()[0];
    for (auto _ : state)
        benchmark::DoNotOptimize(value.to_string());
}
BENCHMARK(BM_ToString);

} // namespace
