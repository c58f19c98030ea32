#pragma once

#include <QtGlobal>

#include <cmath>

namespace wendra {

// floor(numerator / denominator) for quotients of lengths the layout computed itself. Such a
// quotient is often a whole number that double arithmetic lands just below
// (162 / (162 / 15) gives 14.999999999999998); a plain floor would then lose a whole row or
// character, so the quotient gets a tolerance of 1e-9 before it is floored.
inline qint64 floorQuotient(double numerator, double denominator)
{
    constexpr double tolerance = 1e-9;
    return qint64(std::floor(numerator / denominator + tolerance));
}

} // namespace wendra
