// The bridge between Extended and the x87's own long double, for the tests
// that hold the one against the other on processors that have the format.
#pragma once

#if defined(__i386__) || defined(__x86_64__)
#define DOSIVANE_HAS_X87 1

#include <cstring>

#include "core/extended.h"

namespace dosivane::test {

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64, "long double is the x87 format");

inline long double ToLongDouble(const Extended& value)
{
    const Extended::Bytes bytes = value.ToBytes();
    long double x = 0;
    std::memcpy(&x, bytes.data(), bytes.size());
    return x;
}

inline Extended FromLongDouble(long double x)
{
    Extended::Bytes bytes{};
    std::memcpy(bytes.data(), &x, bytes.size());
    return Extended::FromBytes(bytes);
}

// Sets this thread's x87 to the mode whose results Extended gives: a 64-bit
// significand, rounding to nearest, every exception masked. Whatever the
// system chose (a 53-bit significand on some), the comparison is then fair.
inline void SetX87ToExtendedPrecision()
{
    const unsigned short controlWord = 0x037F;
    __asm__ volatile("fldcw %0" : : "m"(controlWord));
}

} // namespace dosivane::test

#endif
