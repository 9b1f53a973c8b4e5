// The 80-bit arithmetic of the core beside the x87's own, on the same
// operands: products, sums, quotients and roundings to a double, the
// operations the calculations and the calculator use. Two kinds of operands:
// normal values of a few dozen binary orders of magnitude around 1, as the
// calculations meet them, and those of the differential tests, drawn to reach
// ties, subnormal results and overflow, with signed zeros, infinities and
// NaNs among them.
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/extended.h"
#include "tests/core/extended_operands.h"
#include "tests/core/x87_long_double.h"

namespace {

using dosivane::Extended;

constexpr int kOperands = 1000;

std::vector<std::pair<Extended, Extended>> BoundaryPairs()
{
    dosivane::test::OperandSource source(1);
    std::vector<std::pair<Extended, Extended>> pairs;
    for (int i = 0; i < kOperands; ++i)
        pairs.push_back(i % 2 == 0 ? source.ProductOperands() : source.SumOperands());
    return pairs;
}

std::vector<std::pair<Extended, Extended>> QuotientBoundaryPairs()
{
    dosivane::test::OperandSource source(1);
    std::vector<std::pair<Extended, Extended>> pairs;
    for (int i = 0; i < kOperands; ++i)
        pairs.push_back(source.QuotientOperands());
    return pairs;
}

// Products, sums and quotients of the masses and amounts a pupil enters.
std::vector<std::pair<Extended, Extended>> TypicalPairs()
{
    std::mt19937_64 random(2);
    std::uniform_real_distribution<double> value(1e-6, 1e6);
    std::vector<std::pair<Extended, Extended>> pairs;
    for (int i = 0; i < kOperands; ++i)
        pairs.emplace_back(Extended::FromDouble(value(random)), Extended::FromDouble(value(random)));
    return pairs;
}

enum class Operation { Product, Sum, Quotient, ToDouble };

template <Operation operation>
void BM_Extended(benchmark::State& state, std::vector<std::pair<Extended, Extended>> (*operands)())
{
    const auto pairs = operands();
    for (auto _ : state) {
        for (const auto& [a, b] : pairs) {
            if constexpr (operation == Operation::Product)
                benchmark::DoNotOptimize(a * b);
            else if constexpr (operation == Operation::Sum)
                benchmark::DoNotOptimize(a + b);
            else if constexpr (operation == Operation::Quotient)
                benchmark::DoNotOptimize(a / b);
            else
                benchmark::DoNotOptimize(dosivane::ToDouble(a));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pairs.size()));
}

template <Operation operation>
void BM_x87(benchmark::State& state, std::vector<std::pair<Extended, Extended>> (*operands)())
{
    dosivane::test::SetX87ToExtendedPrecision();
    std::vector<std::pair<long double, long double>> pairs;
    for (const auto& [a, b] : operands())
        pairs.emplace_back(dosivane::test::ToLongDouble(a), dosivane::test::ToLongDouble(b));
    for (auto _ : state) {
        for (const auto& [a, b] : pairs) {
            if constexpr (operation == Operation::Product)
                benchmark::DoNotOptimize(a * b);
            else if constexpr (operation == Operation::Sum)
                benchmark::DoNotOptimize(a + b);
            else if constexpr (operation == Operation::Quotient)
                benchmark::DoNotOptimize(a / b);
            else
                benchmark::DoNotOptimize(static_cast<double>(a));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pairs.size()));
}

template <Operation operation>
void Register(const char* name, std::vector<std::pair<Extended, Extended>> (*operands)(), const char* kind)
{
    benchmark::RegisterBenchmark((std::string("Extended/") + name + "/" + kind).c_str(), BM_Extended<operation>,
                                 operands);
    benchmark::RegisterBenchmark((std::string("x87/") + name + "/" + kind).c_str(), BM_x87<operation>, operands);
}

const bool kRegistered = [] {
    const struct {
        std::vector<std::pair<Extended, Extended>> (*operands)();
        std::vector<std::pair<Extended, Extended>> (*quotientOperands)();
        const char* kind;
    } classes[] = {{TypicalPairs, TypicalPairs, "typical"}, {BoundaryPairs, QuotientBoundaryPairs, "boundary"}};
    for (const auto& operands : classes) {
        Register<Operation::Product>("product", operands.operands, operands.kind);
        Register<Operation::Sum>("sum", operands.operands, operands.kind);
        Register<Operation::Quotient>("quotient", operands.quotientOperands, operands.kind);
        Register<Operation::ToDouble>("to_double", operands.operands, operands.kind);
    }
    return true;
}();

} // namespace
