// The fields of an x87 80-bit extended value, read and written as bits so that
// no floating-point operation (and no floating-point environment) is involved.
// Internal to the core.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace dosivane::detail {

static_assert(std::endian::native == std::endian::little,
              "the 80-bit layout below is the little-endian x87 one");

// Magnitude = significand × 2^(ExponentOf(biasedExponent)); the significand
// holds the explicit integer bit (bit 63), which is clear for subnormals.
struct ExtendedFields {
    bool negative = false;
    std::uint16_t biasedExponent = 0; // 0: zero or subnormal; 0x7FFF: infinity or NaN
    std::uint64_t significand = 0;
};

inline constexpr int kExtendedBias = 16383;
inline constexpr std::uint16_t kExtendedMaxBiasedExponent = 0x7FFF;
// Binary exponent of the last significand bit of the smallest subnormal.
inline constexpr int kExtendedMinUnitExponent = 1 - kExtendedBias - 63;

// The power of two that the significand is multiplied by.
inline int UnitExponent(std::uint16_t biasedExponent)
{
    return (biasedExponent == 0 ? 1 : biasedExponent) - kExtendedBias - 63;
}

inline ExtendedFields SplitExtended(long double value)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    ExtendedFields fields;
    std::memcpy(&fields.significand, bytes, 8);
    std::uint16_t top = 0;
    std::memcpy(&top, bytes + 8, 2);
    fields.negative = (top & 0x8000u) != 0;
    fields.biasedExponent = static_cast<std::uint16_t>(top & 0x7FFFu);
    return fields;
}

inline long double JoinExtended(const ExtendedFields& fields)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &fields.significand, 8);
    const auto top = static_cast<std::uint16_t>(fields.biasedExponent | (fields.negative ? 0x8000u : 0u));
    std::memcpy(bytes + 8, &top, 2);
    long double value = 0.0L;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace dosivane::detail
