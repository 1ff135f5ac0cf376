#pragma once
// The Chinese capital-figure money text of an amount (壹拾贰元伍角), as printed
// on receipts under the amount due and the amount paid.
#include <string>

namespace pos {

// `text` is a decimal amount ("12.50", "-3", ".25"). Returns the empty text for
// any other character than digits and "." (after an optional leading "-"), and
// for amounts with more than 30 digit positions (yuan digits plus two fen
// digits). Decimals past the fen are cut, not rounded; "0" reads 零元整.
std::string amountInCapitals(const std::string& text);

}  // namespace pos
