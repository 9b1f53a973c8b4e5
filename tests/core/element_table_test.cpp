/*
 * Checks the element table through ElementAt alone, first at chosen positions, then across the
 * named entries, then just outside the valid range. Indices start at 1, and the last one,
 * ElementCount, holds an entry with an empty symbol and zero mass.
 */
#include "core/element_table.h"

#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace dosivane {
namespace {

TEST(ElementTable, HoldsTheReferenceEntriesInScanOrder)
{
    struct Row {
        int index;
        std::string_view symbol;
        double mass;
    };
    // The first, the last and entries whose place or value is easy to get wrong.
    const Row rows[] = {
        {1, "Ac", 227},        {2, "Al", 26.9815},   {19, "C", 12.01175}, {25, "Cu", 63.54},
        {41, "H", 1.00797},    {45, "Kr", 83.3},     {61, "O", 15.9994},  {83, "S", 32.064},
        {100, "Zr", 91.22},    {101, "Lr", 263},     {102, "Sn", 118.69}, {103, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(ElementAt(row.index).symbol, row.symbol);
        EXPECT_EQ(ElementAt(row.index).atomicMass, row.mass);
    }
}

TEST(ElementTable, SymbolsAreUniqueAndWellFormed)
{
    std::set<std::string_view> seen;
    // Stops before ElementCount because the last entry, with its empty symbol and mass 0, would
    // fail the checks on length and mass.
    for (int index = 1; index < ElementCount; ++index) {
        const std::string_view symbol = ElementAt(index).symbol;
        SCOPED_TRACE(std::string(symbol));
        // Has to be an ASSERT: it ends the test before symbol[0] is read from an empty view.
        ASSERT_TRUE(symbol.size() == 1 || symbol.size() == 2);
        EXPECT_TRUE(symbol[0] >= 'A' && symbol[0] <= 'Z');
        if (symbol.size() == 2) {
            EXPECT_TRUE(symbol[1] >= 'a' && symbol[1] <= 'z');
        }
        EXPECT_TRUE(seen.insert(symbol).second);
        EXPECT_GT(ElementAt(index).atomicMass, 0);
    }
}

TEST(ElementTable, RejectsIndicesOutsideOneToCount)
{
    EXPECT_THROW(ElementAt(0), std::out_of_range);
    EXPECT_THROW(ElementAt(ElementCount + 1), std::out_of_range);
}

} // namespace
} // namespace dosivane
