// The number text conversions beside the C and C++ libraries' conversions of
// the same texts and values: TextToReal beside strtold_l (with a "C" locale
// object), RealToText in each format the program uses beside
// snprintf("%.17Le") and std::to_chars of the double to 17 significant digits.
// The C library's long double is the x87 80-bit format on the x86-64 hosts
// the benchmarks run on: snprintf writes the same ten bytes as the program's
// value. The benchmarks of the program's conversions count, outside the
// timing, how many of their inputs each path decides: "bounds" (the 128-bit
// fast path) and "division" (the exact big-integer path it hands over to).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/number_text_inputs.h"
#include "core/decimal_digits.h"
#include "core/decimal_text.h"
#include "core/decimal_to_extended.h"
#include "core/number_text.h"
#include "tests/core/x87_long_double.h"

namespace {

using dosivane::Extended;
using dosivane::FloatStyle;
namespace inputs = dosivane::bench;

void CountPaths(benchmark::State& state, int byBounds, int byDivision)
{
    state.counters["bounds"] = byBounds;
    state.counters["division"] = byDivision;
}

template <std::vector<std::string> (*Texts)()>
void BM_TextToReal(benchmark::State& state)
{
    const std::vector<std::string> texts = Texts();
    int byBounds = 0;
    for (const std::string& text : texts)
        byBounds += dosivane::detail::DecimalToExtendedByBounds(*dosivane::detail::ReadDecimalText(text, '.')) ? 1 : 0;
    CountPaths(state, byBounds, static_cast<int>(texts.size()) - byBounds);
    for (auto _ : state) {
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(dosivane::TextToReal(text, '.'));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

template <std::vector<std::string> (*Texts)()>
void BM_strtold_l(benchmark::State& state)
{
    const std::vector<std::string> texts = Texts();
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    for (auto _ : state) {
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(strtold_l(text.c_str(), nullptr, c));
    }
    freelocale(c);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

BENCHMARK(BM_TextToReal<inputs::TypedTexts>)->Name("TextToReal/typed");
BENCHMARK(BM_strtold_l<inputs::TypedTexts>)->Name("strtold_l/typed");
BENCHMARK(BM_TextToReal<inputs::LongTexts>)->Name("TextToReal/long");
BENCHMARK(BM_strtold_l<inputs::LongTexts>)->Name("strtold_l/long");
BENCHMARK(BM_TextToReal<inputs::ExtremeTexts>)->Name("TextToReal/extreme");
BENCHMARK(BM_strtold_l<inputs::ExtremeTexts>)->Name("strtold_l/extreme");
BENCHMARK(BM_TextToReal<inputs::DigitStringTexts>)->Name("TextToReal/digit_strings");
BENCHMARK(BM_strtold_l<inputs::DigitStringTexts>)->Name("strtold_l/digit_strings");

void BM_RealToText(benchmark::State& state, std::vector<Extended> (*values)(), FloatStyle style, int precision,
                   int digits)
{
    const std::vector<Extended> shown = values();
    int byBounds = 0;
    int byDivision = 0;
    for (const Extended value : shown) {
        if (!value.IsZero()) // zero is written without digits
            ++(dosivane::detail::DecimalDigitsByBounds(value) ? byBounds : byDivision);
    }
    CountPaths(state, byBounds, byDivision);
    for (auto _ : state) {
        for (const Extended value : shown)
            benchmark::DoNotOptimize(dosivane::RealToText(value, style, precision, digits, '.'));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(shown.size()));
}

void BM_snprintf(benchmark::State& state, std::vector<Extended> (*values)())
{
    std::vector<long double> shown;
    for (const Extended value : values())
        shown.push_back(dosivane::test::ToLongDouble(value));
    char buffer[64];
    for (auto _ : state) {
        for (const long double value : shown) {
            std::snprintf(buffer, sizeof buffer, "%.17Le", value);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(shown.size()));
}

void BM_to_chars(benchmark::State& state, std::vector<Extended> (*values)())
{
    std::vector<double> shown;
    for (const Extended value : values())
        shown.push_back(dosivane::ToDouble(value));
    char buffer[64];
    for (auto _ : state) {
        for (const double value : shown) {
            benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 16));
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(shown.size()));
}

struct Format {
    const char* name;
    FloatStyle style;
    int precision;
    int digits;
};

// The formats the program writes with, on the values it shows and on doubles
// across the whole range, each beside the two library conversions.
const bool kRealToTextRegistered = [] {
    constexpr Format formats[] = {
        {"General_6_3", FloatStyle::General, 6, 3}, {"General_7_3", FloatStyle::General, 7, 3},
        {"General_3_3", FloatStyle::General, 3, 3}, {"Fixed_6_1", FloatStyle::Fixed, 6, 1},
        {"Fixed_6_3", FloatStyle::Fixed, 6, 3},     {"Scientific_4_2", FloatStyle::Scientific, 4, 2},
    };
    const struct {
        const char* name;
        std::vector<Extended> (*values)();
    } classes[] = {{"shown", inputs::ShownValues}, {"range", inputs::RangeValues}};
    for (const auto& values : classes) {
        const std::string suffix = std::string("/") + values.name;
        for (const Format& format : formats)
            benchmark::RegisterBenchmark(("RealToText/" + std::string(format.name) + suffix).c_str(), BM_RealToText,
                                         values.values, format.style, format.precision, format.digits);
        benchmark::RegisterBenchmark(("snprintf_%.17Le" + suffix).c_str(), BM_snprintf, values.values);
        benchmark::RegisterBenchmark(("to_chars_17" + suffix).c_str(), BM_to_chars, values.values);
    }
    return true;
}();

} // namespace
