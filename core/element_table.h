// The built-in element table: 102 elements with their symbols and atomic
// masses in g/mol, then one entry with an empty symbol and mass 0. Indexed from
// 1 to ElementCount in the order the molar-mass calculation scans it. The data
// is constant, so the table is complete before anything can read it.
#pragma once

#include <string_view>

namespace dosivane {

struct Element {
    std::string_view symbol;
    double atomicMass; // g/mol
};

inline constexpr int ElementCount = 103;

// Entry `index`, 1 to ElementCount. Throws std::out_of_range for any other index.
const Element& ElementAt(int index);

} // namespace dosivane
