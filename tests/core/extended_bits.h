// Test helper: an 80-bit value as text, to compare values bit for bit.
#pragma once

#include <cstring>
#include <string>

namespace dosivane::test {

// The ten meaningful bytes of an 80-bit value in hexadecimal, sign and exponent
// first, so that values compare bit for bit (the sign of zero included) and
// read well in a failure message.
inline std::string Bits(long double value)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (int i = 9; i >= 0; --i) {
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 15];
        if (i == 8)
            text += ' ';
    }
    return text;
}

} // namespace dosivane::test
