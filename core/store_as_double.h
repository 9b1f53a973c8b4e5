// Storing an 80-bit value as a double, as every value the program keeps or
// shows is stored. Shared by the solution calculation and the calculator.
#pragma once

#include <cmath>
#include <stdexcept>

#include "core/extended.h"

namespace dosivane {

// Raised when a value beyond the largest finite double is stored as a double.
class OverflowError : public std::runtime_error {
public:
    OverflowError() : std::runtime_error("Floating point overflow") {}
};

// Rounds an extended value to the nearest double; throws OverflowError when
// its magnitude is beyond the largest finite double. Values too small become
// subnormal or zero.
inline double StoreAsDouble(Extended value)
{
    // As in IEEE arithmetic, only a value that rounds beyond the largest
    // double overflows; one just above it may still round down to it.
    const double stored = ToDouble(value);
    if (std::isinf(stored) && !value.IsInfinite())
        throw OverflowError();
    return stored;
}

} // namespace dosivane
