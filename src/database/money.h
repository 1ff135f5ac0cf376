#pragma once
// An amount of money: a whole count of ten-thousandths of a yuan, the finest
// the store keeps. Adding, subtracting, comparing and multiplying by a whole
// count are exact; everything that can leave a remainder (a quantity or rate
// that is not whole, a division, fewer decimals) is a named operation that
// says how it rounds. The text form is the store's and the screen's number
// text ("10", "12.5", "0.3", "-0.05").
#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace pos {

class Money {
  public:
    static constexpr int kDecimals = 4;
    static constexpr std::int64_t kUnitsPerYuan = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    static constexpr Money yuan(std::int64_t whole) { return Money(whole * kUnitsPerYuan); }
    // The nearest ten-thousandth, half away from zero: 10.005 held as
    // 10.00499999… becomes exactly 10.005 before any rounding.
    static Money fromDouble(double value);
    // A number as the store or an edit gives it as text; 0 when it is empty or
    // not a number (as numberOrZero reads it).
    static Money fromText(std::string_view text);
    // False (and `out` untouched) when the text is not a number.
    static bool parse(std::string_view text, Money& out);

    constexpr std::int64_t units() const { return units_; }
    // For the places that bind a real value or feed a double setting.
    double toDouble() const { return static_cast<double>(units_) / kUnitsPerYuan; }
    // "10", "12.5", "0.3", "-0.05": no trailing zeros, a point, no grouping.
    std::string toText() const;

    // Fewer decimals (0..4; more than 4 leaves the amount as it is).
    Money roundedTo(int decimals) const;    // half away from zero: 1.005 → 1.01
    Money roundedUpTo(int decimals) const;  // away from zero: 1.001 → 1.01
    Money cutTo(int decimals) const;        // toward zero: 12.999 → 12.99, -0.5 → 0

    // Times a quantity or rate that need not be whole: the nearest
    // ten-thousandth, half away from zero.
    Money timesRounded(double factor) const;
    // Shared out over `count` (not 0) parts: one part, rounded half away from
    // zero at `decimals` (0..4) in one step, so 0.12345 at 3 is 0.123.
    Money dividedRoundedTo(std::int64_t count, int decimals) const;
    // How many whole `step`s the amount holds, toward zero (0 for a zero step).
    std::int64_t wholeStepsOf(Money step) const {
        return step.units_ == 0 ? 0 : units_ / step.units_;
    }

    constexpr bool isZero() const { return units_ == 0; }
    constexpr Money abs() const { return Money(units_ < 0 ? -units_ : units_); }

    constexpr Money operator-() const { return Money(-units_); }
    constexpr Money& operator+=(Money o) {
        units_ += o.units_;
        return *this;
    }
    constexpr Money& operator-=(Money o) {
        units_ -= o.units_;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr Money operator-(Money a, Money b) { return a -= b; }
    // Only a whole count multiplies exactly; a double goes through timesRounded.
    template <std::integral Count>
    friend constexpr Money operator*(Money a, Count n) {
        return Money(a.units_ * static_cast<std::int64_t>(n));
    }
    template <std::integral Count>
    friend constexpr Money operator*(Count n, Money a) {
        return a * n;
    }
    friend constexpr auto operator<=>(Money, Money) = default;

  private:
    constexpr explicit Money(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

}  // namespace pos
