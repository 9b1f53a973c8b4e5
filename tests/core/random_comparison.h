// The loop of the differential tests of the 80-bit arithmetic: a million
// draws of an operation, each compared with its model.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace dosivane::test {

inline constexpr int kRandomDraws = 1000000;

// Runs `mismatchOf` for every draw, which gives a description of the draw
// when the operation and its model disagree and nothing otherwise; fails
// with the first few descriptions and the count.
inline void CompareRandomDraws(const char* operation, const std::function<std::string()>& mismatchOf)
{
    int mismatches = 0;
    for (int i = 0; i < kRandomDraws; ++i) {
        const std::string mismatch = mismatchOf();
        if (!mismatch.empty() && ++mismatches <= 5)
            ADD_FAILURE() << operation << ": " << mismatch;
    }
    EXPECT_EQ(mismatches, 0) << operation;
    std::printf("%s: %d random operands, %d mismatches\n", operation, kRandomDraws, mismatches);
}

} // namespace dosivane::test
