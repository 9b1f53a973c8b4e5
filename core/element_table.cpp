#include "core/element_table.h"

#include <array>
#include <stdexcept>

namespace dosivane {
namespace {

// The masses are the program's reference values, kept as they are even where
// they differ from today's published ones (krypton 83.3, carbon 12.01175).
// The table is not in symbol order; the scan order is part of the behaviour.
constexpr std::array<Element, ElementCount> Elements{{
    {"Ac", 227},
    {"Al", 26.9815},
    {"Am", 243},
    {"Sb", 121.75},
    {"Ag", 107.87},
    {"Ar", 39.948},
    {"As", 74.9216},
    {"At", 210},
    {"N", 14.0067},
    {"Ba", 137.34},
    {"Bk", 249},
    {"Be", 9.0122},
    {"Bi", 208.98},
    {"B", 10.811},
    {"Br", 79.909},
    {"Cd", 112.4},
    {"Ca", 40.08},
    {"Cf", 251},
    {"C", 12.01175},
    {"Ce", 140.12},
    {"Cs", 132.905},
    {"Cl", 35.453},
    {"Cr", 51.996},
    {"Co", 58.9332},
    {"Cu", 63.54},
    {"Cm", 247},
    {"Dy", 162.5},
    {"Es", 254},
    {"Er", 167.26},
    {"Eu", 151.96},
    {"Fe", 55.847},
    {"Fm", 253},
    {"F", 18.9984},
    {"Fr", 223},
    {"Gd", 157.25},
    {"Ga", 69.72},
    {"Ge", 72.59},
    {"Hf", 178.49},
    {"He", 4.0026},
    {"Ho", 164.93},
    {"H", 1.00797},
    {"In", 114.82},
    {"I", 126.9044},
    {"Ir", 192.2},
    {"Kr", 83.3},
    {"La", 138.91},
    {"Li", 6.939},
    {"Lu", 174.97},
    {"Mg", 24.312},
    {"Mn", 54.9381},
    {"Md", 256},
    {"Hg", 200.59},
    {"Mo", 95.94},
    {"Nd", 144.24},
    {"Ne", 20.183},
    {"Np", 237},
    {"Ni", 58.71},
    {"Nb", 92.906},
    {"Au", 196.967},
    {"Os", 190.2},
    {"O", 15.9994},
    {"Pd", 106.4},
    {"P", 30.9738},
    {"Pt", 195.09},
    {"Pb", 207.19},
    {"Pu", 242},
    {"Po", 210},
    {"K", 39.102},
    {"Pr", 140.907},
    {"Pm", 147},
    {"Pa", 231},
    {"Ra", 226},
    {"Rn", 222},
    {"Re", 186.2},
    {"Rh", 102.905},
    {"Rb", 85.47},
    {"Ru", 101.07},
    {"Sm", 150.35},
    {"Sc", 44.956},
    {"Se", 78.96},
    {"Si", 28.086},
    {"Na", 22.9898},
    {"S", 32.064},
    {"Sr", 87.62},
    {"Ta", 180.948},
    {"Tc", 99},
    {"Te", 127.6},
    {"Tb", 158.924},
    {"Tl", 204.37},
    {"Th", 232.038},
    {"Tm", 168.934},
    {"Ti", 47.9},
    {"W", 183.85},
    {"U", 238.03},
    {"V", 50.942},
    {"Xe", 131.3},
    {"Yb", 173.04},
    {"Y", 88.905},
    {"Zn", 65.37},
    {"Zr", 91.22},
    {"Lr", 263},
    {"Sn", 118.69},
    {"", 0}, // the empty symbol: matched by an empty field
}};

} // namespace

const Element& ElementAt(int index)
{
    if (index < 1 || index > ElementCount)
        throw std::out_of_range("element index out of range");
    return Elements[static_cast<std::size_t>(index - 1)];
}

} // namespace dosivane
