// The number text conversions beside the C library's conversions of the same
// texts and values: TextToReal beside strtold_l (with a "C" locale object),
// RealToText in each format the program uses beside snprintf("%.17Le").
#include "core/number_text.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using dosivane::FloatStyle;

std::string RandomDigits(std::mt19937_64& random, int count)
{
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// Texts a pupil types: a few digits, a mark, sometimes an exponent.
std::vector<std::string> TypedTexts()
{
    std::mt19937_64 random(1);
    std::vector<std::string> texts;
    for (int i = 0; i < 1000; ++i) {
        std::string text = RandomDigits(random, 1 + static_cast<int>(random() % 3));
        text += '.';
        text += RandomDigits(random, static_cast<int>(random() % 4));
        if (random() % 4 == 0)
            text += "E-" + std::to_string(random() % 7);
        texts.push_back(text);
    }
    return texts;
}

// 17 to 25 significant digits with exponents across the double range.
std::vector<std::string> LongTexts()
{
    std::mt19937_64 random(2);
    std::vector<std::string> texts;
    for (int i = 0; i < 1000; ++i) {
        const int count = 17 + static_cast<int>(random() % 9);
        std::string text = RandomDigits(random, 1) + "." + RandomDigits(random, count - 1);
        text += "E" + std::to_string(static_cast<int>(random() % 601) - 300);
        texts.push_back(text);
    }
    return texts;
}

// Exponents at the ends of the 80-bit range, subnormals included.
std::vector<std::string> ExtremeTexts()
{
    std::mt19937_64 random(3);
    std::vector<std::string> texts;
    for (int i = 0; i < 200; ++i) {
        std::string text = RandomDigits(random, 1) + "." + RandomDigits(random, 19);
        const int exponent = static_cast<int>(random() % 40);
        text += random() % 2 == 0 ? "E-" + std::to_string(4950 - exponent) : "E" + std::to_string(4931 - exponent);
        texts.push_back(text);
    }
    return texts;
}

// Values the program shows: doubles of a few significant digits, from masses
// of a few micrograms to molar masses of a few hundred g/mol.
std::vector<long double> ShownValues()
{
    std::mt19937_64 random(4);
    std::vector<long double> values;
    for (int i = 0; i < 1000; ++i) {
        const double digits = static_cast<double>(random() % 1000000);
        const int exponent = static_cast<int>(random() % 12) - 9;
        std::string text = std::to_string(static_cast<long long>(digits)) + "E" + std::to_string(exponent);
        values.push_back(static_cast<double>(dosivane::TextToReal(text, '.')));
    }
    return values;
}

template <std::vector<std::string> (*Texts)()>
void BM_TextToReal(benchmark::State& state)
{
    const std::vector<std::string> texts = Texts();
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

BENCHMARK(BM_TextToReal<TypedTexts>)->Name("TextToReal/typed");
BENCHMARK(BM_strtold_l<TypedTexts>)->Name("strtold_l/typed");
BENCHMARK(BM_TextToReal<LongTexts>)->Name("TextToReal/long");
BENCHMARK(BM_strtold_l<LongTexts>)->Name("strtold_l/long");
BENCHMARK(BM_TextToReal<ExtremeTexts>)->Name("TextToReal/extreme");
BENCHMARK(BM_strtold_l<ExtremeTexts>)->Name("strtold_l/extreme");

void BM_RealToText(benchmark::State& state, FloatStyle style, int precision, int digits)
{
    const std::vector<long double> values = ShownValues();
    for (auto _ : state) {
        for (const long double value : values)
            benchmark::DoNotOptimize(dosivane::RealToText(value, style, precision, digits, '.'));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_snprintf(benchmark::State& state)
{
    const std::vector<long double> values = ShownValues();
    char buffer[64];
    for (auto _ : state) {
        for (const long double value : values) {
            std::snprintf(buffer, sizeof buffer, "%.17Le", value);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

BENCHMARK_CAPTURE(BM_RealToText, General_6_3, FloatStyle::General, 6, 3);
BENCHMARK_CAPTURE(BM_RealToText, General_7_3, FloatStyle::General, 7, 3);
BENCHMARK_CAPTURE(BM_RealToText, General_3_3, FloatStyle::General, 3, 3);
BENCHMARK_CAPTURE(BM_RealToText, Fixed_6_1, FloatStyle::Fixed, 6, 1);
BENCHMARK_CAPTURE(BM_RealToText, Fixed_6_3, FloatStyle::Fixed, 6, 3);
BENCHMARK_CAPTURE(BM_RealToText, Scientific_4_2, FloatStyle::Scientific, 4, 2);
BENCHMARK(BM_snprintf)->Name("snprintf_%.17Le");

} // namespace
