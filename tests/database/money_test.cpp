/*
 * Tests Money, an exact amount kept to four decimal places: parsing and printing it in the store's
 * number text, turning a double into the nearest ten-thousandth, and each way of rounding and
 * dividing. The text cases show that toText drops trailing zeros and any decimal point left bare,
 * and that parse accepts what fromText reads. Each rounding, product and share is checked against
 * the exact figure written in the case.
 */
#include "database/money.h"

#include <gtest/gtest.h>

#include "database/sqlText.h"
#include "database/value.h"

namespace pos::test {
namespace {

// Parses the text, or fails the test. EXPECT_TRUE lets the test go on, so a failed parse gives
// back the default Money.
Money m(const char* text) {
    Money value;
    EXPECT_TRUE(Money::parse(text, value)) << text;
    return value;
}

TEST(Money, RoundsHalfAwayFromZeroUpAndCutsAtEachDecimals) {
    struct Case {
        const char* amount;
        int decimals;
        // roundedTo rounds half away from zero, roundedUpTo goes away from zero on any digit past
        // the decimals (12.344 gives 12.35, -0.4 at 0 gives -1), and cutTo drops the digits toward
        // zero (-0.5 at 0 gives 0).
        const char *rounded, *up, *cut;
    } cases[] = {
        {"1.005", 2, "1.01", "1.01", "1"},
        {"10.005", 2, "10.01", "10.01", "10"},
        {"-1.005", 2, "-1.01", "-1.01", "-1"},
        {"-10.005", 2, "-10.01", "-10.01", "-10"},
        {"12.345", 2, "12.35", "12.35", "12.34"},
        {"12.344", 2, "12.34", "12.35", "12.34"},
        {"12.999", 2, "13", "13", "12.99"},
        {"2.5", 0, "3", "3", "2"},
        {"-2.5", 0, "-3", "-3", "-2"},
        {"2.4999", 0, "2", "3", "2"},
        {"-0.5", 0, "-1", "-1", "0"},
        {"-0.4", 0, "0", "-1", "0"},
        {"0.05", 1, "0.1", "0.1", "0"},
        {"0.04", 1, "0", "0.1", "0"},
        {"7.0005", 3, "7.001", "7.001", "7"},
        {"7.0004", 3, "7", "7.001", "7"},
        {"7.1234", 4, "7.1234", "7.1234", "7.1234"},
        {"7.1234", 6, "7.1234", "7.1234", "7.1234"},
        {"15", 0, "15", "15", "15"},
        {"0", 2, "0", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " at " + std::to_string(c.decimals));
        const Money a = m(c.amount);
        // Six decimals leave 7.1234 as it is, since the amount holds no digit past the fourth.
        EXPECT_EQ(c.rounded, a.roundedTo(c.decimals).toText());
        EXPECT_EQ(c.up, a.roundedUpTo(c.decimals).toText());
        EXPECT_EQ(c.cut, a.cutTo(c.decimals).toText());
    }
}

// The binary noise of a double is gone before any rounding: 10.005 as a
// computed double is 10.00499999…, which a double rounding takes down.
TEST(Money, FromADoubleIsTheNearestTenThousandth) {
    EXPECT_EQ(m("10.005"), Money::fromDouble(10.005));
    EXPECT_EQ("10.01", Money::fromDouble(10.005).roundedTo(2).toText());
    // 1.115 - 0.11 is about 1.005 as a double; it becomes exactly 1.005 first, so the later
    // rounding to two places gives 1.01.
    EXPECT_EQ("1.01", Money::fromDouble(1.115 - 0.11).roundedTo(2).toText());
    EXPECT_EQ("0.3", Money::fromDouble(0.1 + 0.2).toText());
    EXPECT_EQ("-10.01", Money::fromDouble(-10.005).roundedTo(2).toText());
    // 0.00009 is nearer to 0.0001 than to 0, so it becomes the smallest amount.
    EXPECT_EQ("0.0001", Money::fromDouble(0.00009).toText());
    EXPECT_EQ(87.5, Money::fromDouble(87.5).toDouble());
}

// The text is the store's and the screen's number text, the one formatNumber
// and sqlNumber give for the same amount.
TEST(Money, TextRoundTripsInTheStoresForm) {
    const char* texts[] = {"0",         "10",     "12.5",    "0.3",   "-0.05",        "0.0001",
                           "-99999.99", "150000", "12.3456", "-12.3", "99999999.9999"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const Money a = m(t);
        EXPECT_EQ(t, a.toText());
        // toText must match formatNumber and sqlNumber for the same amount, so the text is the
        // same whichever way it is written.
        EXPECT_EQ(formatNumber(a.toDouble()), a.toText());
        EXPECT_EQ(sqlNumber(a.toDouble()), sqlNumber(a));
        EXPECT_EQ(a, Money::fromText(a.toText()));
    }
    EXPECT_EQ("12.5", m("12.50").toText());
    // Spaces around the number and an exponent are accepted, and minus zero prints as 0.
    EXPECT_EQ("3", m(" 3 ").toText());
    EXPECT_EQ("0.1", m("1e-1").toText());
    EXPECT_EQ("0", m("-0").toText());
    // Not a number: 0 from fromText, false from parse.
    for (const char* odd : {"", "abc", "1,5", "12.5元"}) {
        SCOPED_TRACE(odd);
        EXPECT_EQ(Money(), Money::fromText(odd));
        // The amount starts at 7 so the test can show that a failed parse leaves its target
        // untouched.
        Money untouched = Money::yuan(7);
        EXPECT_FALSE(Money::parse(odd, untouched));
        EXPECT_EQ(Money::yuan(7), untouched);
    }
}

TEST(Money, SumsAndWholeCountsAreExact) {
    Money sum;
    // A million additions of 0.1 come to exactly 100000, with nothing lost along the way.
    for (int i = 0; i < 1000000; ++i) sum += m("0.1");
    EXPECT_EQ(Money::yuan(100000), sum);
    EXPECT_EQ("100000", sum.toText());

    Money tenders = m("0.1") + m("0.2");
    EXPECT_EQ(m("0.3"), tenders);
    EXPECT_TRUE((tenders - m("0.3")).isZero());
    EXPECT_EQ(m("-0.3"), -tenders);
    EXPECT_EQ(m("37.05"), m("12.35") * 3);
    EXPECT_EQ(m("37.05"), 3 * m("12.35"));
    EXPECT_LT(m("-0.01"), Money());
    EXPECT_GT(m("99999.01"), Money::yuan(99999));
    EXPECT_EQ(m("2.5"), m("-2.5").abs());
}

TEST(Money, QuantitiesRatesAndSharesRoundHalfAwayFromZero) {
    struct Times {
        const char* amount;
        double factor;
        const char* result;
    } times[] = {
        {"10", 0.333, "3.33"},       {"12.35", 1.5, "18.525"}, {"0.02", 0.5, "0.01"},
        {"0.0003", 0.5, "0.0002"},  // half a ten-thousandth: away from zero
        {"-0.0003", 0.5, "-0.0002"}, {"19.9", 0.85, "16.915"},
    };
    // The product is rounded half away from zero to four places: 0.0003 × 0.5 = 0.00015 gives
    // 0.0002, and -0.00015 gives -0.0002.
    for (const Times& c : times)
        EXPECT_EQ(c.result, m(c.amount).timesRounded(c.factor).toText()) << c.amount;

    struct Share {
        const char* amount;
        long long count;
        int decimals;
        const char* share;
    } shares[] = {
        {"10", 3, 2, "3.33"},   {"20", 3, 2, "6.67"},      {"-20", 3, 2, "-6.67"},
        {"20", -3, 2, "-6.67"}, {"0.2469", 2, 3, "0.123"},  // 0.12345: one rounding, not two
        {"0.5", 2, 1, "0.3"},   {"-0.5", 2, 1, "-0.3"},    {"1", 3, 4, "0.3333"},
        {"1", 3, 6, "0.3333"},  {"7", 2, 0, "4"},
    };
    // The share is rounded once at the asked decimals. For 0.2469 / 2 = 0.12345 at three decimals
    // the result is 0.123; a negative count flips the sign.
    for (const Share& c : shares)
        EXPECT_EQ(c.share, m(c.amount).dividedRoundedTo(c.count, c.decimals).toText())
            << c.amount << " / " << c.count << " at " << c.decimals;
    // Counts whole steps toward zero: 35.9 holds 3 steps of 10, -35.9 gives -3, and a zero step
    // gives 0.
    EXPECT_EQ(3, m("35.9").wholeStepsOf(Money::yuan(10)));
    EXPECT_EQ(-3, m("-35.9").wholeStepsOf(Money::yuan(10)));
    EXPECT_EQ(0, m("35.9").wholeStepsOf(Money()));
}

}  // namespace
}  // namespace pos::test
