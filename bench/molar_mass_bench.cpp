#include "core/molar_mass.h"
#include "core/number_text.h"

#include <benchmark/benchmark.h>

namespace {

// One whole "VALIDER" of the default formula: six count conversions, five
// scans of the 103-entry table, five partial texts and the total.
void CalculateMolarMassOfTheDefaultFormula(benchmark::State& state)
{
    dosivane::SetDecimalMark('.');
    const dosivane::FormulaTexts formula{{"Cu", "S", "O", "H", "O"}, {"1", "1", "4", "2", "1"}, "5"};
    for (auto _ : state)
        benchmark::DoNotOptimize(dosivane::CalculateMolarMass(formula));
}
BENCHMARK(CalculateMolarMassOfTheDefaultFormula);

} // namespace
