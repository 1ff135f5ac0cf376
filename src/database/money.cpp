/*
 * Implements Money's conversions and rounding on its whole count of ten-thousandths. Doubles and
 * number text are rounded to the nearest unit once, on the way in. Every reduction to fewer
 * decimals goes through divideRounded on a step size, with a named rounding rule. toText prints
 * the exact units without passing through a double.
 */
#include "database/money.h"

#include <cmath>

#include "database/rounding.h"
#include "database/value.h"

namespace pos {

namespace {

// The step of `decimals` decimals in ten-thousandths; 1 (no change) beyond four.
std::int64_t stepOf(int decimals) {
    std::int64_t step = 1;
    // Each decimal below kDecimals multiplies the step by ten: 2 decimals gives 100 units (0.01
    // yuan) and 0 gives 10000. For 4 or more the loop never runs and the step stays 1.
    for (int d = decimals; d < Money::kDecimals; ++d) step *= 10;
    return step;
}

// `units` to a multiple of `step` by `rule`.
std::int64_t toStep(std::int64_t units, std::int64_t step, Rounding rule) {
    // Divides to a count of steps, then scales back so the result stays in units: 12.999 is 129990
    // units, and at step 100 toward zero that is 1299 steps, or 129900 units.
    return divideRounded(units, step, rule) * step;
}

}  // namespace

Money Money::fromDouble(double value) {
    return Money(static_cast<std::int64_t>(std::llround(value * kUnitsPerYuan)));
}

bool Money::parse(std::string_view text, Money& out) {
    double value = 0;
    if (!parseNumber(text, value)) return false;
    out = fromDouble(value);
    return true;
}

Money Money::fromText(std::string_view text) {
    Money m;
    parse(text, m);
    return m;
}

std::string Money::toText() const {
    // Negating through unsigned keeps the magnitude of the most negative int64 representable.
    const std::uint64_t magnitude =
        units_ < 0 ? 0 - static_cast<std::uint64_t>(units_) : static_cast<std::uint64_t>(units_);
    std::string text = units_ < 0 ? "-" : "";
    text += std::to_string(magnitude / kUnitsPerYuan);
    std::uint64_t fraction = magnitude % kUnitsPerYuan;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // Pads to four digits and then drops trailing zeros: 0.05 is 500 units, padded to 0500 and
        // printed as .05.
        digits.insert(0, kDecimals - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text;
}

Money Money::roundedTo(int decimals) const {
    return fromUnits(toStep(units_, stepOf(decimals), Rounding::HalfAwayFromZero));
}

Money Money::roundedUpTo(int decimals) const {
    return fromUnits(toStep(units_, stepOf(decimals), Rounding::AwayFromZero));
}

Money Money::cutTo(int decimals) const {
    return fromUnits(toStep(units_, stepOf(decimals), Rounding::TowardZero));
}

Money Money::timesRounded(double factor) const {
    return Money(static_cast<std::int64_t>(std::llround(static_cast<double>(units_) * factor)));
}

Money Money::dividedRoundedTo(std::int64_t count, int decimals) const {
    const std::int64_t step = stepOf(decimals);
    // A negative count moves its sign into the numerator so the divisor stays positive. The
    // divisor is count times step, so one division both shares out and drops decimals: 10 yuan
    // over 3 at 2 decimals is 100000/300 = 333.3, which rounds to 333 steps, or 33300 units
    // (3.33).
    const std::int64_t n = count < 0 ? -units_ : units_;
    const std::int64_t d = (count < 0 ? -count : count) * step;
    return fromUnits(divideRounded(n, d, Rounding::HalfAwayFromZero) * step);
}

}  // namespace pos
