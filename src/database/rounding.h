#pragma once
#include <cstdint>

namespace pos {

// How a value that falls between two steps goes.
enum class Rounding {
    HalfAwayFromZero,  // the nearer step; a half to the step further from zero
    AwayFromZero,      // the step further from zero
    TowardZero,        // the step nearer zero (cut)
};

// The whole quotient of n / d (d > 0) by `rule`, exactly: the rounding of
// amounts (Money counts ten-thousandths of a yuan, and rounds to a step by
// dividing by it).
std::int64_t divideRounded(std::int64_t n, std::int64_t d, Rounding rule);

// Rounds half away from zero at `decimals` places: the rounding of quantities,
// prices and rates, which are doubles. Callers that round a computed value add
// 0.000000001 first, so 1.005 stored as 1.00499… still rounds up. Amounts
// round through Money instead, which needs no nudge.
double roundDec(double value, int decimals);

}  // namespace pos
