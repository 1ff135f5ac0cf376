#include "common/amountInCapitals.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

TEST(AmountInCapitalsTest, ReadsAmountsAsTheReceiptPrintsThem) {
    const struct {
        const char* amount;
        const char* capitals;
    } cases[] = {
        {"12.50", "壹拾贰元伍角"},
        {"10.05", "壹拾元零伍分"},
        {"100000", "壹拾万元整"},
        {"10005", "壹万零伍元整"},
        {"1000000.00", "壹佰万元整"},
        {"0", "零元整"},
        {"0.00", "零元整"},
        {"0.5", "伍角"},
        {".25", "贰角伍分"},
        {"0.6", "陆角"},
        {"0.60", "陆角"},
        {"-3", "负叁元整"},
        {"87.5", "捌拾柒元伍角"},
        {"12.345", "壹拾贰元叁角肆分"},  // cut, not rounded
        {"12.349", "壹拾贰元叁角肆分"},
        {"100.", "壹佰元整"},
        {"007.5", "柒元伍角"},
        {"1001", "壹仟零壹元整"},
        {"100010000", "壹亿零壹万元整"},
        {"100000000", "壹亿元整"},
        {"1,000", ""},  // thousands separator
        {"12a", ""},
        {"+5", ""},
        {"¥5", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.capitals, amountInCapitals(c.amount)) << c.amount;
}

// The unit table ends at 30 digit positions (28 yuan digits and two fen):
// longer amounts give the empty text rather than a reading past its end.
TEST(AmountInCapitalsTest, AmountsPastTheUnitTableAreEmpty) {
    const std::string longest = "1" + std::string(27, '0');  // 28 yuan digits
    EXPECT_EQ("壹仟亿亿亿元整", amountInCapitals(longest));
    EXPECT_EQ("", amountInCapitals(longest + "0"));
    EXPECT_EQ("", amountInCapitals(std::string(40, '9') + ".99"));
    EXPECT_EQ("", amountInCapitals("-" + std::string(31, '1')));
}

}  // namespace
}  // namespace pos::test
