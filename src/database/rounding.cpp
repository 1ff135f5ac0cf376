/*
 * Integer division with a chosen rounding for amounts, and half-away-from-zero decimal rounding of
 * doubles.
 */
#include "database/rounding.h"

#include <cmath>

namespace pos {

std::int64_t divideRounded(std::int64_t n, std::int64_t d, Rounding rule) {
    const std::int64_t whole = n / d;  // toward zero
    const std::int64_t rest = n % d;   // the sign of n
    if (rest == 0 || rule == Rounding::TowardZero) return whole;
    const std::int64_t restMagnitude = rest < 0 ? -rest : rest;
    // The magnitude of the remainder is at least half of d: n=-15, d=10 gives whole -1 and rest
    // -5, and 5 >= 5 gives -2.
    if (rule == Rounding::AwayFromZero || restMagnitude >= d - restMagnitude)
        return n < 0 ? whole - 1 : whole + 1;
    return whole;
}

double roundDec(double value, int decimals) {
    double factor = std::pow(10.0, decimals);
    double x = value * factor;
    x = value < 0 ? x - 0.5 : x + 0.5;
    return std::trunc(x) / factor;
}

}  // namespace pos
