#pragma once

#include <cmath>

namespace wendra {

// Rounds to the nearest whole number with halves upward (2.5 to 3, -2.5 to -2), never to the
// even neighbour. Compares the fraction instead of flooring value + 0.5, which lands on the
// next whole number for the double just below one half (0.49999999999999994).
inline double roundHalfUp(double value)
{
    const double whole = std::floor(value);
    return value - whole >= 0.5 ? whole + 1 : whole;
}

} // namespace wendra
