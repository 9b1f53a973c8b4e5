// The input classes of the number text benchmarks: the same texts and values
// for the timings and for the count of the conversion paths they take.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/number_text.h"

namespace dosivane::bench {

inline std::string RandomDigits(std::mt19937_64& random, int count)
{
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// Texts a pupil types: a few digits, a mark, sometimes an exponent.
inline std::vector<std::string> TypedTexts()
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
inline std::vector<std::string> LongTexts()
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
inline std::vector<std::string> ExtremeTexts()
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

// 50 to 800 significant digits (a pasted or computed value), exponents
// across the double range.
inline std::vector<std::string> DigitStringTexts()
{
    std::mt19937_64 random(5);
    std::vector<std::string> texts;
    for (int i = 0; i < 200; ++i) {
        const int count = 50 + static_cast<int>(random() % 751);
        std::string text = std::to_string(1 + random() % 9) + "." + RandomDigits(random, count - 1);
        text += "E" + std::to_string(static_cast<int>(random() % 601) - 300);
        texts.push_back(text);
    }
    return texts;
}

// Values the program shows: doubles of a few significant digits, from masses
// of a few micrograms to molar masses of a few hundred g/mol.
inline std::vector<Extended> ShownValues()
{
    std::mt19937_64 random(4);
    std::vector<Extended> values;
    for (int i = 0; i < 1000; ++i) {
        const auto digits = static_cast<long long>(random() % 1000000);
        const int exponent = static_cast<int>(random() % 12) - 9;
        const std::string text = std::to_string(digits) + "E" + std::to_string(exponent);
        values.push_back(Extended::FromDouble(ToDouble(TextToReal(text, '.'))));
    }
    return values;
}

// Doubles of random bit patterns: every binary exponent equally likely, from
// subnormals to the largest, with full 53-bit significands.
inline std::vector<Extended> RangeValues()
{
    std::mt19937_64 random(6);
    std::vector<Extended> values;
    while (values.size() < 1000) {
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value) && value != 0)
            values.push_back(Extended::FromDouble(value));
    }
    return values;
}

} // namespace dosivane::bench
