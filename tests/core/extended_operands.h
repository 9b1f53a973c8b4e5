// Random operands for the arithmetic of Extended, drawn to reach the places
// where rounding is hard rather than spread evenly: significands with few
// bits, so that products and sums land exactly on ties; exponents whose
// results fall just inside, at and below the subnormal range, at the largest
// exponents and beyond; sums that cancel; values at the edges of the double
// range; signed zeros, infinities, NaNs and a few encodings the x87 does not
// support; quotients a hair from a tie. The differential tests draw from it
// with a fixed seed.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>

#include "core/extended.h"
#include "core/wide_unsigned.h"

namespace dosivane::test {

class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : random_(seed) {}

    std::pair<Extended, Extended> ProductOperands()
    {
        if (Chance(4))
            return {Special(), Chance(50) ? Special() : Finite(Between(0, 0x7FFE))};
        // The biased exponent of the product is about ea + eb - bias.
        const int result = ResultExponent();
        const int low = std::max(0, result + Extended::kBias - 0x7FFE);
        const int high = std::min(0x7FFE, result + Extended::kBias);
        const int ea = Between(low, high);
        return {Finite(ea), Finite(result + Extended::kBias - ea)};
    }

    // Significands whose quotient lies a hair below or above halfway between
    // two 64-bit values (a quotient of normal values is never exactly
    // there), or is exact and of few bits, which gives ties once the result
    // is subnormal, or anything.
    std::pair<Extended, Extended> QuotientOperands()
    {
        if (Chance(4)) {
            if (Chance(50))
                return {Special(), Chance(50) ? Special() : Finite(Between(0, 0x7FFE))};
            return {Finite(Between(0, 0x7FFE)), Special()};
        }
        // The biased exponent of the quotient is about ea - eb + bias.
        const int result = ResultExponent();
        const int ea = Between(std::max(0, result - Extended::kBias), std::min(0x7FFE, 0x7FFE + result - Extended::kBias));
        const int eb = ea - result + Extended::kBias;
        const auto operand = [&](int biasedExponent, std::uint64_t significand) {
            return Extended::FromFields(Chance(50), static_cast<std::uint16_t>(biasedExponent), significand);
        };
        switch (Between(0, 2)) {
        case 0: {
            const auto [x, y] = NearHalfwayQuotient();
            return {operand(ea, x), operand(eb, y)};
        }
        case 1: {
            const std::uint64_t quotient = (Next() >> Between(33, 63)) | 1u;
            const std::uint64_t divisor = (Next() >> Between(33, 63)) | 1u;
            const std::uint64_t dividend = quotient * divisor;
            return {operand(ea, dividend << std::countl_zero(dividend)), operand(eb, divisor << std::countl_zero(divisor))};
        }
        default:
            return {Finite(ea), Finite(eb)};
        }
    }

    std::pair<Extended, Extended> SumOperands()
    {
        if (Chance(4))
            return {Special(), Chance(50) ? Special() : Finite(Between(0, 0x7FFE))};
        if (Chance(5)) { // a power of two less a hair more than half its last unit below 1
            const bool negative = Chance(50);
            const int ea = Between(67, 0x7FFE);
            const Extended a = Extended::FromFields(negative, static_cast<std::uint16_t>(ea), std::uint64_t{1} << 63);
            const std::uint64_t tail = Next() >> Between(40, 63);
            return {a, Extended::FromFields(!negative, static_cast<std::uint16_t>(ea - Between(64, 66)),
                                            std::uint64_t{1} << 63 | tail)};
        }
        int ea = 0;
        switch (Between(0, 3)) {
        case 0: ea = Between(0, 70); break;               // sums of and into subnormals
        case 1: ea = Between(0x7FFE - 2, 0x7FFE); break;  // overflow
        default: ea = Between(1, 0x7FFE); break;
        }
        const Extended a = Finite(ea);
        int distance = 0;
        switch (Between(0, 4)) {
        case 0: distance = Between(0, 2); break;  // cancellation
        case 1: distance = Between(60, 68); break; // the smaller one at the rounding bit
        case 2: distance = Between(63, 66); break; // and its tail beyond the last bit kept
        case 3: distance = Between(0, 140); break;
        default: distance = Between(0, 0x7FFE); break;
        }
        Extended b = Finite(std::max(0, ea - distance));
        if (distance == 0 && Chance(50)) // nearly the same magnitude
            b = Extended::FromFields(b.Negative(), a.BiasedExponent(), a.Significand() ^ (Next() & 0xFFF));
        if (Chance(10)) // exactly the opposite
            b = Extended::FromFields(!a.Negative(), a.BiasedExponent(), a.Significand());
        return Chance(50) ? std::pair{a, b} : std::pair{b, a};
    }

    // Values around the double range: its largest value and overflow, its
    // subnormals and below, and ties of the 53-bit significand.
    Extended DoubleBoundaryValue()
    {
        if (Chance(4))
            return Special();
        constexpr int kDoubleToExtended = Extended::kBias - 1023; // between the biases
        switch (Between(0, 4)) {
        case 0: return Finite(kDoubleToExtended + Between(-60, 2));
        case 1: return Finite(kDoubleToExtended + Between(2044, 2048));
        case 2: // at and around the largest double's rounding boundary
            return Extended::FromFields(Chance(50), kDoubleToExtended + 2046,
                                        0xFFFFFFFFFFFFFC00u + (Next() & 0x7FF) - 0x400);
        case 3: return Finite(Between(0, 0x7FFE));
        default: return Finite(kDoubleToExtended + Between(1, 2046));
        }
    }

    // Any double: normal, subnormal, zero, infinite or NaN, of either sign.
    double AnyDouble()
    {
        std::uint64_t bits = Next();
        switch (Between(0, 3)) {
        case 0: bits &= 0x800FFFFFFFFFFFFFu; break; // subnormal or zero
        case 1: bits |= 0x7FF0000000000000u; break; // infinite or NaN
        default: break;
        }
        if (Chance(5))
            bits &= 0xFFF0000000000000u; // zeros and infinities
        double value = 0;
        static_assert(sizeof value == sizeof bits);
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    std::int64_t AnyInteger()
    {
        return static_cast<std::int64_t>(Next() >> Between(0, 63));
    }

private:
    std::uint64_t Next() { return random_(); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int percent) { return Between(1, 100) <= percent; }

    // The biased exponent of a result of a product or a quotient.
    int ResultExponent()
    {
        switch (Between(0, 5)) {
        case 0: return Between(-70, 3);                  // subnormal results and their edges
        case 1: return Between(-200, -60);               // down to zero
        case 2: return Between(0x7FFE - 3, 0x7FFF + 2);  // the largest exponents and overflow
        case 3: return Between(1, 0x7FFE);
        default: return Extended::kBias + Between(-64, 64);
        }
    }

    // Significands x and y, both with their integer bit, with x / y =
    // (M -+ c / y) / 2^t: M odd of 65 bits, so that M / 2^t lies halfway
    // between two 64-bit values, t 64 or 65 and c small. y solves
    // M y = -+c modulo 2^64 (M is odd, so it has an inverse), and is kept
    // when M y = -+c modulo 2^t too; x is then M y / 2^t rounded toward c.
    std::pair<std::uint64_t, std::uint64_t> NearHalfwayQuotient()
    {
        for (;;) {
            const std::uint64_t half = Next() | std::uint64_t{1} << 63; // M = 2 half + 1
            const std::uint64_t m = 2 * half + 1;                       // M modulo 2^64
            std::uint64_t inverse = m; // right in 3 bits; each step doubles them
            for (int i = 0; i < 5; ++i)
                inverse *= 2 - m * inverse;
            const bool above = Chance(50);
            const auto c = static_cast<std::uint64_t>(Between(1, 1 << 16));
            const std::uint64_t y = (above ? 0 - c : c) * inverse;
            if ((y >> 63) == 0)
                continue;
            // M y = 2 half y + y, in three words; the low one is -+c.
            const detail::Unsigned128 halfY = detail::MultiplyWide(half, y);
            std::uint64_t carry = 0;
            detail::AddWithCarry(halfY.low << 1, y, carry);
            const std::uint64_t middle = detail::AddWithCarry(halfY.high << 1 | halfY.low >> 63, 0, carry);
            const std::uint64_t top = (halfY.high >> 63) + carry;
            std::uint64_t x = 0;
            if (top == 0) // t = 64, and M y >= 2^127
                x = middle;
            else if ((middle & 1u) == (above ? 1u : 0u)) // t = 65
                x = std::uint64_t{1} << 63 | middle >> 1;
            else
                continue;
            if (above && ++x == 0)
                continue;
            return {x, y};
        }
    }

    // A significand with its integer bit: random; or of few significant bits,
    // the last of them set, since products and sums of short ones are often
    // ties; or a one, zeros and a short tail (or none): shifted onto the
    // rounding bit of a power of two, such an addend gives a difference a
    // hair off a tie.
    std::uint64_t Significand()
    {
        constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;
        if (Chance(20)) {
            const int shift = Between(40, 64);
            return integerBit | (shift == 64 ? 0 : Next() >> shift);
        }
        const int width = Chance(50) ? 64 : Between(1, 64);
        const std::uint64_t lowest = std::uint64_t{1} << (64 - width);
        return ((Next() | integerBit) & ~(lowest - 1)) | lowest;
    }

    // A finite value with this biased exponent; with 0, a subnormal or zero.
    Extended Finite(int biasedExponent)
    {
        std::uint64_t significand = Significand();
        if (biasedExponent == 0)
            significand = Chance(10) ? 0 : significand >> Between(1, 63);
        return Extended::FromFields(Chance(50), static_cast<std::uint16_t>(biasedExponent), significand);
    }

    Extended Special()
    {
        const bool negative = Chance(50);
        switch (Between(0, 9)) {
        case 0: case 1: case 2: return Extended::FromFields(negative, 0, 0);
        case 3: case 4: return Extended::FromFields(negative, 0x7FFF, std::uint64_t{1} << 63);
        case 5: return Extended::FromFields(negative, 0x7FFF, Next() | std::uint64_t{3} << 62); // quiet NaN
        case 6: // signalling NaN (never the infinity)
            return Extended::FromFields(negative, 0x7FFF, (Next() & ~(std::uint64_t{1} << 62)) | std::uint64_t{1} << 63 | 1u);
        case 7: return Extended::FromFields(negative, 0, Next() | std::uint64_t{1} << 63); // pseudo-denormal
        default: // unnormal, pseudo-infinity or pseudo-NaN
            return Extended::FromFields(negative, static_cast<std::uint16_t>(Chance(50) ? 0x7FFF : Between(1, 0x7FFE)),
                                        Next() >> 1);
        }
    }

    std::mt19937_64 random_;
};

} // namespace dosivane::test
